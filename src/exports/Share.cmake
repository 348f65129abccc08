# The share window and its service table. Paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  exports/ShareTable.h exports/ShareTable.cpp)
list(APPEND QUORREL_GUI_SOURCES
  exports/Quorrex_BNS.h exports/Quorrex_BNS.cpp exports/Quorrex_BNS.ui)
list(APPEND QUORREL_GUI_RESOURCES ${CMAKE_SOURCE_DIR}/resources/share.qrc)
