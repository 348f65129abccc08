#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Internet shortcut files (".url"), one per link, in a folder named after the category inside the
// user's Favorites folder; browsers that import favorites read them.
namespace FavoriteShortcuts {

// The file name of the link in grid row `row` (counted from 1): the name without the characters file
// names forbid, then " [row].url". The row keeps two links of the same name apart.
QString fileName(const QString& linkName, int row);

// The two lines of a shortcut: the URL as stored, no scheme added and nothing encoded.
QStringList lines(const QString& url);

// The Favorites folder from the system's setting (empty where there is none) and the user's home
// folder: the setting where it names a folder below the root, else home + "/Favorites". Empty when
// neither gives a folder below the root.
QString favoritesFolder(const QString& systemSetting, const QString& home);

// The Favorites folder of this user: the system's setting where the system keeps one, else
// ~/Favorites, created when missing. Throws AppError when there is no usable folder.
QString userFavoritesFolder();

// Writes the shortcuts of the rows (counted from 1) of the category's link lines into
// favorites/category/, replacing files of the same names. The category folder is created when
// missing. Throws the file-creation error at the first file that cannot be written; the files before it
// stay written. A category name that cannot be a folder name of its own is refused the same way.
// `written`, when given, is called after each file with the number written so far.
void write(const QString& favorites, const QString& category, const QStringList& linkLines,
           const QList<int>& rows, const std::function<void(qsizetype)>& written = {});

} // namespace FavoriteShortcuts
