# kvo_module(<name> [GUI] [DIRS d1 d2 ...] [MATCH regex] [EXCLUDE regex]
#            [DEPS t1 t2 ...] [TEST_DEPS ...])
#
# One library per folder: every *.cpp in the listed folders (default: the
# current one) except *_test.cpp and *_guitest.cpp. MATCH keeps only the
# files whose name matches, EXCLUDE drops those that match (so one folder
# can give a plain library and a window library). Unit tests (*_test.cpp)
# become <name>_tests, run through CTest; each GUI test file (*_guitest.cpp)
# becomes a program of its own, <name>_<file>, so the GUI tests run in
# parallel, each on an X server of its own (testing/own_display.sh). GUI
# modules link wxWidgets; core modules must not, so a wx include in one fails the build.

# kvo_whole_program_test(<unit-test program> [ENVIRONMENT var=value...])
#
# CTest runs each discovered test in a process of its own, which hides a test
# that leaves state behind for the next. One more entry runs the whole
# program in one process, its tests in a random order: gtest prints the seed
# first ("Randomizing tests' orders with a seed of N"), and
# `--gtest_shuffle --gtest_random_seed=N` repeats that order. Its cost makes
# CTest start it among the first, so the longest program does not end the run;
# its time limit is the sum of its tests' (the past track's crash test alone
# takes two minutes, and a busy machine several times that).
function(kvo_whole_program_test program)
  cmake_parse_arguments(W "" "" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${program}_whole_shuffled COMMAND ${program} --gtest_shuffle)
  set_tests_properties(${program}_whole_shuffled PROPERTIES
    ENVIRONMENT "${W_ENVIRONMENT}" LABELS "unit;whole" COST 10000 TIMEOUT 1800)
endfunction()

function(kvo_module name)
  cmake_parse_arguments(M "GUI" "MATCH;EXCLUDE" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  if(NOT M_DIRS)
    set(M_DIRS .)
  endif()
  set(sources)
  set(tests)
  set(guitests)
  foreach(d IN LISTS M_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    foreach(f IN LISTS found)
      get_filename_component(base ${f} NAME)
      if(M_MATCH AND NOT base MATCHES "${M_MATCH}")
        continue()
      endif()
      if(M_EXCLUDE AND base MATCHES "${M_EXCLUDE}")
        continue()
      endif()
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
    kvo_whole_program_test(${name}_tests ENVIRONMENT "KVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()

  if(guitests AND KVO_BUILD_TESTS)
    foreach(g IN LISTS guitests)
      get_filename_component(stem ${g} NAME_WE)
      set(exe ${name}_${stem})
      add_executable(${exe} ${g})
      target_link_libraries(${exe} PRIVATE ${name} ${M_TEST_DEPS} kvo_gui_test_fixture
                            kvo_gui_test_main GTest::gtest GTest::gmock)
      # Whole, as each GUI program always runs, and in a random order (the
      # log gives gtest's seed), so a test that leaves a window or a global
      # behind for the next fails.
      add_test(NAME ${exe} COMMAND sh ${CMAKE_SOURCE_DIR}/testing/own_display.sh
                                   $<TARGET_FILE:${exe}> --gtest_shuffle)
      # Each program has its own profile, runtime folder and data root (the
      # GUI fixture) and its own X server, so they share nothing.
      set_tests_properties(${exe} PROPERTIES
        ENVIRONMENT "KVO_SOURCE_DIR=${CMAKE_SOURCE_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan-toolkit.supp:print_suppressions=0"
        LABELS gui)
    endforeach()
  endif()
endfunction()
