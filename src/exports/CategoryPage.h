#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class LinkStore;

// The one-table page of a category, written into the data folder and opened in the browser.
namespace CategoryPage {

// The address a link's URL gets on the page: "file:///" before a drive path (and "file://" before an
// absolute path of this system), "http://" where the text holds neither "http://" nor "https://", and
// "ftp://" before a text that begins with "ftp.". An address that would run script when clicked
// ("javascript:", "vbscript:", "data:") gets "http://" in front like any other foreign scheme.
QString address(const QString& url);

// The page of `category` for its link lines in the grid's order, as the UTF-8 bytes of its lines, each
// ended by CR LF. Every name and URL is escaped for HTML. Nothing for a category without links.
QByteArray bytes(const QString& category, const QStringList& linkLines);
// The same as lines.
QStringList lines(const QString& category, const QStringList& linkLines);

// The page's file: the data folder + the category name + ".html". Throws the file-creation error for a
// name that cannot be a file name, so no page is ever written outside the data folder.
QString path(const LinkStore& store, const QString& category);

} // namespace CategoryPage
