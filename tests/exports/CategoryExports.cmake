# Tests of the category exports.
quorrel_add_test(test_categorypage ${CMAKE_CURRENT_LIST_DIR}/tst_CategoryPage.cpp)
quorrel_add_test(test_favoriteshortcuts ${CMAKE_CURRENT_LIST_DIR}/tst_FavoriteShortcuts.cpp)
quorrel_add_test(test_bookmarkfile ${CMAKE_CURRENT_LIST_DIR}/tst_BookmarkFile.cpp)
quorrel_add_test(test_scriptgenerator ${CMAKE_CURRENT_LIST_DIR}/tst_ScriptGenerator.cpp)
quorrel_add_test(test_bookmarkexportwindow ${CMAKE_CURRENT_LIST_DIR}/tst_BookmarkExportWindow.cpp GUI)
quorrel_add_test(test_getscriptwindow ${CMAKE_CURRENT_LIST_DIR}/tst_GetScriptWindow.cpp GUI)
quorrel_add_test(test_categoryexportactions ${CMAKE_CURRENT_LIST_DIR}/tst_CategoryExportActions.cpp GUI)
quorrel_add_test(test_exportsinbrowser ${CMAKE_CURRENT_LIST_DIR}/tst_ExportsInBrowser.cpp GUI)
