list(APPEND QUORREL_CORE_SOURCES
  store/SWSystem.h store/SWSystem.cpp
  store/LinkStore.h store/LinkStore.cpp
  store/LinkGridModel.h store/LinkGridModel.cpp
  store/LinkLaunch.h store/LinkLaunch.cpp
  store/Settings.h store/Settings.cpp)
list(APPEND QUORREL_GUI_SOURCES
  store/LinkLibraryPage.h store/LinkLibraryPage.cpp store/LinkLibraryPage.ui)
