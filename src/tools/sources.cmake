list(APPEND QUORREL_CORE_SOURCES
  tools/LinkMatch.h tools/LinkMatch.cpp
  tools/SearchResultModel.h tools/SearchResultModel.cpp
  tools/TLSThread.h tools/TLSThread.cpp
  tools/LinkSearch.h tools/LinkSearch.cpp
  tools/URLRoutines.h tools/URLRoutines.cpp
  tools/ExtractNT.h tools/ExtractNT.cpp)
list(APPEND QUORREL_GUI_SOURCES
  tools/LinkSearcherPage.h tools/LinkSearcherPage.cpp tools/LinkSearcherPage.ui
  tools/EncoderPage.h tools/EncoderPage.cpp tools/EncoderPage.ui
  tools/MassLauncherPage.h tools/MassLauncherPage.cpp tools/MassLauncherPage.ui
  tools/LinkExtractorPage.h tools/LinkExtractorPage.cpp tools/LinkExtractorPage.ui
  tools/Quorrex_WB.h tools/Quorrex_WB.cpp tools/Quorrex_WB.ui)
include(${CMAKE_CURRENT_LIST_DIR}/Synchronizer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ImageLinks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/LinkReference.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Shortener.cmake)
