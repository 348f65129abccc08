#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the More Software list and what the page does with them. Cells: 0 name, 1 version,
// 2 description, 3 rating, 4 download address, 5 icon number, 6 share address (may be empty).
namespace MoreSoftware {

// Removes the lowest row whose name is exactly `programName` (this program is not offered to itself).
void removeProgramRow(QList<QStringList>& rows, const QString& programName);

// Ascending by version compared as text, so "2015.12" comes before "2016.04"; equal versions keep
// their order.
void sortByVersion(QList<QStringList>& rows);

// The rows shown from the working file's bytes: parsed, this program's row removed, sorted.
QList<QStringList> rowsFor(const QByteArray& fileBytes, const QString& programName);

// The address the download button opens: the share address when the share box is shown and ticked.
QString downloadAddress(const QStringList& row, bool shareChecked);

} // namespace MoreSoftware
