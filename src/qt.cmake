# The Qt layer. Each folder adds its own part when it exists:
#   settings/  quill_settings: settings store (QSettings), logbook location, folder chooser
#   ui/        quill_qt: CQuillmereDlg, table model, layout, header sorting, export commands
#   app/       quillmere: main(), CQuillmereApp, CAboutDlg, resources
# GLOBAL: tests/qt links the same Qt targets.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test GLOBAL)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
foreach(part settings ui app)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
    add_subdirectory(${part})
  endif()
endforeach()
