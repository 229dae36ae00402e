# Tokenises every end-to-end case, example and seed program under ROOT into
# OUT, one file each, named after its group and case. Programs the tokeniser
# refuses are left out.
file(GLOB_RECURSE SOURCES "${ROOT}/tests/e2e/*.bas" "${ROOT}/examples/*.bas"
     "${ROOT}/tests/fuzz/seeds/*.bas")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
foreach(source IN LISTS SOURCES)
  get_filename_component(name "${source}" NAME_WE)
  get_filename_component(dir "${source}" DIRECTORY)
  get_filename_component(group "${dir}" NAME)
  execute_process(COMMAND "${PACK}" tokenize "${source}" -o "${OUT}/${group}.${name}.tok"
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(NOT result EQUAL 0)
    file(REMOVE "${OUT}/${group}.${name}.tok")
  endif()
endforeach()

# Seeds already in their tokenised form, with bytes no source could give,
# go in as they are.
file(GLOB RAW_SEEDS "${ROOT}/tests/fuzz/seeds/*.bin")
foreach(seed IN LISTS RAW_SEEDS)
  get_filename_component(name "${seed}" NAME_WE)
  file(COPY_FILE "${seed}" "${OUT}/seeds.${name}.tok")
endforeach()
