#include "platform/IniFile.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <optional>
#include <vector>

namespace {

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// One line of the file: where its text and its line break are.
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;      // end of the text
    qsizetype breakEnd = 0; // end of the line break (end when the file ends without one)
};

std::vector<Line> linesOf(const QByteArray& bytes)
{
    std::vector<Line> lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        Line line{start, start, start};
        while (line.end < n && !isBreak(bytes.at(line.end)))
            ++line.end;
        line.breakEnd = line.end;
        if (line.breakEnd < n) {
            // CR LF is one break; any other break character ends the line alone.
            if (bytes.at(line.breakEnd) == '\r' && line.breakEnd + 1 < n &&
                bytes.at(line.breakEnd + 1) == '\n')
                line.breakEnd += 2;
            else
                ++line.breakEnd;
        }
        lines.push_back(line);
        start = line.breakEnd;
    }
    return lines;
}

struct Parsed
{
    enum class Kind
    {
        Other,
        Section,
        Entry
    };
    Kind kind = Kind::Other;
    QString name;         // section or key
    QString value;        // of an entry
    qsizetype equals = 0; // byte offset of "=" in an entry line
};

// `encoding` is the whole file's: a line of an 8-bit file can look like UTF-8 by chance.
Parsed parse(const QByteArray& bytes, const Line& line, TextFile::Encoding encoding)
{
    const QByteArray raw = bytes.sliced(line.start, line.end - line.start);
    const QString text = TextFile::decode(raw, encoding);
    const QString trimmed = text.trimmed();
    Parsed parsed;
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
        return parsed;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close > 0) {
            parsed.kind = Parsed::Kind::Section;
            parsed.name = trimmed.mid(1, close - 1).trimmed();
        }
        return parsed;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return parsed;
    parsed.name = text.left(eq).trimmed();
    if (parsed.name.isEmpty())
        return parsed;
    parsed.kind = Parsed::Kind::Entry;
    parsed.value = text.mid(eq + 1).trimmed();
    // "=" is ASCII in both encodings, so the first one in the bytes is the one in the text.
    parsed.equals = line.start + raw.indexOf('=');
    return parsed;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) || text.contains(QChar(0));
}

// Walks the entries of one section (every section of that name, as a profile reader does).
template <typename Visit> void forEachEntry(const QByteArray& bytes, const QString& section, Visit visit)
{
    bool inSection = section.isEmpty();
    const TextFile::Encoding encoding = TextFile::encodingOf(bytes);
    for (const Line& line : linesOf(bytes)) {
        const Parsed parsed = parse(bytes, line, encoding);
        if (parsed.kind == Parsed::Kind::Section)
            inSection = sameName(parsed.name, section);
        else if (inSection && parsed.kind == Parsed::Kind::Entry && !visit(line, parsed))
            return;
    }
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    // A file that cannot be read (or is no file at all) reads as empty, as a missing one does.
    int error = 0;
    if (TextFile::readFile(path, m_bytes, error) != TextFile::ReadStatus::Read)
        m_bytes.clear();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    std::optional<QString> found;
    forEachEntry(m_bytes, section, [&](const Line&, const Parsed& entry) {
        if (sameName(entry.name, key))
            found = entry.value;
        return !found;
    });
    return found ? *found : defaultValue;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList result;
    forEachEntry(m_bytes, section, [&](const Line&, const Parsed& entry) {
        if (!result.contains(entry.name, Qt::CaseInsensitive))
            result.append(entry.name);
        return true;
    });
    return result;
}

