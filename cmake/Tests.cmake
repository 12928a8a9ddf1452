include(GoogleTest)

# quibolet_test(<name> SOURCES ... [LIBS ...] [QT] [LLARGS <gtest filter>] [SO_REAL <gtest filter>])
# QT: the test runs inside a QApplication on the offscreen platform.
function(quibolet_test name)
  cmake_parse_arguments(T "QT" "LLARGS;SO_REAL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The tests' own code unoptimised, in every build: the code under test is in the libraries, built as the build
  # says, and optimising the tests' large bodies of assertion macros only lengthens the build.
  target_compile_options(${name} PRIVATE -O0)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${name} PRIVATE quibolet_test_main Qt6::Widgets Qt6::Test)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/entorn.cpp)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/entorn.cpp)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the deliverables and the sources lie; the test mains export them as QUIBOLET_BIN/QUIBOLET_SRC.
  target_compile_definitions(${name} PRIVATE QUIBOLET_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             QUIBOLET_SRC_DIR="${PROJECT_SOURCE_DIR}")
  # The binary's tests in up to three groups, each discovered through its own gtest filter:
  # - LLARGS: the tests that start real processes and stretch their waits with the machine's load
  #   (tests/support/espera_carrega.h), or wait on an outside program's cold starts for minutes by design (the
  #   real LibreOffice); they get a longer limit than the rest, and start before the rest (COST) where CTest has
  #   not timed the tests yet (a new clone), so that the run does not end waiting on one of them started last.
  # - SO_REAL: the tests that play or capture on the sound rig's one loudspeaker, which every such test of the
  #   machine shares (prova::TornAltaveu): labelled so_real, so that the test command may run them apart; CTest
  #   runs them one at a time (a test waiting for the loudspeaker would only spend its limit), and gives them the
  #   longer limit, as each may still queue behind another program's sound.
  # - the rest.
  set(fora "")
  foreach(f ${T_LLARGS} ${T_SO_REAL})
    set(fora "${fora}${f}:")
  endforeach()
  if(fora)
    string(REGEX REPLACE ":$" "" fora "${fora}")
    quibolet_descobrir(${name} "-${fora}" 120)
  else()
    quibolet_descobrir(${name} "" 120)
  endif()
  if(T_LLARGS AND T_SO_REAL)
    quibolet_descobrir(${name} "${T_LLARGS}-${T_SO_REAL}" 600 COST 100)
  elseif(T_LLARGS)
    quibolet_descobrir(${name} "${T_LLARGS}" 600 COST 100)
  endif()
  if(T_SO_REAL)
    quibolet_descobrir(${name} "${T_SO_REAL}" 600 LABELS so_real RESOURCE_LOCK altaveu)
  endif()
endfunction()

# One group of a test binary's tests for CTest: those the gtest filter selects ("" for all), with their limit in
# seconds and any further test properties. Each test is told its limit (QUIBOLET_LIMIT_PROVA_S), so that a wait
# for a child ends in time to say where the child stayed.
function(quibolet_descobrir name filtre limit)
  set(filtrat "")
  if(NOT filtre STREQUAL "")
    set(filtrat TEST_FILTER "${filtre}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${filtrat}
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT ${limit}
               ENVIRONMENT_MODIFICATION QUIBOLET_LIMIT_PROVA_S=set:${limit} ${ARGN})
endfunction()

# quibolet_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program (not run by CTest).
function(quibolet_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# A test binary whose tests need a real X display, for what the offscreen platform cannot do: each of its tests is
# a CTest test of its own, run on an X server of its own (tests/support/amb_xvfb.sh), so that CTest runs them side
# by side as it runs the rest, each within `limit` seconds; nothing is added where Xvfb is missing. The binaries
# are listed in tests/amb_x.txt of the build: the test command's pass of whole binaries runs them on an X server
# of their own too.
function(quibolet_test_x target limit)
  find_program(QUIBOLET_XVFB Xvfb)
  if(QUIBOLET_XVFB)
    file(APPEND ${CMAKE_BINARY_DIR}/tests/amb_x.txt "${target}\n")
    # The listing of the tests and every test go through the launcher; before CMake 3.29 the test discovery knows
    # a launcher only as the target's emulator.
    if(CMAKE_VERSION VERSION_LESS 3.29)
      set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/amb_xvfb.sh)
    else()
      set_target_properties(${target} PROPERTIES TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/support/amb_xvfb.sh)
    endif()
    # Started first where CTest has not timed the tests yet (a new clone): they are the longest.
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=xcb TIMEOUT ${limit} COST ${limit}
                 ENVIRONMENT_MODIFICATION QUIBOLET_LIMIT_PROVA_S=set:${limit})
  endif()
endfunction()

# quibolet_binari_x(<name> <limit> SOURCES ... [LIBS ...]): a test binary of its own whose tests run inside a
# QApplication on an X display of their own (quibolet_test_x), built as the other test binaries are.
function(quibolet_binari_x name limit)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/entorn.cpp)
  target_link_libraries(${name} PRIVATE ${T_LIBS} quibolet_test_main Qt6::Widgets Qt6::Test GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QUIBOLET_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                                             QUIBOLET_SRC_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  quibolet_test_x(${name} ${limit})
endfunction()
