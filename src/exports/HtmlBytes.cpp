/*
 * Builds HTML as UTF-8 bytes in one growing buffer. reserveMore grows it at least twofold and
 * advises huge pages for the new block. Both append paths reserve the worst case of six bytes per
 * input unit, write straight into the resized buffer and cut it back to what was written. Text is
 * either escaped for &, <, > and " or written as it is, and UTF-16 units at or above 0x80 are
 * converted to UTF-8 a run at a time.
 */
#include "exports/HtmlBytes.h"

#include "platform/MemoryHints.h"

#include <algorithm>

namespace {

bool needsEscape(char16_t c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

} // namespace

void HtmlBytes::reserveMore(qsizetype bytes)
{
    const qsizetype needed = m_bytes.size() + bytes;
    if (needed <= m_bytes.capacity())
        return;
    // The new block is advised before anything touches it, the bytes so far copied in after.
    QByteArray grown;
    // Doubling spares many small appends a copy each: a buffer with 1000 bytes of capacity asked
    // for 10 more grows to 2000.
    grown.reserve(std::max(needed, m_bytes.capacity() * 2));
    adviseHugePages(grown.data(), grown.capacity());
    grown.append(m_bytes.constData(), m_bytes.size());
    m_bytes = std::move(grown);
}

void HtmlBytes::appendEscaped(QStringView text)
{
    append(text, true);
}

void HtmlBytes::appendEscaped(QByteArrayView utf8)
{
    const qsizetype start = m_bytes.size();
    reserveMore(utf8.size() * 6);
    // Worst case six bytes per input byte ("&quot;"): 10 bytes reserve 60, of which "a<b" uses 6
    // (a, &lt;, b); truncate drops the rest.
    m_bytes.resize(start + utf8.size() * 6);
    char* const begin = m_bytes.data();
    char* out = begin + start;
    // UTF-8 bytes of non-ASCII characters never equal these four ASCII marks, so multibyte
    // sequences pass through unchanged.
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out = std::copy_n("&amp;", 5, out);
            break;
        case '<':
            out = std::copy_n("&lt;", 4, out);
            break;
        case '>':
            out = std::copy_n("&gt;", 4, out);
            break;
        case '"':
            out = std::copy_n("&quot;", 6, out);
            break;
        default:
            *out++ = c;
        }
    }
    m_bytes.truncate(out - begin);
}

void HtmlBytes::appendText(QStringView text)
{
    append(text, false);
}

void HtmlBytes::append(QStringView text, bool escape)
{
    // "&quot;" is the longest form one UTF-16 unit can take.
    const qsizetype start = m_bytes.size();
    reserveMore(text.size() * 6);
    m_bytes.resize(start + text.size() * 6);
    char* const begin = m_bytes.data();
    char* out = begin + start;
    const auto put = [&out](QLatin1StringView entity) { out = std::copy(entity.begin(), entity.end(), out); };
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t c = *p;
        // A run is converted as a whole, so a surrogate pair stays one 4-byte sequence; at most 3
        // bytes per unit, it fits the 6 reserved.
        if (c >= 0x80) {
            // A run of other characters, in UTF-8 as every other text of the program is written.
            const char16_t* run = p;
            while (p < end && *p >= 0x80)
                ++p;
            const QByteArray bytes = QStringView(run, p).toUtf8();
            out = std::copy(bytes.begin(), bytes.end(), out);
            continue;
        }
        ++p;
        if (escape && needsEscape(c)) {
            switch (c) {
            case u'&':
                put(QLatin1StringView("&amp;"));
                break;
            case u'<':
                put(QLatin1StringView("&lt;"));
                break;
            case u'>':
                put(QLatin1StringView("&gt;"));
                break;
            default:
                put(QLatin1StringView("&quot;"));
            }
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    m_bytes.truncate(out - begin);
}
