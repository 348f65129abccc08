#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class LinkStore;

// The one-table page of a category, written into the data folder and opened in the browser.
namespace CategoryPage {

// The address a link's URL gets on the page: "file:///" before a drive path (and "file://" before an
// absolute path of this system), "http://" where the text holds neither "http://" nor "https://", and
// "ftp://" before a text that begins with "ftp.". An address that would run script when clicked
// ("javascript:", "vbscript:", "data:") gets "http://" in front like any other foreign scheme.
QString address(const QString& url);

// How many rows the page is built by between two calls of `rowsDone`.
constexpr qsizetype kRowsPerStep = 1000;

// The page of `category` for its `count` link lines in the grid's order, `line` giving the UTF-8 bytes
// of each, as the UTF-8 bytes of its lines, each ended by CR LF. Every name and URL is escaped for
// HTML. Nothing for a category without links. `rowsDone`, when given, is called every kRowsPerStep rows.
QByteArray bytes(const QString& category, qsizetype count,
                 const std::function<QByteArrayView(qsizetype)>& line,
                 const std::function<void()>& rowsDone = {});
QByteArray bytes(const QString& category, const QStringList& linkLines);
// The same as lines.
QStringList lines(const QString& category, const QStringList& linkLines);

// The page's file: the data folder + the category name + ".html". Throws the file-creation error for a
// name that cannot be a file name, so no page is ever written outside the data folder.
QString path(const LinkStore& store, const QString& category);

} // namespace CategoryPage
