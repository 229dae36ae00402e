# Tokenises every end-to-end case (files and rows of tables), example and
# seed program under ROOT into OUT, one file each, named after its group and
# case. Programs the tokeniser refuses are left out.
file(REMOVE_RECURSE "${OUT}" "${OUT}.rows")
file(MAKE_DIRECTORY "${OUT}")
# The rows of the tables of cases, written out as case files of their group.
file(GLOB TABLES "${ROOT}/tests/e2e/*/*.table")
foreach(table IN LISTS TABLES)
  get_filename_component(dir "${table}" DIRECTORY)
  get_filename_component(group "${dir}" NAME)
  execute_process(COMMAND "${ROOT}/tests/e2e/table_rows" --extract-all "${table}" "${OUT}.rows/${group}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read ${table}")
  endif()
endforeach()
file(GLOB_RECURSE SOURCES "${ROOT}/tests/e2e/*.bas" "${OUT}.rows/*.bas" "${ROOT}/examples/*.bas"
     "${ROOT}/tests/fuzz/seeds/*.bas")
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
