/*
 * Prepares the More Software rows. It parses the grid text, drops this program's own row and sorts
 * the rest by version. It also picks the address the download button opens.
 */
#include "support/MoreSoftware.h"

#include "support/GridText.h"

#include <algorithm>

namespace MoreSoftware {

void removeProgramRow(QList<QStringList>& rows, const QString& programName)
{
    // Searching from the end removes only the last match; earlier rows with the same name stay.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (GridText::cell(rows.at(i), 0) == programName) {
            rows.removeAt(i);
            return;
        }
    }
}

void sortByVersion(QList<QStringList>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return GridText::cell(a, 1).compare(GridText::cell(b, 1)) < 0;
    });
}

QList<QStringList> rowsFor(const QByteArray& fileBytes, const QString& programName)
{
    QList<QStringList> rows = GridText::parse(fileBytes);
    removeProgramRow(rows, programName);
    sortByVersion(rows);
    return rows;
}

QString downloadAddress(const QStringList& row, bool shareChecked)
{
    const QString share = GridText::cell(row, 6);
    // The share address is used only when it is non-empty and sharing is on; otherwise cell 4 is
    // used, which is empty for a short row.
    return !share.isEmpty() && shareChecked ? share : GridText::cell(row, 4);
}

} // namespace MoreSoftware
