# The files as they ship: the stripped engines with their debug links, packed
# programs read by the standard tools and Wine's version and icon API, and the
# installed toolchain. Included from cmake/EngineTests.cmake, whose settings
# it uses; the sanitizer tree ships nothing.
if(ENGINE_SANITIZE)
  return()
endif()

if(NOT WIN32)
  add_test(NAME pack.linux.shipping
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/linux_test" $<TARGET_FILE:pack> $<TARGET_FILE:engine>
                   "${CMAKE_BINARY_DIR}/shipping")
  set_tests_properties(pack.linux.shipping PROPERTIES TIMEOUT 60 LABELS "pack;linux")
  return()
endif()

add_executable(vendor_probe ${CMAKE_CURRENT_LIST_DIR}/vendor_probe.c)
target_link_libraries(vendor_probe PRIVATE version gdi32)
set_target_properties(vendor_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/tools)

add_test(NAME pack.windows.shipping
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/windows_test"
                 "${ENGINE_PACK_ARG}" $<TARGET_FILE:engine> "${CMAKE_BINARY_DIR}/unstripped/engine.exe"
                 $<TARGET_FILE:vendor_probe> "${CMAKE_BINARY_DIR}/shipping")
# Both trees install into one prefix, so the test lives in the second.
get_filename_component(ENGINE_BUILD_PARENT "${ENGINE_HOST_BUILD}" DIRECTORY)
add_test(NAME install.toolchain
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/install_test" "${ENGINE_BUILD_PARENT}" "${CMAKE_BINARY_DIR}/install_test")
set_tests_properties(pack.windows.shipping install.toolchain PROPERTIES
    TIMEOUT 120 LABELS "pack;windows" FIXTURES_REQUIRED wine)
