# Sources of one feature; paths are relative to src/.
list(APPEND QUORREL_CORE_SOURCES
  tools/LinkSync.h tools/LinkSync.cpp
  tools/LinkSyncRun.h tools/LinkSyncRun.cpp)
list(APPEND QUORREL_GUI_SOURCES
  tools/SynchronizerPage.h tools/SynchronizerPage.cpp tools/SynchronizerPage.ui)
