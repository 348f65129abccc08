/*
 * Maps a data folder to the paths of Category.dat, the Link and Trash folders and Quorrex.ini, and
 * reads and writes those files whole. Every path getter returns an empty string when there is no
 * data folder, and each read and write checks for that first, so nothing resolves against the
 * working directory. Category names become file names only after isUsableName accepts them.
 * removeLeftovers clears the program's own temporaries beside these files. The free functions
 * split link lines into name and URL and filter file names, with the same character test behind
 * both filters.
 */
#include "store/LinkStore.h"

#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/SWSystem.h"
#include "platform/SaveFile.h"
#include "platform/TextFile.h"
#include "platform/UserRegistry.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace {

// Together with control characters, these are what isForbidden rejects, so HasForbiddenChar and
// ValidFileName always agree on which characters a name may not hold.
const QString kForbidden = QStringLiteral("\\/:*?\"<>|");

// Control characters would break a name over lines of Category.dat and Quorrex.ini.
bool isForbidden(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || kForbidden.contains(c);
}

// A file shared with an older 8-bit program stays readable to it: the lines keep the encoding and the
// line end the file had.
void writeKeepingFormat(const QString& path, const QStringList& lines)
{
    TextFile::writeLines(path, lines, TextFile::formatOf(path));
}

} // namespace

LinkStore::LinkStore(QString dataPath) : m_dataPath(std::move(dataPath)) {}

QString LinkStore::categoryListPath() const
{
    // Plain concatenation, so dataPath must already end with a separator: "data/" gives
    // "data/Category.dat".
    return hasDataFolder() ? m_dataPath + QStringLiteral("Category.dat") : QString();
}

QString LinkStore::linkFolder() const
{
    return hasDataFolder() ? m_dataPath + QStringLiteral("Link") : QString();
}

QString LinkStore::trashFolder() const
{
    return hasDataFolder() ? m_dataPath + QStringLiteral("Trash") : QString();
}

QString LinkStore::settingsPath() const
{
    return hasDataFolder() ? m_dataPath + QStringLiteral("Quorrex.ini") : QString();
}

// Both separators are forbidden, so a usable name cannot contain a path separator.
bool LinkStore::isUsableName(const QString& name)
{
    return !name.isEmpty() && !HasForbiddenChar(name);
}

QString LinkStore::categoryFile(const QString& folder, const QString& category) const
{
    // An empty result has two different outcomes: a read gives no lines, while writeCategoryFile
    // throws.
    if (!hasDataFolder() || !isUsableName(category))
        return {};
    return FileNames::resolve(folder + QLatin1Char('/'), category + QStringLiteral(".dat"));
}

QString LinkStore::linkFilePath(const QString& category) const
{
    return categoryFile(linkFolder(), category);
}

QString LinkStore::trashFilePath(const QString& category) const
{
    return categoryFile(trashFolder(), category);
}

QStringList LinkStore::readCategoryList() const
{
    const QString path = categoryListPath();
    // A missing file reads as an empty list rather than an error.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return TextFile::readLines(path);
}

void LinkStore::writeCategoryList(const QStringList& names) const
{
    if (!hasDataFolder())
        return;
    writeKeepingFormat(categoryListPath(), names);
}

namespace {

QStringList readIfExists(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return TextFile::readLines(path);
}

} // namespace

QStringList LinkStore::readLinks(const QString& category) const
{
    return readIfExists(linkFilePath(category));
}

QStringList LinkStore::readTrash(const QString& category) const
{
    return readIfExists(trashFilePath(category));
}

void LinkStore::writeCategoryFile(const QString& folder, const QString& category,
                                  const QStringList& lines) const
{
    if (!hasDataFolder())
        return;
    const QString path = categoryFile(folder, category);
    // The data folder was checked above, so an empty path here means the name was unusable. The
    // error names the path the file would have had.
    if (path.isEmpty())
        throw AppError::cannotCreate(folder + QLatin1Char('/') + category + QStringLiteral(".dat"),
                                     AppError::systemText(EINVAL));
    // Only the last folder level is created, so the data folder itself must already exist. errno
    // can still be 0 after a failed mkdir, so EACCES stands in for it.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw AppError::cannotCreate(path, AppError::systemText(errno ? errno : EACCES));
    writeKeepingFormat(path, lines);
}

