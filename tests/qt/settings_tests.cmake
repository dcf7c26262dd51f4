# The settings store, the search for the logbook and its open-file dialog.
if(TARGET quill_settings)
  quill_qt_test(settings_tests
    settings_main.cpp
    settingsstore_test.cpp
    logbooklocation_test.cpp
    asklogbookpath_test.cpp
  )
  target_link_libraries(settings_tests PRIVATE quill_settings)
endif()
