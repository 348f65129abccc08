# Category exports: the category page, Internet shortcuts, the bookmark file and Get Script.
list(APPEND QUORREL_CORE_SOURCES
  exports/HtmlBytes.h exports/HtmlBytes.cpp
  exports/CategoryPage.h exports/CategoryPage.cpp
  exports/FavoriteShortcuts.h exports/FavoriteShortcuts.cpp
  exports/BookmarkFile.h exports/BookmarkFile.cpp
  exports/ScriptGenerator.h exports/ScriptGenerator.cpp)
list(APPEND QUORREL_GUI_SOURCES
  exports/Quorrex_BE.h exports/Quorrex_BE.cpp exports/Quorrex_BE.ui
  exports/Quorrex_GS.h exports/Quorrex_GS.cpp exports/Quorrex_GS.ui
  exports/CategoryExportActions.h exports/CategoryExportActions.cpp)
