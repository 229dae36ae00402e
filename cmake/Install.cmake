# What `cmake --install` puts under the prefix (scripts/install runs it for
# the Linux and the Windows tree into one prefix):
#
#   bin/pack                              the packer (Linux tree)
#   lib/basic-engine/linux/               engine, engine.debug, the four .so
#   lib/basic-engine/windows/             engine.exe, engine.exe.debug, the four .dll
#   share/doc/basic-engine/               README.md, docs/, examples/
#
# pack finds the engines from its own place: ../lib/basic-engine/<target>/.
# The sanitizer tree is for tests only and installs nothing.
if(ENGINE_SANITIZE)
  return()
endif()

set(ENGINE_INSTALL_DIR lib/basic-engine)
if(WIN32)
  set(ENGINE_INSTALL_TARGET_DIR ${ENGINE_INSTALL_DIR}/windows)
else()
  set(ENGINE_INSTALL_TARGET_DIR ${ENGINE_INSTALL_DIR}/linux)
endif()

install(PROGRAMS $<TARGET_FILE:engine> DESTINATION ${ENGINE_INSTALL_TARGET_DIR})
install(FILES $<TARGET_FILE:engine>.debug DESTINATION ${ENGINE_INSTALL_TARGET_DIR})
foreach(library schrage16807 mult65539 lcg214013 lehmer64)
  install(FILES $<TARGET_FILE:${library}> DESTINATION ${ENGINE_INSTALL_TARGET_DIR})
endforeach()

if(NOT WIN32)
  install(PROGRAMS $<TARGET_FILE:pack> DESTINATION bin)
  set(ENGINE_DOC_DIR share/doc/basic-engine)
  install(FILES README.md DESTINATION ${ENGINE_DOC_DIR})
  install(FILES docs/language.md docs/image-format.md DESTINATION ${ENGINE_DOC_DIR}/docs)
  install(DIRECTORY examples/ DESTINATION ${ENGINE_DOC_DIR}/examples)
endif()
