# Sources of one feature; paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  tools/LinkReferenceBook.h tools/LinkReferenceBook.cpp
  tools/LinkReferenceQuery.h tools/LinkReferenceQuery.cpp
  tools/LinkReferenceTable.h tools/LinkReferenceTable.cpp)
list(APPEND QUORREL_GUI_SOURCES
  tools/LinkReferencePage.h tools/LinkReferencePage.cpp tools/LinkReferencePage.ui)
list(APPEND QUORREL_CORE_LIBS Qt6::Sql SQLite::SQLite3)

# The workbook shipped beside the program, built from its text sources. The interpreter is Debian's,
# which has python3-xlwt.
set(QUORREL_PYTHON /usr/bin/python3 CACHE FILEPATH "Python interpreter with the xlwt module")
set(QUORREL_LINKREF_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/make-linkref.py CACHE INTERNAL "")
set(QUORREL_LINKREF_SOURCES ${CMAKE_SOURCE_DIR}/resources/linkref/LinkReference.tsv)

# The category list of the page, LinkReference::categories(), from the same text source as the workbook.
set(QUORREL_LINKREF_CATEGORIES ${CMAKE_CURRENT_BINARY_DIR}/tools/LinkReferenceCategories.cpp)
add_custom_command(
  OUTPUT ${QUORREL_LINKREF_CATEGORIES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/tools
  COMMAND ${QUORREL_PYTHON} ${QUORREL_LINKREF_SCRIPT} --categories ${QUORREL_LINKREF_CATEGORIES}
          ${QUORREL_LINKREF_SOURCES}
  DEPENDS ${QUORREL_LINKREF_SCRIPT} ${QUORREL_LINKREF_SOURCES}
  COMMENT "Listing the link reference's categories"
  VERBATIM)
list(APPEND QUORREL_CORE_SOURCES ${QUORREL_LINKREF_CATEGORIES})
set(QUORREL_LINKREF_WORKBOOK ${CMAKE_BINARY_DIR}/LinkReference.db CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${QUORREL_LINKREF_WORKBOOK}
  COMMAND ${QUORREL_PYTHON} ${QUORREL_LINKREF_SCRIPT} ${QUORREL_LINKREF_WORKBOOK} ${QUORREL_LINKREF_SOURCES}
  DEPENDS ${QUORREL_LINKREF_SCRIPT} ${QUORREL_LINKREF_SOURCES}
  COMMENT "Building the link reference workbook"
  VERBATIM)
add_custom_target(linkreference_workbook ALL DEPENDS ${QUORREL_LINKREF_WORKBOOK})
