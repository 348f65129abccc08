quorrel_add_test(test_statustext ${CMAKE_CURRENT_LIST_DIR}/tst_StatusText.cpp)
quorrel_add_test(test_mainwindow ${CMAKE_CURRENT_LIST_DIR}/tst_MainWindow.cpp GUI)
quorrel_add_test(test_face ${CMAKE_CURRENT_LIST_DIR}/tst_Face.cpp GUI)
quorrel_add_test(test_onewriter ${CMAKE_CURRENT_LIST_DIR}/tst_OneWriter.cpp GUI)
# The same face at twice the pixels, on a screen large enough that every window keeps its own size.
add_test(NAME test_face_2x COMMAND test_face)
set_tests_properties(test_face_2x PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${QUORREL_TEST_DATA}/large-screen.json;QT_SCALE_FACTOR=2;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox --disable-gpu;LC_ALL=C.UTF-8"
  TIMEOUT 300)
