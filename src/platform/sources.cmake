list(APPEND QUORREL_CORE_SOURCES
  platform/AppError.h platform/AppError.cpp
  platform/TextFile.h platform/TextFile.cpp
  platform/FileNames.h platform/FileNames.cpp
  platform/IniFile.h platform/IniFile.cpp
  platform/UserRegistry.h platform/UserRegistry.cpp
  platform/LinkOrder.h platform/LinkOrder.cpp
  platform/SortedStringList.h platform/SortedStringList.cpp
  platform/SystemInfo.h platform/SystemInfo.cpp)
list(APPEND QUORREL_GUI_SOURCES
  platform/Shell.h platform/Shell.cpp
  platform/Dialogs.h platform/Dialogs.cpp
  platform/Guarded.h platform/Guarded.cpp
  platform/Modal.h platform/Modal.cpp
  platform/PageControl.h platform/PageControl.cpp
)
