# Operating-system services observed for real (tests/system/services_test.py):
# sounds into ALSA's file output, documents and programs opened, message boxes
# answered on a terminal (Linux); the Win32 calls traced under Wine (Windows).
# Included from cmake/EngineTests.cmake, whose settings it uses.

find_program(SERVICES_PYTHON python3)
find_program(SERVICES_TMUX tmux)
if(NOT SERVICES_PYTHON)
  message(STATUS "Service tests skipped: they need python3")
  return()
endif()

if(WIN32)
  set(SERVICES_CASES wine_calls)
else()
  # Under the sanitizers too: sounds play from copies on a thread of their own.
  set(SERVICES_CASES sound_file sound_block sound_loop shell)
  if(SERVICES_TMUX AND NOT ENGINE_SANITIZE)
    list(APPEND SERVICES_CASES box_terminal)
  endif()
endif()

foreach(case IN LISTS SERVICES_CASES)
  set(test_name "system.${ENGINE_TEST_PLATFORM}.${case}")
  add_test(NAME ${test_name}
           COMMAND ${SERVICES_PYTHON} "${CMAKE_CURRENT_LIST_DIR}/services_test.py"
                   --platform ${ENGINE_PACK_TARGET}
                   --pack "${ENGINE_PACK_ARG}"
                   --engine $<TARGET_FILE:engine>
                   --work "${CMAKE_BINARY_DIR}/system/${case}"
                   ${case})
  set_tests_properties(${test_name} PROPERTIES
      TIMEOUT 300
      SKIP_RETURN_CODE 77
      LABELS "system;${ENGINE_TEST_PLATFORM}"
      ENVIRONMENT "${ENGINE_SANITIZER_ENV}")
endforeach()
