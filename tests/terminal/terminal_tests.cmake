# Console tests on a real terminal: every case of tests/terminal/terminal_test.py
# runs the packed program in a tmux pane (Linux build) or under Wine (Windows
# build: the console calls traced, and the keys of a tmux pane through Wine's
# console).

find_program(TMUX_PROGRAM tmux)
find_package(Python3 COMPONENTS Interpreter)

if(NOT Python3_Interpreter_FOUND OR NOT TMUX_PROGRAM)
  message(STATUS "Terminal tests skipped: they need python3 and tmux")
  return()
endif()

set(TERMINAL_TEST_DRIVER "${CMAKE_CURRENT_LIST_DIR}/terminal_test.py")

# The packer: the one chosen for the end-to-end tests, else this build's own
# (Linux) or the Linux build's (Windows).
if(ENGINE_PACK)
  set(TERMINAL_PACK "${ENGINE_PACK}")
elseif(TARGET pack AND NOT WIN32)
  set(TERMINAL_PACK "$<TARGET_FILE:pack>")
elseif(ENGINE_HOST_BUILD)
  set(TERMINAL_PACK "${ENGINE_HOST_BUILD}")
else()
  set(TERMINAL_PACK "${CMAKE_SOURCE_DIR}/build/linux")
endif()

if(WIN32)
  set(TERMINAL_PLATFORM windows)
  set(TERMINAL_CASES wine_console_calls keys_code_mode)
else()
  set(TERMINAL_PLATFORM linux)
  set(TERMINAL_CASES colours cursor clear keys_code_mode keys_char_mode keys_discard key_state
      input_after_keys restore_after_error restore_after_signal)
endif()

foreach(case IN LISTS TERMINAL_CASES)
  set(test_name "terminal.${TERMINAL_PLATFORM}.${case}")
  add_test(NAME ${test_name}
           COMMAND ${Python3_EXECUTABLE} ${TERMINAL_TEST_DRIVER}
                   --platform ${TERMINAL_PLATFORM}
                   --pack "${TERMINAL_PACK}"
                   --engine $<TARGET_FILE:engine>
                   --work "${CMAKE_BINARY_DIR}/terminal/${case}"
                   ${case})
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 300 LABELS "terminal;${TERMINAL_PLATFORM}")
endforeach()
if(WIN32)
  # Both cases share one Wine prefix, made by whichever runs first.
  set_tests_properties(terminal.windows.wine_console_calls terminal.windows.keys_code_mode
                       PROPERTIES RESOURCE_LOCK terminal_wine_prefix)
endif()
