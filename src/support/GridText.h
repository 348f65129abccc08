#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The tab-separated text that fills the More Software and contributor grids.
namespace GridText {

// One list of cells a row. A text that begins with FF FE is UTF-16 little-endian, with FE FF
// big-endian, with EF BB BF UTF-8; any other is 8-bit text (UTF-8 when valid, else Windows-1252).
// TAB ends a cell, LF ends a cell and its row, CR is ignored, "|" becomes a line break. A cell that
// begins with a double quote is quoted: inside it TAB is text and two double quotes stand for one.
// No line is skipped; an empty line is a row of one empty cell.
QList<QStringList> parse(const QByteArray& bytes);
QList<QStringList> parseText(const QString& text);

// Lines ended by CR LF in UTF-16 little-endian with its byte-order mark.
QByteArray encodeUtf16Le(const QStringList& lines);

// Cell `column` of a row, empty when the row is shorter.
inline QString cell(const QStringList& row, int column)
{
    return column < row.size() ? row.at(column) : QString();
}

} // namespace GridText
