#include "platform/SettingsFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace SettingsFiles {

namespace {
QString g_folder;
} // namespace

QString folder()
{
    return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
}

QString path(const QString& builtIn)
{
    const QString own = QDir(folder()).filePath(QFileInfo(builtIn).fileName());
    // A folder or a broken link of that name is no settings file; the built-in copy stands.
    return QFileInfo(own).isFile() ? own : builtIn;
}

FolderOverride::FolderOverride(QString folder) : m_previous(std::exchange(g_folder, std::move(folder))) {}

FolderOverride::~FolderOverride()
{
    g_folder = m_previous;
}

} // namespace SettingsFiles
