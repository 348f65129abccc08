#include "store/TrashRecovery.h"

#include "platform/LinkOrder.h"
#include "platform/SortedStringList.h"
#include "platform/TextFile.h"
#include "store/LinkEdits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TrashRecovery {

QStringList trashCategories(const LinkStore& store)
{
    if (!store.hasDataFolder())
        return {};
    const QString folder = store.trashFolder();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    QStringList names;
    ListFilesNoExt(folder, QStringLiteral("*.dat"), names);
    LinkOrder::sort(names);
    return names;
}

QStringList recoverLine(const LinkStore& store, const QString& target, const QString& line)
{
    SortedStringList lines(store.readLinks(target));
    lines.add(line);
    store.writeLinks(target, lines.items());
    return lines.items();
}

QStringList recoverCategory(const LinkStore& store, const QString& category)
{
    if (!store.hasDataFolder())
        return {};
    // Links put back where no category list names them would be shown nowhere: without a readable
    // Category.dat (missing, or a folder in its place) the error is shown and the links stay in the trash.
    TextFile::readBytes(store.categoryListPath());
    // Read strictly: a trash file that vanished since it was listed is an error, not an empty merge.
    const QStringList removed = TextFile::readLines(trashFile(store, category));
    QStringList lines = store.readLinks(category);
    lines.append(removed);
    LinkOrder::sort(lines);
    store.writeLinks(category, lines);
    return lines;
}

QString trashFile(const LinkStore& store, const QString& category)
{
    const QString path = store.trashFilePath(category);
    // A listed name that the store refuses still names a real file of the trash folder.
    if (path.isEmpty() && store.hasDataFolder())
        return store.trashFolder() + QLatin1Char('/') + category + QStringLiteral(".dat");
    return path;
}

QStringList readTrash(const LinkStore& store, const QString& category)
{
    const QString path = trashFile(store, category);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return TextFile::readLines(path);
}

void removeTrashFile(const LinkStore& store, const QString& category)
{
    const QString path = trashFile(store, category);
    if (!path.isEmpty())
        LinkEdits::removeFile(path);
}

} // namespace TrashRecovery
