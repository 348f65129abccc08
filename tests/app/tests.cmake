quorrel_add_test(test_statustext ${CMAKE_CURRENT_LIST_DIR}/tst_StatusText.cpp)
quorrel_add_test(test_mainwindow ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindow.cpp GUI)
quorrel_add_test(test_face ${CMAKE_CURRENT_LIST_DIR}/tst_Face.cpp GUI)
quorrel_add_test(test_onewriter ${CMAKE_CURRENT_LIST_DIR}/tst_OneWriter.cpp GUI)
