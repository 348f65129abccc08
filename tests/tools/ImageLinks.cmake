# Tests of one feature.
quorrel_add_test(test_imagelinkharvest ${CMAKE_CURRENT_LIST_DIR}/tst_ImageLinkHarvest.cpp)
quorrel_add_test(test_imagelinkpage ${CMAKE_CURRENT_LIST_DIR}/tst_ImageLinkPage.cpp GUI)
quorrel_add_test(test_webviewdocument ${CMAKE_CURRENT_LIST_DIR}/tst_WebViewDocument.cpp GUI)
