#include "exports/FavoriteShortcuts.h"

#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// A folder below the root: the root itself (or nothing) would put the category folders at the top of
// the file system.
bool belowRoot(const QString& folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder) && !QFileInfo(folder).isRoot() &&
           !QDir(folder).isRoot();
}

} // namespace

namespace FavoriteShortcuts {

QString fileName(const QString& linkName, int row)
{
    return ValidFileName(linkName) + QStringLiteral(" [") + QString::number(row) + QStringLiteral("].url");
}

QStringList lines(const QString& url)
{
    return {QStringLiteral("[InternetShortcut]"), QStringLiteral("URL=") + url};
}

QString favoritesFolder(const QString& systemSetting, const QString& home)
{
    if (belowRoot(systemSetting))
        return QDir::cleanPath(systemSetting);
    if (belowRoot(home))
        return QDir::cleanPath(home) + QStringLiteral("/Favorites");
    return {};
}

QString userFavoritesFolder()
{
    QString setting;
#ifdef Q_OS_WIN
    setting =
        ReadRegCU(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                  QStringLiteral("Favorites"));
#endif
    const QString folder = favoritesFolder(setting, QDir::homePath());
    if (folder.isEmpty())
        throw AppError(QStringLiteral("There is no Favorites folder to write to."));
    // The folder the system names is used as it is; our own default is ours to create.
    if (folder != QDir::cleanPath(setting))
        QDir().mkpath(folder);
    return folder;
}

void write(const QString& favorites, const QString& category, const QStringList& linkLines,
           const QList<int>& rows, const std::function<void(qsizetype)>& written)
{
    const QString folder = FileNames::withSeparator(favorites) + category;
    // "." and ".." are names of folders that exist already, and not inside the Favorites folder.
    if (!LinkStore::isUsableName(category) || category == QLatin1String(".") ||
        category == QLatin1String(".."))
        throw AppError::cannotCreate(folder, AppError::systemText(EINVAL));
    QDir().mkdir(folder);
    qsizetype done = 0;
    for (const int row : rows) {
        const QString& line = linkLines.at(row - 1);
        TextFile::writeLines(folder + QLatin1Char('/') + fileName(LinkLine::name(line), row),
                             lines(LinkLine::url(line)));
        if (written)
            written(++done);
    }
}

} // namespace FavoriteShortcuts
