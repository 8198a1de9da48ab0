# kvo_module(<name> [GUI] [DIRS d1 d2 ...] [DEPS t1 t2 ...] [TEST_DEPS ...] [TEST_DATA_DIR ...])
#
# One library per folder: every *.cpp in the listed folders (default: the
# current one) except *_test.cpp and *_guitest.cpp. Unit tests (*_test.cpp)
# become <name>_tests, run through CTest; GUI tests (*_guitest.cpp) become
# <name>_guitests, run as one CTest entry under the display that `make test`
# provides. GUI modules link wxWidgets; core modules must not.
function(kvo_module name)
  cmake_parse_arguments(M "GUI" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS .)
  endif()
  set(sources)
  set(tests)
  set(guitests)
  foreach(d IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    foreach(f IN LISTS found)
      if(f MATCHES "_guitest\\.cpp$")
        list(APPEND guitests ${f})
      elseif(f MATCHES "_test\\.cpp$")
        list(APPEND tests ${f})
      else()
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    if(M_GUI)
      target_link_libraries(${name} PUBLIC kvo_wx)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()

  if(tests AND KVO_BUILD_TESTS)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${M_TEST_DEPS} kvo_test_support
                          GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
      # Every fixture lies in the checkout (testdata/ and beside the tests).
      PROPERTIES ENVIRONMENT "KVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                 LABELS unit)
  endif()

  if(guitests AND KVO_BUILD_TESTS)
    add_executable(${name}_guitests ${guitests})
    target_link_libraries(${name}_guitests PRIVATE ${name} ${M_TEST_DEPS} kvo_test_support
                          kvo_gui_test_main GTest::gtest GTest::gmock)
    add_test(NAME ${name}_guitests COMMAND ${name}_guitests)
    set_tests_properties(${name}_guitests PROPERTIES
      ENVIRONMENT "KVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan-toolkit.supp:print_suppressions=0"
      LABELS gui RUN_SERIAL TRUE)
  endif()
endfunction()
