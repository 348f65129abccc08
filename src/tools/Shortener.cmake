# The link shortener, the online link services and the accounts they use. Paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  tools/ServiceAccounts.h tools/ServiceAccounts.cpp
  tools/Shortener.h tools/Shortener.cpp
  tools/OnlineServices.h tools/OnlineServices.cpp)
list(APPEND QUORREL_GUI_SOURCES
  tools/ServiceData.h tools/ServiceData.cpp
  tools/LinkShortenerPage.h tools/LinkShortenerPage.cpp tools/LinkShortenerPage.ui
  tools/OtherServicesPage.h tools/OtherServicesPage.cpp tools/OtherServicesPage.ui
  tools/ServiceAccountsDialog.h tools/ServiceAccountsDialog.cpp
  tools/LinkServiceButtons.h tools/LinkServiceButtons.cpp)
list(APPEND QUORREL_CORE_LIBS Qt6Keychain::Qt6Keychain)
