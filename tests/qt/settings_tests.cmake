# The settings store, the search for the logbook and its open-file dialog, and
# quillmere-cli's use of that search.
if(TARGET quill_settings)
  quill_qt_test(settings_tests
    settings_main.cpp
    settingsstore_test.cpp
    logbooklocation_test.cpp
    asklogbookpath_test.cpp
    clilocate_test.cpp
    ${CMAKE_SOURCE_DIR}/src/cli/cliapp.cpp
    ${CMAKE_SOURCE_DIR}/src/cli/textlayout.cpp
  )
  target_include_directories(settings_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/cli)
  target_link_libraries(settings_tests PRIVATE quill_settings quill_report)

  # quillmere-cli as a process in a throwaway home, without a display.
  add_test(NAME cli_finds_logbook COMMAND ${CMAKE_COMMAND} -E env
           QUILL_CLI=$<TARGET_FILE:quillmere-cli> QUILL_GEN=$<TARGET_FILE:logbook-gen>
           sh ${CMAKE_SOURCE_DIR}/tests/cli/locate_test.sh)
endif()
