# Tests of the update check, the support windows and pages.
quorrel_add_test(test_updatecheck ${CMAKE_CURRENT_LIST_DIR}/tst_UpdateCheck.cpp)
quorrel_add_test(test_gridtext ${CMAKE_CURRENT_LIST_DIR}/tst_GridText.cpp)
quorrel_add_test(test_updatechecker ${CMAKE_CURRENT_LIST_DIR}/tst_UpdateChecker.cpp GUI)
quorrel_add_test(test_supportwindows ${CMAKE_CURRENT_LIST_DIR}/tst_SupportWindows.cpp GUI)
quorrel_add_test(test_supportpages ${CMAKE_CURRENT_LIST_DIR}/tst_SupportPages.cpp GUI)
# The window tests reach controls through the forms' generated classes.
set_target_properties(test_updatechecker test_supportwindows test_supportpages PROPERTIES
  AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/src/support)
