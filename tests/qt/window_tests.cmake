# The main window, its table models, header sorting, and the application shell,
# with real widgets on the offscreen platform.
if(TARGET quill_app)
  quill_qt_test(window_tests
    window_main.cpp
    windowfixture.cpp
    texttablemodel_test.cpp
    window_test.cpp
    windowsort_test.cpp
    windowmenu_test.cpp
  )
  target_link_libraries(window_tests PRIVATE quill_app)
endif()

# What cmake --install lays out for a Linux desktop.
if(TARGET quillmere)
  add_test(NAME install_layout COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
           sh ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh ${CMAKE_BINARY_DIR})
endif()
