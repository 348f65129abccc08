# Tests of the update check, the support windows and pages.
quorrel_add_test(test_updatecheck ${CMAKE_CURRENT_LIST_DIR}/tst_UpdateCheck.cpp)
quorrel_add_test(test_gridtext ${CMAKE_CURRENT_LIST_DIR}/tst_GridText.cpp)
quorrel_add_test(test_makersettings ${CMAKE_CURRENT_LIST_DIR}/tst_MakerSettings.cpp)
quorrel_add_test(test_updatechecker ${CMAKE_CURRENT_LIST_DIR}/tst_UpdateChecker.cpp GUI)
quorrel_add_test(test_supportwindows ${CMAKE_CURRENT_LIST_DIR}/tst_SupportWindows.cpp GUI)
quorrel_add_test(test_supportpages ${CMAKE_CURRENT_LIST_DIR}/tst_SupportPages.cpp GUI)
