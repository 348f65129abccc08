# Tests of the link shortener and the online link services.
quorrel_add_test(test_shortener ${CMAKE_CURRENT_LIST_DIR}/tst_Shortener.cpp)
quorrel_add_test(test_onlineservices ${CMAKE_CURRENT_LIST_DIR}/tst_OnlineServices.cpp)
quorrel_add_test(test_serviceaccounts ${CMAKE_CURRENT_LIST_DIR}/tst_ServiceAccounts.cpp)
quorrel_add_test(test_linkshortenerpage ${CMAKE_CURRENT_LIST_DIR}/tst_LinkShortenerPage.cpp GUI)
quorrel_add_test(test_otherservicespage ${CMAKE_CURRENT_LIST_DIR}/tst_OtherServicesPage.cpp GUI)
quorrel_add_test(test_linkservicebuttons ${CMAKE_CURRENT_LIST_DIR}/tst_LinkServiceButtons.cpp GUI)
