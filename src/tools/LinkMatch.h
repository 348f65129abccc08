#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// The search's two tests. Only the letters A to Z fold to lower case: every other character, accented
// capitals included, must match exactly. The whole line is searched, the "=" between name and URL too.

// True when the query occurs in the text (an empty query occurs nowhere).
bool SubstringMatch(const QString& query, const QString& text);

// True when every blank-separated word of the query occurs in the text, in any order. The query is
// trimmed of characters up to code 32 first; two blanks in a row leave an empty word, which occurs
// nowhere, and a query without words matches nothing.
bool WordMatch(const QString& query, const QString& text);

// One query prepared for many lines. Works on UTF-8 bytes: folding A to Z byte by byte is the same as
// folding them character by character, and a valid UTF-8 needle can only be found at a character
// boundary, so the results equal those of the functions above. The text is never copied to be folded.
class LinkMatcher final
{
public:
    LinkMatcher(const QString& query, bool wordParsing);

    // False when no line can match (empty query, no words, an empty word).
    bool canMatch() const { return !m_never; }

    // True when the line (UTF-8, any case) matches.
    bool matches(QByteArrayView line) const;

    // Calls onLine(start, end) for every matching line of a whole file's text (UTF-8; lines end at CR,
    // LF or CR LF), in file order.
    void forEachMatch(QByteArrayView text,
                      const std::function<void(qsizetype start, qsizetype end)>& onLine) const;

private:
    // Whether data[start, end) holds every needle from the skipFirst-th on.
    bool containsAll(const char* data, qsizetype start, qsizetype end, qsizetype skipFirst) const;

    QList<QByteArray> m_needles;
    bool m_never = false;
};