void LinkStore::writeLinks(const QString& category, const QStringList& lines) const
{
    writeCategoryFile(linkFolder(), category, lines);
}

void LinkStore::writeTrash(const QString& category, const QStringList& lines) const
{
    writeCategoryFile(trashFolder(), category, lines);
}

QStringList LinkStore::linkFileNames() const
{
    QStringList names;
    // Without this check ListFilesNoExt would receive an empty folder and list the current
    // directory.
    if (hasDataFolder())
        ListFilesNoExt(linkFolder(), QStringLiteral("*.dat"), names);
    return names;
}

namespace {

// Removes from the folder every file whose name `isLeftover` takes for one of the program's own
// temporaries, unless a save still holds it.
template <typename IsLeftover> void removeLeftoversIn(const QString& folder, IsLeftover isLeftover)
{
    // Only names containing ".quorrel-" are candidates; isLeftover then narrows the list further.
    for (const QString& name : FileNames::namesContaining(folder, ".quorrel-")) {
        if (isLeftover(QStringView(name)))
            SaveFile::removeLeftover(FileNames::withSeparator(folder) + name);
    }
}

bool isLinkFileName(QStringView name)
{
    // The size test keeps a bare ".dat" from counting as a link file.
    return name.size() > 4 && name.endsWith(QLatin1StringView(".dat"), Qt::CaseInsensitive);
}

} // namespace

void LinkStore::removeLeftovers() const
{
    if (!hasDataFolder())
        return;
    // A save under the short name was one of a file whose own name is long: a link or trash file.
    removeLeftoversIn(m_dataPath, [](QStringView name) {
        const std::optional<QStringView> saved = SaveFile::savedName(name);
        return saved &&
               (*saved == QLatin1StringView("Category.dat") || *saved == QLatin1StringView("Quorrex.ini"));
    });
    // Link files are saved as SaveFile saves; an earlier copy of the program copied a partner's link file
    // in under the name + ".quorrel-copy".
    const auto inCategoryFolder = [](QStringView name) {
        constexpr QLatin1StringView copyMark(".quorrel-copy");
        // For example, "News.dat.quorrel-copy" is chopped to "News.dat", which passes
        // isLinkFileName, so the copy is removed.
        if (name.endsWith(copyMark))
            return isLinkFileName(name.chopped(copyMark.size()));
        const std::optional<QStringView> saved = SaveFile::savedName(name);
        return saved && (saved->isEmpty() || isLinkFileName(*saved));
    };
    removeLeftoversIn(linkFolder(), inCategoryFolder);
    removeLeftoversIn(trashFolder(), inCategoryFolder);
}

namespace LinkLine {

QString name(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq);
}

QString url(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.mid(eq + 1);
}

QString oneLine(QString text)
{
    // Both characters are removed, so a lone CR cannot split the line either.
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace LinkLine

bool HasForbiddenChar(const QString& text)
{
    for (const QChar c : text) {
        if (isForbidden(c))
            return true;
    }
    return false;
}

QString ValidFileName(const QString& text)
{
    QString result;
    // The result is never longer than the input, so this single reservation is enough.
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isForbidden(c))
            result.append(c);
    }
    return result;
}

void ListFilesNoExt(const QString& folder, const QString& mask, QStringList& target)
{
    // A blank folder lists the current directory. Any other folder gets a trailing separator
    // before QDir reads it, and the entries include hidden files and come in the system's order.
    QString dir = folder.trimmed();
    if (!dir.isEmpty())
        dir = FileNames::withSeparator(dir);
    const QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList files =
        d.entryList({mask}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& file : files)
        target.append(SWSystem::RemoveFileExt(file));
}

QString ReadRegCU(const QString& key, const QString& name)
{
    return UserRegistry::readString(key, name);
}
