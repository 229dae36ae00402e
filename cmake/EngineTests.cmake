# Registers this build's tests with ctest: the unit test binary as one test and
# every end-to-end case under tests/e2e (a file, or a row of a table) as one
# test each. The platform word in
# the test names says which build ran them: linux (native), windows (the
# cross-built engine under Wine) or asan (the Linux build with sanitizers).
#
# The packer is a host tool. A Linux build packs with its own; the Windows
# build packs with the Linux build's packer, found in ENGINE_HOST_BUILD.

enable_testing()

if(WIN32)
  set(ENGINE_TEST_PLATFORM windows)
  set(ENGINE_PACK_TARGET windows)
elseif(ENGINE_SANITIZE)
  set(ENGINE_TEST_PLATFORM asan)
  set(ENGINE_PACK_TARGET linux)
else()
  set(ENGINE_TEST_PLATFORM linux)
  set(ENGINE_PACK_TARGET linux)
endif()

set(ENGINE_HOST_BUILD "${CMAKE_SOURCE_DIR}/build/linux" CACHE PATH
    "Linux build whose packer packs programs for the Windows tests")

set(ENGINE_TEST_RUNNER "${CMAKE_SOURCE_DIR}/tests/e2e/run_case")
set(ENGINE_WINE_EXEC "${CMAKE_SOURCE_DIR}/scripts/wine-exec")

