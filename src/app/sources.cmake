list(APPEND QUORREL_CORE_SOURCES
  app/StatusText.h app/StatusText.cpp)
list(APPEND QUORREL_GUI_SOURCES
  app/Quorrex_main.h app/Quorrex_main.cpp app/Quorrex_main.ui
  app/PageWiring.h app/PageWiring.cpp)
