#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// A page built as its UTF-8 bytes in one growing buffer: a page of a million lines is one allocation
// that doubles now and then, not a string per line.
// Text and attribute values are escaped as QString::toHtmlEscaped() escapes them: "&", "<", ">" and '"'
// become entities (an apostrophe stays, so attribute values stand in double quotes), and a name or address
// read from outside can neither break the markup nor add to it. Browsers decode the entities again, so
// what they show and import is the text as stored.
class HtmlBytes final
{
public:
    // Makes room for `bytes` more without a copy on the way.
    void reserveMore(qsizetype bytes);
    void append(QLatin1StringView text) { m_bytes.append(text.data(), text.size()); }
    // The text, escaped as toHtmlEscaped() escapes it.
    void appendEscaped(QStringView text);
    // The text as it is (it must be markup of our own).
    void appendText(QStringView text);
    // UTF-8 text, escaped the same way.
    void appendEscaped(QByteArrayView utf8);

    qsizetype size() const { return m_bytes.size(); }
    qsizetype capacity() const { return m_bytes.capacity(); }
    bool endsWith(char c) const { return m_bytes.endsWith(c); }
    const QByteArray& bytes() const { return m_bytes; }
    QByteArray take() { return std::move(m_bytes); }

private:
    void append(QStringView text, bool escape);

    QByteArray m_bytes;
};