if(WIN32)
  # One wineserver for the whole run, started before the first Wine test.
  add_test(NAME wine.server COMMAND ${ENGINE_WINE_EXEC} --start)
  set_tests_properties(wine.server PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
  set(ENGINE_PACK_PATH "${ENGINE_HOST_BUILD}")
else()
  set(ENGINE_PACK_PATH "${CMAKE_BINARY_DIR}")
endif()

# The packer's own path when it is a target of this build; otherwise the
# runner looks for it under ENGINE_PACK_PATH.
set(ENGINE_PACK "" CACHE FILEPATH "Packer to use instead of the one found as described above")
if(ENGINE_PACK)
  set(ENGINE_PACK_ARG "${ENGINE_PACK}")
elseif(TARGET pack AND NOT WIN32)
  set(ENGINE_PACK_ARG "$<TARGET_FILE:pack>")
else()
  set(ENGINE_PACK_ARG "${ENGINE_PACK_PATH}")
endif()

# The Linux tree also has the engine of the caches-off run (CMakeLists.txt,
# core/caches.h): every end-to-end case and documentation example runs on
# it too, as e2e.uncached.<group>.<name> and docs.uncached, with the same
# expectations; unit.uncached checks that its interpreters start with the
# caches off. Label "uncached": ./test -L uncached runs the group alone.
if(TARGET engine_uncached)
  set(ENGINE_UNCACHED ON)
else()
  set(ENGINE_UNCACHED OFF)
endif()

# Sanitizer reports end the run with a code of their own, which the tests
# catch as a non-zero exit.
set(ENGINE_SANITIZER_ENV "")
if(ENGINE_SANITIZE)
  set(ENGINE_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=23:strict_string_checks=1:detect_stack_use_after_return=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=24")
endif()

# GoogleTest itself is not under test: built without the sanitizers it
# compiles in a fraction of the time, and instrumented code may call it.
if(ENGINE_SANITIZE)
  foreach(gtest_target gtest gtest_main)
    if(TARGET ${gtest_target})
      get_target_property(gtest_options ${gtest_target} COMPILE_OPTIONS)
      if(gtest_options)
        list(FILTER gtest_options EXCLUDE REGEX "^-f(no-)?sanitize")
        set_target_properties(${gtest_target} PROPERTIES COMPILE_OPTIONS "${gtest_options}")
      endif()
    endif()
  endforeach()
endif()

# Unit tests: one ctest for the whole binary; its own output says which case failed.
if(TARGET unit_tests)
  if(WIN32)
    add_test(NAME unit.windows COMMAND ${ENGINE_WINE_EXEC} $<TARGET_FILE:unit_tests> --gtest_color=no)
    # A program that crashes under Wine can still exit with 0 (Wine starts
    # its debugger instead): the binary's own report decides as well.
    set_tests_properties(unit.windows PROPERTIES FIXTURES_REQUIRED wine
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]|Unhandled exception|Unhandled page fault")
  else()
    add_test(NAME unit.${ENGINE_TEST_PLATFORM} COMMAND $<TARGET_FILE:unit_tests> --gtest_color=no)
  endif()
  set_tests_properties(unit.${ENGINE_TEST_PLATFORM} PROPERTIES
      TIMEOUT 600
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      ENVIRONMENT "${ENGINE_SANITIZER_ENV}")
endif()
if(ENGINE_UNCACHED AND TARGET unit_tests_uncached)
  add_test(NAME unit.uncached COMMAND $<TARGET_FILE:unit_tests_uncached> --gtest_color=no)
  set_tests_properties(unit.uncached PROPERTIES
      TIMEOUT 60 LABELS "uncached" WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
endif()

# The Windows engine must carry its runtimes: only system DLLs in its imports.
if(WIN32)
  add_test(NAME build.windows.imports
           COMMAND "${CMAKE_SOURCE_DIR}/scripts/check-imports" $<TARGET_FILE:engine>)
endif()

# The harness checks itself once, in the plain Linux tree.
if(NOT WIN32 AND NOT ENGINE_SANITIZE)
  add_test(NAME harness.selftest COMMAND "${CMAKE_SOURCE_DIR}/tests/tools/harness/harness_test")
  set_tests_properties(harness.selftest PROPERTIES TIMEOUT 60)
endif()

# One end-to-end test, e2e.<platform>.<group>.<name>: run_case with the
# arguments that name the case (CASE.bas, or --row NAME TABLE). In the
# Linux tree the same case also runs on the caches-off engine, as
# e2e.uncached.<group>.<name>.
function(engine_e2e_test group name)
  set(test_name "e2e.${ENGINE_TEST_PLATFORM}.${group}.${name}")
  add_test(NAME ${test_name}
           COMMAND ${ENGINE_TEST_RUNNER}
                   --platform ${ENGINE_PACK_TARGET}
                   --pack "${ENGINE_PACK_ARG}"
                   --engine $<TARGET_FILE:engine>
                   --libs "${CMAKE_BINARY_DIR}"
                   --work "${CMAKE_BINARY_DIR}/e2e/${group}/${name}"
                   ${ARGN})
  set_tests_properties(${test_name} PROPERTIES
      TIMEOUT 60
      LABELS "e2e;${ENGINE_TEST_PLATFORM};${group}"
      ENVIRONMENT "${ENGINE_SANITIZER_ENV}")
  if(WIN32)
    set_tests_properties(${test_name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  if(ENGINE_UNCACHED)
    set(uncached_name "e2e.uncached.${group}.${name}")
    add_test(NAME ${uncached_name}
             COMMAND ${ENGINE_TEST_RUNNER}
                     --platform ${ENGINE_PACK_TARGET}
                     --pack "${ENGINE_PACK_ARG}"
                     --engine $<TARGET_FILE:engine_uncached>
                     --libs "${CMAKE_BINARY_DIR}"
                     --work "${CMAKE_BINARY_DIR}/e2e-uncached/${group}/${name}"
                     ${ARGN})
    set_tests_properties(${uncached_name} PROPERTIES
        TIMEOUT 60
        LABELS "e2e;uncached;${group}")
  endif()
endfunction()

# End-to-end cases: tests/e2e/<group>/<case>.bas, optionally restricted to one
# platform by <case>.platforms.
file(GLOB_RECURSE ENGINE_E2E_CASES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/tests/e2e/*.bas")
list(SORT ENGINE_E2E_CASES)
foreach(case_path IN LISTS ENGINE_E2E_CASES)
  get_filename_component(case_dir "${case_path}" DIRECTORY)
  get_filename_component(case_name "${case_path}" NAME_WE)
  get_filename_component(case_group "${case_dir}" NAME)
  set(platforms_file "${case_dir}/${case_name}.platforms")
  if(EXISTS "${platforms_file}")
    # Re-run the configuration when the restriction changes.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${platforms_file}")
    file(READ "${platforms_file}" case_platforms)
    string(STRIP "${case_platforms}" case_platforms)
    # The sanitizer build is a Linux build.
    if(NOT case_platforms STREQUAL ENGINE_PACK_TARGET)
      continue()
    endif()
  endif()
  engine_e2e_test(${case_group} ${case_name} "${case_path}")
endforeach()

# Tables of end-to-end cases: tests/e2e/<group>/*.table, one test per row,
# named like a case of the group. table_rows lists the rows with their
# platforms; the configuration runs again when a table changes.
file(GLOB ENGINE_E2E_TABLES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/e2e/*/*.table")
list(SORT ENGINE_E2E_TABLES)
foreach(table IN LISTS ENGINE_E2E_TABLES)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
  get_filename_component(table_dir "${table}" DIRECTORY)
  get_filename_component(case_group "${table_dir}" NAME)
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/tests/e2e/table_rows" --list "${table}"
                  RESULT_VARIABLE table_result OUTPUT_VARIABLE table_rows ERROR_VARIABLE table_error)
  if(NOT table_result EQUAL 0)
    message(FATAL_ERROR "${table_error}")
  endif()
  string(REGEX REPLACE "\n$" "" table_rows "${table_rows}")
  string(REPLACE "\n" ";" table_rows "${table_rows}")
  foreach(table_row IN LISTS table_rows)
    string(REPLACE " " ";" table_row "${table_row}")
    list(GET table_row 0 row_name)
    list(GET table_row 1 row_platforms)
    if(NOT row_platforms STREQUAL "all" AND NOT row_platforms STREQUAL ENGINE_PACK_TARGET)
      continue()
    endif()
    engine_e2e_test(${case_group} ${row_name} --row ${row_name} "${table}")
  endforeach()
endforeach()

# The examples of docs/language.md, run and compared with what the document shows.
include(${CMAKE_SOURCE_DIR}/tests/docs/docs_tests.cmake)

# Operating-system services observed for real.
include(${CMAKE_SOURCE_DIR}/tests/system/system_tests.cmake)

# The packer's extra resources, looked up through Wine's resource API.
include(${CMAKE_SOURCE_DIR}/tests/tools/resources/resources.cmake)

# Shipped engines, packed programs as vendors make them, the installed toolchain.
include(${CMAKE_SOURCE_DIR}/tests/tools/shipping/shipping.cmake)
