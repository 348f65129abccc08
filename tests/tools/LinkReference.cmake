# Tests of one feature.
# Test workbooks, built by the same script as the shipped one: the fixture, and one whose country column
# has another name so that a filter on it is refused.
set(LINKREF_FIXTURE_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../data/linkref/fixture.tsv)
set(LINKREF_FIXTURE ${CMAKE_CURRENT_BINARY_DIR}/linkref/fixture.xls)
set(LINKREF_RENAMED ${CMAKE_CURRENT_BINARY_DIR}/linkref/renamed.xls)
add_custom_command(
  OUTPUT ${LINKREF_FIXTURE} ${LINKREF_RENAMED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/linkref
  COMMAND ${QUORREL_PYTHON} ${QUORREL_LINKREF_SCRIPT} ${LINKREF_FIXTURE} ${LINKREF_FIXTURE_SOURCE}
  COMMAND ${QUORREL_PYTHON} ${QUORREL_LINKREF_SCRIPT} --columns WebsiteName,WebsiteLink,Nation,Cat,SubCat,
          ${LINKREF_RENAMED} ${LINKREF_FIXTURE_SOURCE}
  DEPENDS ${QUORREL_LINKREF_SCRIPT} ${LINKREF_FIXTURE_SOURCE}
  VERBATIM)
add_custom_target(linkreference_fixtures DEPENDS ${LINKREF_FIXTURE} ${LINKREF_RENAMED})

quorrel_add_test(test_linkreference ${CMAKE_CURRENT_LIST_DIR}/tst_LinkReference.cpp)
quorrel_add_test(test_linkreferencepage ${CMAKE_CURRENT_LIST_DIR}/tst_LinkReferencePage.cpp GUI)
foreach(test test_linkreference test_linkreferencepage)
  add_dependencies(${test} linkreference_fixtures linkreference_workbook)
  target_compile_definitions(${test} PRIVATE
    LINKREF_FIXTURE="${LINKREF_FIXTURE}" LINKREF_RENAMED="${LINKREF_RENAMED}"
    LINKREF_WORKBOOK="${QUORREL_LINKREF_WORKBOOK}")
endforeach()
