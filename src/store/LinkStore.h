#pragma once

#include <QString>
#include <QStringList>

// The data folder: Category.dat, one link file and one trash file per category, Quorrex.ini.
// Every change rewrites a whole file at once; there is no cache.
class LinkStore final
{
public:
    // dataPath ends with a separator. An empty dataPath means the window has no data folder: reads give
    // nothing and writes do nothing, so no file is ever written relative to some other folder.
    explicit LinkStore(QString dataPath = {});

    bool hasDataFolder() const { return !m_dataPath.isEmpty(); }
    const QString& dataPath() const { return m_dataPath; }

    QString categoryListPath() const;
    QString linkFolder() const;
    QString trashFolder() const;
    QString settingsPath() const;
    // The existing file of the category whatever the case of its name, else the path it would have.
    // Empty for a name that could reach outside the folder (see isUsableName).
    QString linkFilePath(const QString& category) const;
    QString trashFilePath(const QString& category) const;

    // A name can be used as a file name: not empty and without a character that file names forbid or a
    // control character (U+0000-U+001F, U+007F).
    static bool isUsableName(const QString& name);

    // Raw lines of Category.dat; a missing file gives none.
    QStringList readCategoryList() const;
    void writeCategoryList(const QStringList& names) const;

    // Lines of a link or trash file; a missing file (or an unusable name) gives none.
    QStringList readLinks(const QString& category) const;
    QStringList readTrash(const QString& category) const;
    // Creates the folder when missing. Throws AppError on failure or for an unusable name.
    void writeLinks(const QString& category, const QStringList& lines) const;
    void writeTrash(const QString& category, const QStringList& lines) const;

    // Base names of the link files (hidden ones included, folders not), in the order the system gives.
    QStringList linkFileNames() const;

    // Removes what saves cut short by a kill left beside Category.dat, Quorrex.ini and the link and trash
    // files: plain files of this user under the program's own temporary names only, and none that a save
    // under way holds. A file of the user's is never taken for one.
    void removeLeftovers() const;

private:
    QString categoryFile(const QString& folder, const QString& category) const;
    void writeCategoryFile(const QString& folder, const QString& category, const QStringList& lines) const;

    QString m_dataPath;
};

// The parts of a link line: the name ends at the first "=", the URL is the rest.
namespace LinkLine {
QString name(const QString& line);
QString url(const QString& line);
// A typed or pasted name or URL made fit for one line: its line breaks are dropped.
QString oneLine(QString text);
inline QString make(const QString& name, const QString& url)
{
    return name + QLatin1Char('=') + url;
}
} // namespace LinkLine

// The text without the characters file names forbid and without control characters.
QString ValidFileName(const QString& text);
// True when the text holds a character file names forbid or a control character.
bool HasForbiddenChar(const QString& text);
// Appends the base names of the plain and hidden files matching folder + mask to target.
void ListFilesNoExt(const QString& folder, const QString& mask, QStringList& target);
// A string value under HKEY_CURRENT_USER; empty when the key or value is absent.
QString ReadRegCU(const QString& key, const QString& name);
