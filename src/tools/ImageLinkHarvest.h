#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The image-link extractor's work on what the browser holds: the image addresses of an image-search
// result page, the names and contents of the saved lists, and the search address.
namespace ImageLinkHarvest {

// Desktop result pages: each link address carrying "imgurl=" gives the value after the first "imgurl=",
// up to the first "&imgrefurl=" behind it (else the next "&", else the end), percent-decoded. Other
// links give nothing. Order kept, duplicates kept.
QStringList fromLinks(const QStringList& addresses);

// Mobile result pages: the page source is cut into lines at "var u='", "';var h='" and at every line
// break (CR, LF, CR LF); the lines that begin with "http" in any case are the addresses, unchanged.
QStringList fromHtml(const QString& html);

// "yyyy-MM-dd hh.mm.ss" and one blank more, except at 00:00:00 exactly.
QString stamp(const QDateTime& at);
QString textListName(const QDateTime& at);
QString htmlListName(const QDateTime& at);

// One thumbnail line per entry. Entries come from a web page: each is escaped for the attribute, so it
// cannot close it and add markup of its own; the browser reads the same address back.
QStringList htmlListLines(const QStringList& entries);

// The endpoint, "/search?tbm=isch&source=hp&sout=2&q=" and the keyword as typed.
QString searchAddress(const QString& endpoint, const QString& keyword);

// The search endpoint from the lines of the page's data file: the value of the first "Endpoint=" line
// (key in any case), trimmed. Lines starting with "#" or ";" are comments. Empty when there is none.
QString endpointFrom(const QStringList& dataFileLines);

} // namespace ImageLinkHarvest
