/*
 * Turns the bytes of a grid file into rows of cells, and writes lines back out as UTF-16 text.
 * parse chooses a decoder from a leading byte-order mark, strips the mark and hands the text to
 * parseText. parseText makes one pass over the text, tracking the current row, the current cell,
 * and whether a quoted cell is open.
 */
#include "support/GridText.h"

#include "platform/TextFile.h"

#include <QStringDecoder>

namespace GridText {

QList<QStringList> parse(const QByteArray& bytes)
{
    const auto starts = [&bytes](const char* mark, int n) { return bytes.startsWith(QByteArray(mark, n)); };
    // The mark is removed before decoding so it never reaches the first cell.
    if (starts("\xFF\xFE", 2))
        return parseText(QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2)));
    if (starts("\xFE\xFF", 2))
        return parseText(QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2)));
    if (starts("\xEF\xBB\xBF", 3))
        return parseText(QString::fromUtf8(bytes.mid(3)));
    return parseText(TextFile::decode(bytes));
}

QList<QStringList> parseText(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cellText;
    bool cellStarted = false; // a character of the cell has been met
    bool quoted = false;      // inside the double quotes of a quoted cell
    const auto endCell = [&] {
        row.append(cellText);
        cellText.clear();
        cellStarted = false;
        quoted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r')
            continue;
        if (c == u'\n') {
            endCell();
            rows.append(row);
            row.clear();
            continue;
        }
        // This test comes before the quoted branch, so "|" becomes a line break even inside
        // quotes.
        if (c == u'|') {
            cellText.append(u'\n');
            cellStarted = true;
            continue;
        }
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, two double quotes give one and the index skips the second. A lone
                // quote only closes the quoting and the cell goes on, so "ab"c yields abc.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    cellText.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cellText.append(c);
            }
            continue;
        }
        if (c == u'\t') {
            endCell();
            continue;
        }
        // A quote opens quoting only as a cell's first character; anywhere later it is plain text,
        // so a"b stays a"b.
        if (c == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
            continue;
        }
        cellText.append(c);
        cellStarted = true;
    }
    // A last line without LF still becomes a row. Text ending in LF adds no empty trailing row,
    // because that LF cleared both the row and cellStarted. Empty text gives no rows.
    if (cellStarted || !row.isEmpty()) {
        endCell();
        rows.append(row);
    }
    return rows;
}

QByteArray encodeUtf16Le(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QStringEncoder(QStringEncoder::Utf16LE)(text);
    return bytes;
}

} // namespace GridText
