# Tests of the link shortener and the online link services.
quorrel_add_test(test_shortener ${CMAKE_CURRENT_LIST_DIR}/tst_Shortener.cpp)
quorrel_add_test(test_onlineservices ${CMAKE_CURRENT_LIST_DIR}/tst_OnlineServices.cpp)
quorrel_add_test(test_serviceaccounts ${CMAKE_CURRENT_LIST_DIR}/tst_ServiceAccounts.cpp)
