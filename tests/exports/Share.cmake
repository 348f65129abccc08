# Tests of the share window and its service table.
quorrel_add_test(test_sharetable ${CMAKE_CURRENT_LIST_DIR}/tst_ShareTable.cpp)
quorrel_add_test(test_sharewindow ${CMAKE_CURRENT_LIST_DIR}/tst_ShareWindow.cpp GUI)
