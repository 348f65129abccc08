/*
 * Finds names inside a folder. resolve tries the exact path first and then scans the folder's
 * listing for a match that ignores case; namesContaining reads the raw directory entries and
 * compares bytes.
 */
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <dirent.h>

namespace FileNames {

QString resolve(const QString& folder, const QString& name)
{
    const QString exact = folder + name;
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder stands for the current directory.
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // When several entries differ only in case, the first one in the listing wins.
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    }
    // With no match the exact path comes back, though no file is there.
    return exact;
}

QString withSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

QStringList namesContaining(const QString& folder, QByteArrayView part)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives an empty list.
    if (!dir)
        return names;
    const QByteArray wanted = part.toByteArray();
    while (const dirent* entry = ::readdir(dir)) {
        // The byte comparison is case-sensitive and also sees "." and "..". An empty `part`
        // matches every entry, as strstr finds an empty needle anywhere.
        if (std::strstr(entry->d_name, wanted.constData()))
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace FileNames
