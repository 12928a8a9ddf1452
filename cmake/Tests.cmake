include(GoogleTest)

# quibolet_test(<name> SOURCES ... [LIBS ...] [QT] [LLARGS <gtest filter>])
# QT: the test runs inside a QApplication on the offscreen platform.
function(quibolet_test name)
  cmake_parse_arguments(T "QT" "LLARGS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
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
  # LLARGS: a gtest filter of the binary's tests that start real processes and stretch their waits with the
  # machine's load (tests/support/espera_carrega.h), or wait on an outside program's cold starts for minutes by
  # design (the real LibreOffice); they get a longer limit than the rest.
  if(T_LLARGS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "-${T_LLARGS}"
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${T_LLARGS}"
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 600)
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 120)
  endif()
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
