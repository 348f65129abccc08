#pragma once

#include <QString>

// Folders of the user's own that the program offers as a place to write to.
namespace UserFolders {

// The user's desktop folder when there is one, else the home folder; without a trailing separator.
QString desktopOrHome();

} // namespace UserFolders
