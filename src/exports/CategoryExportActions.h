#pragma once

#include <QString>
#include <QStringList>

class LinkGridModel;
class LinkStore;
class MainWindowHost;
class QWidget;

// The export commands of the link library page. The page hands over what it shows: the selected
// category (empty when none), the lines its grid shows and the grid's current line (0-based, -1 when
// none). Each command does nothing without a category or, where it exports links, without links.
namespace CategoryExportActions {

// Writes the category page of the lines the grid shows into the data folder and opens it.
void btnHTMLClick(const LinkStore& store, const QString& category, const LinkGridModel& links);
void btnHTMLClick(const LinkStore& store, const QString& category, const QStringList& lines);

// Writes a shortcut file for every link of the category into the Favorites folder.
void btnFavClick(const QString& category, const QStringList& lines);
// Writes the shortcut file of the current link.
void btnFav2Click(const QString& category, const QStringList& lines, int currentLine);

// Opens the category's link file in the text editor, waits for it, then has the window show the
// category again (nothing is reshown when the editor cannot start).
void btnENotepadClick(const LinkStore& store, const QString& category, MainWindowHost* host);

// The bookmark-file export window over the window's category list.
void BEClick(const QStringList& categories, const QString& category, MainWindowHost* host, QWidget* owner);
// The Get Script window over the shown lines.
void btnGSClick(const QStringList& lines, QWidget* owner);

// The hint of the button that opens the bookmark-file export.
QString btnJSONHint();

} // namespace CategoryExportActions
