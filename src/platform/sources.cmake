list(APPEND QUORREL_CORE_SOURCES
  platform/AppError.h platform/AppError.cpp
  platform/TextFile.h platform/TextFile.cpp
  platform/SaveFile.h platform/SaveFile.cpp
  platform/TempFolder.h platform/TempFolder.cpp
  platform/MemoryHints.h platform/MemoryHints.cpp
  platform/FileNames.h platform/FileNames.cpp
  platform/UserFolders.h platform/UserFolders.cpp
  platform/IniFile.h platform/IniFile.cpp
  platform/SettingsFiles.h platform/SettingsFiles.cpp
  platform/UserRegistry.h platform/UserRegistry.cpp
  platform/Parallel.h platform/Parallel.cpp
  platform/LinkOrder.h platform/LinkOrder.cpp
  platform/SortedStringList.h platform/SortedStringList.cpp
  platform/SWSystem.h platform/SWSystem.cpp
  platform/TextEditor.h platform/TextEditor.cpp
  platform/WhilePainting.h platform/WhilePainting.cpp
  platform/BackgroundJob.h platform/BackgroundJob.cpp
  platform/FileStamp.h platform/FileStamp.cpp
  platform/SystemInfo.h platform/SystemInfo.cpp
  platform/ProcessPriority.h platform/ProcessPriority.cpp)
list(APPEND QUORREL_GUI_SOURCES
  platform/Shell.h platform/Shell.cpp
  platform/Dialogs.h platform/Dialogs.cpp
  platform/Guarded.h platform/Guarded.cpp
  platform/Modal.h platform/Modal.cpp
  platform/PageControl.h platform/PageControl.cpp
  platform/Icons.h platform/Icons.cpp
  platform/ColumnWidths.h platform/ColumnWidths.cpp
  platform/WidgetEvents.h platform/WidgetEvents.cpp
  platform/FileDrop.h platform/FileDrop.cpp
  platform/MemoLines.h platform/MemoLines.cpp
  platform/WebView.h platform/WebView.cpp
  platform/Progress.h platform/Progress.cpp
)
# The list order is keyed through the system's collation library directly: its sort keys are bytes.
list(APPEND QUORREL_CORE_LIBS ICU::uc ICU::i18n)
