# Tests of one feature.
quorrel_add_test(test_linksync ${CMAKE_CURRENT_LIST_DIR}/tst_LinkSync.cpp)
quorrel_add_test(test_linksyncrun ${CMAKE_CURRENT_LIST_DIR}/tst_LinkSyncRun.cpp)
quorrel_add_test(test_synchronizerpage ${CMAKE_CURRENT_LIST_DIR}/tst_SynchronizerPage.cpp GUI)
