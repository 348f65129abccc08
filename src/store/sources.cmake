list(APPEND QUORREL_CORE_SOURCES
  store/LinkStore.h store/LinkStore.cpp
  store/LinkLibrary.h store/LinkLibrary.cpp
  store/PageContext.h store/PageContext.cpp
  store/LinkText.h store/LinkText.cpp
  store/LinkFileRead.h store/LinkFileRead.cpp
  store/LinkGridModel.h store/LinkGridModel.cpp
  store/CategoryListModel.h store/CategoryListModel.cpp
  store/LinkLaunch.h store/LinkLaunch.cpp
  store/Settings.h store/Settings.cpp
  store/LinkEdits.h store/LinkEdits.cpp
  store/TrashRecovery.h store/TrashRecovery.cpp)
list(APPEND QUORREL_GUI_SOURCES
  store/LinkLibraryPage.h store/LinkLibraryPage.cpp store/LinkLibraryPage.ui store/LinkLibraryCommands.cpp
  store/Quorrex_Rec.h store/Quorrex_Rec.cpp store/Quorrex_Rec.ui)
