# Update check, About and support windows, Support Us / More Software / Contributor pages.
list(APPEND QUORREL_CORE_SOURCES
  support/UpdateCheck.h support/UpdateCheck.cpp
  support/UpdateDownload.h support/UpdateDownload.cpp
  support/GridText.h support/GridText.cpp
  support/TextGridModel.h support/TextGridModel.cpp
  support/MoreSoftware.h support/MoreSoftware.cpp
  support/Donations.h support/Donations.cpp
  support/MakerSettings.h support/MakerSettings.cpp
  support/SupportPrompt.h support/SupportPrompt.cpp)
list(APPEND QUORREL_GUI_SOURCES
  support/SupportUi.h support/SupportUi.cpp
  support/SupportCommands.h support/SupportCommands.cpp
  support/UpdateChecker_Main.h support/UpdateChecker_Main.cpp support/UpdateChecker_Main.ui
  support/Quorrex_About.h support/Quorrex_About.cpp support/Quorrex_About.ui
  support/Donate_Main.h support/Donate_Main.cpp support/Donate_Main.ui
  support/SupportPage.h support/SupportPage.cpp support/SupportPage.ui
  support/MoreSoftwarePage.h support/MoreSoftwarePage.cpp support/MoreSoftwarePage.ui
  support/ContributorPage.h support/ContributorPage.cpp support/ContributorPage.ui)
list(APPEND QUORREL_GUI_RESOURCES ${CMAKE_SOURCE_DIR}/resources/support.qrc)
