if(TARGET quill_settings)
  quill_qt_test(export_tests export_main.cpp exportcommands_test.cpp)
  target_link_libraries(export_tests PRIVATE quill_core quill_settings)
endif()
