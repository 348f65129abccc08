/*
 * Carries out the file work of link-library commands over a LinkStore: trash merging, category
 * removal and renaming, and whole-file rewrites to add or drop a link. Each link edit reads the
 * full file, changes the list in memory and writes it back, and failures surface as AppError.
 * trashCategory and renameLinkFile check the files before acting, so a refused or failed step
 * leaves them as they were, or with links duplicated rather than lost.
 */
#include "store/LinkEdits.h"

#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/LinkOrder.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace LinkEdits {

QString removeCategoryQuestion(const QString& category)
{
    return QStringLiteral("Are you sure to Remove \"%1 Category\" ?").arg(category);
}

QString completeDomain(const QString& text, const QString& suffix)
{
    if (text.toLower().contains(QLatin1String("http://")))
        return text;
    return QStringLiteral("http://www.") + text + suffix;
}

int preselectTarget(const QStringList& names, const QString& remembered)
{
    if (remembered.isEmpty())
        return names.isEmpty() ? -1 : 0;
    return static_cast<int>(LinkOrder::indexOfSame(names, remembered));
}

QStringList addToTrash(const LinkStore& store, const QString& category, const QStringList& lines)
{
    // The existing trash comes first, then the new lines, and the whole list is sorted, so lines
    // already in the trash are kept alongside their new copies.
    QStringList merged = store.readTrash(category);
    merged.append(lines);
    LinkOrder::sort(merged);
    store.writeTrash(category, merged);
    return merged;
}

void removeFile(const QString& path)
{
    QFile file(path);
    // A file that is already missing counts as removed.
    if (!file.exists() || file.remove())
        return;
    throw AppError(QStringLiteral("Cannot delete file \"%1\". %2").arg(path, file.errorString()));
}

void trashCategory(const LinkStore& store, const QString& category)
{
    const QString linkFile = store.linkFilePath(category);
    if (linkFile.isEmpty() || !QFileInfo::exists(linkFile))
        return;
    const QStringList lines = TextFile::readLines(linkFile);
    // The trash as it stood, to put back when the link file stays: a removal that cannot finish leaves
    // the links once, where the list names them.
    const QString trashFile = store.trashFilePath(category);
    // The raw bytes, so the restore puts back exactly the old file rather than a re-sorted list.
    QByteArray trashBefore;
    int readError = 0;
    const bool trashExisted =
        TextFile::readFile(trashFile, trashBefore, readError) == TextFile::ReadStatus::Read;
    // The trash is written before the link file is deleted, so a failure in between leaves the
    // links in both files.
    addToTrash(store, category, lines);
    try {
        removeFile(linkFile);
    } catch (const AppError&) {
        try {
            if (trashExisted)
                TextFile::writeBytes(store.trashFilePath(category), trashBefore);
            else
                QFile::remove(store.trashFilePath(category));
        } catch (const AppError&) {
            // The links are then in both files, which loses none of them.
        }
        // The deletion error goes on to the caller, which then keeps the category entry.
        throw;
    }
}

void renameLinkFile(const LinkStore& store, const QString& from, const QString& to)
{
    const QString source = store.linkFilePath(from);
    if (source.isEmpty() || !QFileInfo::exists(source))
        return;
    const QString target = store.linkFolder() + QLatin1Char('/') + to + QStringLiteral(".dat");
    if (!LinkStore::isUsableName(to))
        throw AppError::cannotCreate(target, AppError::systemText(EINVAL));
    const QString existing = store.linkFilePath(to);
    // When no file holds the new name, its canonical path is empty while the source's is not, so
    // sameFile is false. On a file system that ignores case, a case-only rename finds the source
    // itself, so sameFile is true.
    const bool sameFile = QFileInfo(existing).canonicalFilePath() == QFileInfo(source).canonicalFilePath();
    if (QFileInfo::exists(existing) && !sameFile)
        throw AppError(QStringLiteral("Cannot rename \"%1\" to \"%2\": the file \"%3\" already exists.")
                           .arg(from, to, existing));
    // Identical paths leave nothing to rename.
    if (source == target)
        return;
    if (QFileInfo::exists(target) && sameFile) {
        // Only the letter case changes, on a file system that ignores it: go through a free name.
        const QString step = target + QStringLiteral(".renaming");
        if (!QFile::rename(source, step) || !QFile::rename(step, target))
            throw AppError::cannotCreate(target, AppError::systemText(errno ? errno : EACCES));
        return;
    }
    QFile file(source);
    if (!file.rename(target))
        throw AppError::cannotCreate(target, file.errorString());
}

void appendLink(const LinkStore& store, const QString& category, const QString& line)
{
    QStringList lines = store.readLinks(category);
    lines.append(line);
    store.writeLinks(category, lines);
}

bool removeLink(const LinkStore& store, const QString& category, const QString& line)
{
    QStringList lines = store.readLinks(category);
    // Only the first case-insensitive match is removed, so any further copies of the line stay.
    const qsizetype index = LinkOrder::indexOfSame(lines, line);
    if (index < 0)
        return false;
    lines.removeAt(index);
    store.writeLinks(category, lines);
    return true;
}

} // namespace LinkEdits
