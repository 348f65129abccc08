/*
 * Converts between a memo and lines. memoText reads the document's raw text and turns its
 * paragraph and line separators into LF, memoLines splits that text, and setMemoLines writes lines
 * back, each ended by LF.
 */
#include "platform/MemoLines.h"

#include "platform/TextFile.h"

#include <QPlainTextEdit>
#include <QTextDocument>

QString memoText(const QPlainTextEdit* memo)
{
    // Raw text rather than the plain text, so non-breaking spaces stay as they are.
    QString text = memo->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

QStringList memoLines(const QPlainTextEdit* memo)
{
    return TextFile::splitLines(memoText(memo));
}

void setMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    memo->setPlainText(text);
}
