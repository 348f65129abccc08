#pragma once

#include <QString>

// Files of settings the program carries built in: the hosts of the outside services and of the update
// server, and the maker's addresses. A file of the same name in the program's folder is read instead of
// the built-in copy, so a service that moved to a new host, or an update server, needs no new build.
namespace SettingsFiles {

// What to read for a built-in file (a resource path such as ":/share/Shorteners.tsv"): the program's
// folder's regular file of the same file name when there is one, else the built-in path itself.
QString path(const QString& builtIn);

// The program's folder: the executable's folder, or the folder of a live FolderOverride.
QString folder();

// While it lives, the program's folder is the given one (for tests).
class FolderOverride final
{
public:
    explicit FolderOverride(QString folder);
    ~FolderOverride();
    FolderOverride(const FolderOverride&) = delete;
    FolderOverride& operator=(const FolderOverride&) = delete;

private:
    QString m_previous;
};

} // namespace SettingsFiles
