# GoogleTest for the tests. A cross build compiles it from Debian's googletest
# sources, as no Windows build of it is packaged.
if(CMAKE_CROSSCOMPILING)
  set(QUILL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUILL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(NOT TARGET GTest::gtest) # GoogleTest 1.12 names its own aliases
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# One test program. Natively each test case is a test of its own; under an
# emulator (Wine) each start of a process costs a second, so the program runs
# whole, as one test.
function(quill_add_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 QUILL "" "TIMEOUT" "ENVIRONMENT")
  if(NOT QUILL_TIMEOUT)
    set(QUILL_TIMEOUT 300)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${QUILL_TIMEOUT})
    if(QUILL_ENVIRONMENT)
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${QUILL_ENVIRONMENT}")
    endif()
  else()
    set(properties TIMEOUT ${QUILL_TIMEOUT})
    if(QUILL_ENVIRONMENT)
      list(APPEND properties ENVIRONMENT "${QUILL_ENVIRONMENT}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
endfunction()

# A GoogleTest program of the tests/ tree: its sources, with the test files,
# the logbook writer and the warnings, and the libraries it tests.
#   quill_test_program(core_tests SOURCES a_test.cpp ... LIBRARIES quill::core ...)
function(quill_test_program target)
  cmake_parse_arguments(PARSE_ARGV 1 QUILL "" "" "SOURCES;LIBRARIES")
  add_executable(${target} ${QUILL_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${QUILL_LIBRARIES} quill::logbook_writer quill::warnings
                        GTest::gtest GTest::gtest_main)
  quill_add_test_program(${target})
endfunction()
