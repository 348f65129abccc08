# Tests of one feature.
quorrel_add_test(test_MyLinksExport ${CMAKE_CURRENT_LIST_DIR}/tst_MyLinksExport.cpp)
quorrel_add_test(test_MyLinksPage ${CMAKE_CURRENT_LIST_DIR}/tst_MyLinksPage.cpp GUI)
quorrel_add_test(test_MyLinksWebPage ${CMAKE_CURRENT_LIST_DIR}/tst_MyLinksWebPage.cpp GUI)
