# find_resources.exe, a Windows program that looks resources up through the
# resource API, and the test that packs the engine with extra resources and
# asks Wine for them (tests/tools/resources/resources_test). Windows tree only;
# included from cmake/EngineTests.cmake, whose settings it uses.
if(NOT WIN32)
  return()
endif()

add_executable(find_resources ${CMAKE_CURRENT_LIST_DIR}/find_resources.c)
set_target_properties(find_resources PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/tools)

add_test(NAME pack.windows.resources_api
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/resources_test"
                 "${ENGINE_PACK_ARG}" $<TARGET_FILE:engine> $<TARGET_FILE:find_resources>
                 "${CMAKE_BINARY_DIR}/resources_api")
set_tests_properties(pack.windows.resources_api PROPERTIES
    TIMEOUT 60 LABELS "pack;windows" FIXTURES_REQUIRED wine)
