# The robustness harness: many malformed programs run in one sanitizer-built
# process. Built and registered in the sanitizer tree only, where a fault
# shows as a report instead of passing unnoticed.
if(ENGINE_SANITIZE AND NOT WIN32)
  add_executable(fuzz_engine ${CMAKE_CURRENT_LIST_DIR}/fuzz_engine.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_files.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_functions.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_system.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_mix.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_caches.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_calls.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_math.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_levels.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_strings.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/fuzz_differential.cpp)
  # The packer's tokeniser: the cache generator writes source text.
  target_link_libraries(fuzz_engine PRIVATE engine_lib pack_lib)

  # The corpus: every end-to-end case, example and seed program, tokenised,
  # and the seeds written directly in tokenised form.
  file(GLOB_RECURSE FUZZ_SEED_SOURCES CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/tests/e2e/*.bas"
       "${CMAKE_SOURCE_DIR}/tests/e2e/*.table"
       "${CMAKE_SOURCE_DIR}/examples/*.bas"
       "${CMAKE_CURRENT_LIST_DIR}/seeds/*.bas"
       "${CMAKE_CURRENT_LIST_DIR}/seeds/*.bin")
  set(FUZZ_CORPUS "${CMAKE_BINARY_DIR}/fuzz/corpus")
  add_custom_command(
    OUTPUT "${CMAKE_BINARY_DIR}/fuzz/corpus.stamp"
    COMMAND ${CMAKE_COMMAND} -DPACK=$<TARGET_FILE:pack> -DOUT=${FUZZ_CORPUS}
            -DROOT=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/tokenize_corpus.cmake
    COMMAND ${CMAKE_COMMAND} -E touch "${CMAKE_BINARY_DIR}/fuzz/corpus.stamp"
    DEPENDS pack ${FUZZ_SEED_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/tokenize_corpus.cmake
            ${CMAKE_SOURCE_DIR}/tests/e2e/table_rows
    COMMENT "Tokenising the fuzz corpus")
  add_custom_target(fuzz_corpus ALL DEPENDS "${CMAKE_BINARY_DIR}/fuzz/corpus.stamp")
  add_dependencies(fuzz_engine fuzz_corpus foreign_probe)

  enable_testing()
  # A short, fixed selection of cases; longer runs: tests/fuzz/run.
  add_test(NAME fuzz.asan.short
           COMMAND fuzz_engine --cases 2000 --seed 1 --corpus ${FUZZ_CORPUS}
                   --out ${CMAKE_BINARY_DIR}/fuzz)
  set_tests_properties(fuzz.asan.short PROPERTIES
      TIMEOUT 120
      LABELS "fuzz;asan"
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=24")

  # The cache generator's programs, unmutated, so that they run to their
  # end; every one with the caches on and off.
  add_test(NAME fuzz.asan.caches
           COMMAND fuzz_engine --cache-programs --cases 400 --seed 1 --out ${CMAKE_BINARY_DIR}/fuzz)
  # The programs of faults the differential runs found (seeds/cache_*.bas),
  # each replayed with the caches on and off.
  file(GLOB FUZZ_CACHE_CASES CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/seeds/cache_*.bas")
  set(FUZZ_CACHE_REPLAYS)
  foreach(case IN LISTS FUZZ_CACHE_CASES)
    get_filename_component(name "${case}" NAME_WE)
    list(APPEND FUZZ_CACHE_REPLAYS "${FUZZ_CORPUS}/seeds.${name}.tok")
  endforeach()
  set(FUZZ_DIFFERENTIAL_TESTS fuzz.asan.caches)
  if(FUZZ_CACHE_REPLAYS)
    add_test(NAME fuzz.asan.cache_faults
             COMMAND fuzz_engine --out ${CMAKE_BINARY_DIR}/fuzz --replay ${FUZZ_CACHE_REPLAYS})
    list(APPEND FUZZ_DIFFERENTIAL_TESTS fuzz.asan.cache_faults)
  endif()
  # A program that prints an address differs between any two runs: it must
  # count as not the same twice, never as a difference the caches made (and
  # it shows that the output and files of both runs are compared at all).
  add_test(NAME fuzz.asan.unstable
           COMMAND fuzz_engine --out ${CMAKE_BINARY_DIR}/fuzz
                   --replay ${FUZZ_CORPUS}/seeds.printed_address.tok)
  set_tests_properties(fuzz.asan.unstable PROPERTIES
      PASS_REGULAR_EXPRESSION "with the caches off 0 differed, 1 not the same twice")
  set_tests_properties(${FUZZ_DIFFERENTIAL_TESTS} fuzz.asan.unstable PROPERTIES
      TIMEOUT 120
      LABELS "fuzz;asan"
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=24")
endif()
