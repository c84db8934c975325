# Shared build settings and helpers for every folder of the project.

option(QM_WERROR "Treat compiler warnings as errors" ON)
option(QM_UNITY "Compile each target's sources in batches (unity build): a cold build parses the
  heavy headers once per batch instead of once per source" ON)

set(QM_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
# GCC 12's optimiser reports overlapping copies inside libstdc++'s string concatenation that cannot
# happen (a known false positive of that release); the warning stays on for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QM_WARNINGS -Wno-restrict)
endif()
if(QM_WERROR)
  list(APPEND QM_WARNINGS -Werror)
endif()

if(QM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz tree: every library instrumented for libFuzzer's coverage and checked by both
# sanitizers; only the fuzz programs link libFuzzer itself (fuzz/CMakeLists.txt).
if(QM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++-14")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# LLD links the test programs and the host several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" QM_HAVE_LLD)
if(QM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(QM_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
endif()

# A folder of the build; one that is listed but missing is an error, not a silent gap. In the
# fuzz tree a folder's targets are built only when a fuzz program links them.
function(qm_add_folder dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed in the build but has no CMakeLists.txt")
  endif()
  if(QM_FUZZ)
    add_subdirectory(${dir} EXCLUDE_FROM_ALL)
  else()
    add_subdirectory(${dir})
  endif()
endfunction()

# qm_library(name SOURCES ... DEPS ...): a static library of one folder, includes from the repo root.
function(qm_library name)
  cmake_parse_arguments(QL "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${QL_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PUBLIC ${QL_DEPS} PRIVATE ${QL_PRIVATE_DEPS})
endfunction()

# The headers every test program parses, compiled once and shared by all of them.
function(qm_test_pch)
  if(TARGET qm_test_pch)
    return()
  endif()
  # A program (never run), so that its headers are compiled as position-independent executable
  # code like the test programs that reuse them.
  add_executable(qm_test_pch ${PROJECT_SOURCE_DIR}/cmake/test_pch_main.cpp)
  target_compile_options(qm_test_pch PRIVATE ${QM_WARNINGS})
  target_link_libraries(qm_test_pch PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(qm_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <map> <memory> <functional> <optional>)
endfunction()

# qm_test(name SOURCES ... DEPS ...): one GoogleTest program registered with CTest as one test.
function(qm_test name)
  cmake_parse_arguments(QT "" "" "SOURCES;DEPS" ${ARGN})
  qm_test_pch()
  add_executable(${name} ${QT_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PRIVATE ${QT_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM qm_test_pch)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "QM_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# qm_bench(name SOURCES ... DEPS ...): one Google Benchmark program named bench_*, whose main is
# qm::bench::Main (bench/common/ratio.h) so that it prints its ratio and figure lines.
function(qm_bench name)
  cmake_parse_arguments(QB "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${QB_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QM_WARNINGS})
  target_link_libraries(${name} PRIVATE ${QB_DEPS} qm_bench_ratio benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
