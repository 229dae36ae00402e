# The examples of docs/language.md, run in this tree and compared with the
# output the document shows (tests/docs/check_examples), and, in the plain
# Linux tree, the check itself on small documents that must pass or fail.
# Included from cmake/EngineTests.cmake, whose settings it uses.

set(DOCS_TEST docs.${ENGINE_TEST_PLATFORM})
add_test(NAME ${DOCS_TEST}
         COMMAND "${CMAKE_CURRENT_LIST_DIR}/check_examples"
                 --platform ${ENGINE_PACK_TARGET}
                 --pack "${ENGINE_PACK_ARG}"
                 --engine $<TARGET_FILE:engine>
                 --libs "${CMAKE_BINARY_DIR}"
                 --work "${CMAKE_BINARY_DIR}/docs"
                 "${CMAKE_SOURCE_DIR}/docs/language.md")
set_tests_properties(${DOCS_TEST} PROPERTIES
    TIMEOUT 120
    LABELS "docs;${ENGINE_TEST_PLATFORM}"
    ENVIRONMENT "${ENGINE_SANITIZER_ENV}")
if(WIN32)
  set_tests_properties(${DOCS_TEST} PROPERTIES FIXTURES_REQUIRED wine)
endif()

# The same examples on the caches-off engine (cmake/EngineTests.cmake).
if(ENGINE_UNCACHED)
  add_test(NAME docs.uncached
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/check_examples"
                   --platform ${ENGINE_PACK_TARGET}
                   --pack "${ENGINE_PACK_ARG}"
                   --engine $<TARGET_FILE:engine_uncached>
                   --libs "${CMAKE_BINARY_DIR}"
                   --work "${CMAKE_BINARY_DIR}/docs-uncached"
                   "${CMAKE_SOURCE_DIR}/docs/language.md")
  set_tests_properties(docs.uncached PROPERTIES TIMEOUT 120 LABELS "docs;uncached")
endif()

if(NOT WIN32 AND NOT ENGINE_SANITIZE)
  add_test(NAME docs.selftest
           COMMAND "${CMAKE_CURRENT_LIST_DIR}/selftest" $<TARGET_FILE:pack> $<TARGET_FILE:engine>)
  set_tests_properties(docs.selftest PROPERTIES TIMEOUT 60 LABELS "docs")
endif()
