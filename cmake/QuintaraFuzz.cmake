# Fuzz targets under libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. libFuzzer needs
# clang; when the program is built with another compiler the targets are built apart, by clang,
# in a sub-build of their own (a folder with its own CMakeLists.txt that builds the program's
# sources it needs).
#
#   quintara_add_fuzz_build(<name> <source folder>)
#       builds the sub-build; false in QUINTARA_LIBFUZZER_WORKS when clang cannot link libFuzzer.
#   quintara_add_fuzz_test(NAME <test> BUILD <name> TARGET <executable> SECONDS <n>
#                          [DICT <file>] CORPUS <folders...>)
#       runs one target for n seconds on the seed folders; new inputs and any crash go to the
#       build folder, never into the sources.
include_guard(GLOBAL)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(quintara_fuzz_cxx ${CMAKE_CXX_COMPILER})
else()
  find_program(quintara_fuzz_cxx NAMES clang++-14 clang++)
endif()
if(quintara_fuzz_cxx AND NOT DEFINED QUINTARA_LIBFUZZER_WORKS)
  set(probe_dir ${CMAKE_BINARY_DIR}/libfuzzer-probe)
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${quintara_fuzz_cxx} -fsanitize=fuzzer,address,undefined probe.cpp -o probe
    WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(QUINTARA_LIBFUZZER_WORKS ON CACHE INTERNAL "clang links -fsanitize=fuzzer")
  else()
    set(QUINTARA_LIBFUZZER_WORKS OFF CACHE INTERNAL "clang links -fsanitize=fuzzer")
  endif()
endif()
if(NOT QUINTARA_LIBFUZZER_WORKS)
  message(STATUS "Fuzzing: no clang with libFuzzer (Debian: clang-14 libclang-rt-14-dev)")
endif()

include(ExternalProject)

function(quintara_add_fuzz_build name source_dir)
  if(NOT QUINTARA_LIBFUZZER_WORKS)
    return()
  endif()
  set(fuzz_build ${CMAKE_CURRENT_BINARY_DIR}/${name})
  ExternalProject_Add(${name}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${fuzz_build}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${quintara_fuzz_cxx} -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DCMAKE_PREFIX_PATH=${CMAKE_PREFIX_PATH} -DQUINTARA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_build} -j 3
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endfunction()

function(quintara_add_fuzz_test)
  cmake_parse_arguments(F "" "NAME;BUILD;TARGET;SECONDS;DICT" "CORPUS" ${ARGN})
  if(NOT QUINTARA_LIBFUZZER_WORKS)
    return()
  endif()
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${F_NAME})
  set(artifacts ${CMAKE_CURRENT_BINARY_DIR}/fuzz-artifacts/${F_NAME})
  file(MAKE_DIRECTORY ${corpus} ${artifacts})
  set(dictionary)
  if(F_DICT)
    set(dictionary -dict=${F_DICT})
  endif()
  add_test(NAME ${F_NAME}
    COMMAND ${CMAKE_CURRENT_BINARY_DIR}/${F_BUILD}/${F_TARGET} -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048
      -max_len=16384 -print_final_stats=1 ${dictionary} -artifact_prefix=${artifacts}/ ${corpus} ${F_CORPUS}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  math(EXPR limit "${F_SECONDS} * 4 + 60")
  set_tests_properties(${F_NAME} PROPERTIES TIMEOUT ${limit} LABELS fuzz COST ${F_SECONDS})
endfunction()