namespace {

// The bytes with the key set to the value, the new text in `encoding`; nothing when a text has no bytes in
// it. Every other byte stays as it stands.
std::optional<QByteArray> withValue(const QByteArray& bytes, TextFile::Encoding encoding,
                                    const QString& section, const QString& key, const QString& value)
{
    const bool eightBit = encoding == TextFile::Encoding::Windows1252;
    bool encodable = true;
    const auto encode = [eightBit, &encodable](const QString& text) {
        if (!eightBit)
            return TextFile::toBytes(text);
        std::optional<QByteArray> encoded = TextFile::toWindows1252(text);
        encodable = encodable && encoded.has_value();
        return encoded.value_or(QByteArray());
    };
    const std::vector<Line> lines = linesOf(bytes);
    const qsizetype firstBreak = lines.empty() ? -1 : lines.front().end;
    const QByteArray lineBreak = firstBreak >= 0 && firstBreak < bytes.size() && bytes.at(firstBreak) == '\n'
                                     ? QByteArray("\n")
                                     : QByteArray("\r\n");

    QByteArray out = bytes;
    // The key is changed where readString finds it: its first entry in any section of that name. A new
    // key goes after the last line of the first such section.
    std::optional<Line> keyLine;
    qsizetype keyEquals = 0;
    std::optional<Line> lastOfSection;
    bool inSection = false;
    bool firstSectionDone = false;
    for (const Line& line : lines) {
        const Parsed parsed = parse(bytes, line, encoding);
        if (parsed.kind == Parsed::Kind::Section) {
            if (inSection)
                firstSectionDone = true;
            inSection = sameName(parsed.name, section);
            if (inSection && !firstSectionDone)
                lastOfSection = line;
        } else if (inSection && parsed.kind == Parsed::Kind::Entry) {
            if (!firstSectionDone)
                lastOfSection = line;
            if (sameName(parsed.name, key)) {
                keyLine = line;
                keyEquals = parsed.equals;
                break;
            }
        }
    }
    if (keyLine) {
        out.replace(keyEquals + 1, keyLine->end - keyEquals - 1, encode(value));
    } else {
        const QByteArray entry = encode(key) + '=' + encode(value) + lineBreak;
        if (lastOfSection) {
            QByteArray insert = entry;
            if (lastOfSection->breakEnd == lastOfSection->end)
                insert.prepend(lineBreak);
            out.insert(lastOfSection->breakEnd, insert);
        } else {
            if (!out.isEmpty() && !isBreak(out.back()))
                out.append(lineBreak);
            out.append('[' + encode(section) + ']' + lineBreak + entry);
        }
    }
    if (!encodable)
        return std::nullopt;
    return out;
}

// The 8-bit file in UTF-8: every line reads as it read before, its line break as it was.
QByteArray inUtf8(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const Line& line : linesOf(bytes)) {
        out.append(
            TextFile::toBytes(TextFile::fromWindows1252(bytes.sliced(line.start, line.end - line.start))));
        out.append(bytes.sliced(line.end, line.breakEnd - line.end));
    }
    return out;
}

} // namespace

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value) || key.trimmed().isEmpty())
        throw AppError::cannotWriteSettings(m_path);

    // A write changes how no other line reads, and the value reads back as written. An 8-bit file keeps
    // its encoding while it can hold the new text and still reads as 8-bit text afterwards (rewriting the
    // only bytes that were not UTF-8 would turn it into UTF-8 for the next reader); else the whole file is
    // written in UTF-8.
    std::optional<QByteArray> out;
    if (TextFile::encodingOf(m_bytes) == TextFile::Encoding::Windows1252) {
        out = withValue(m_bytes, TextFile::Encoding::Windows1252, section, key, value);
        if (out && TextFile::encodingOf(*out) != TextFile::Encoding::Windows1252 && !TextFile::isAscii(*out))
            out.reset();
        if (!out)
            out = withValue(inUtf8(m_bytes), TextFile::Encoding::Utf8, section, key, value);
    } else {
        out = withValue(m_bytes, TextFile::Encoding::Utf8, section, key, value);
    }
    try {
        TextFile::writeBytes(m_path, *out);
    } catch (const AppError&) {
        throw AppError::cannotWriteSettings(m_path);
    }
    m_bytes = std::move(*out);
}
