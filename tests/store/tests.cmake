quorrel_add_test(test_swsystem ${CMAKE_CURRENT_LIST_DIR}/tst_SWSystem.cpp)
quorrel_add_test(test_linkstore ${CMAKE_CURRENT_LIST_DIR}/tst_LinkStore.cpp)
quorrel_add_test(test_linklibrarypage ${CMAKE_CURRENT_LIST_DIR}/tst_LinkLibraryPage.cpp GUI)
