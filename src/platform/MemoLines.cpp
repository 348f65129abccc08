#include "platform/MemoLines.h"

#include "platform/TextFile.h"

#include <QPlainTextEdit>

QStringList memoLines(const QPlainTextEdit* memo)
{
    return TextFile::splitLines(memo->toPlainText());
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
