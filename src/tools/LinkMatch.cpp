#include "tools/LinkMatch.h"

#include <cstring>
#include <string_view>

namespace {

inline char foldAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Position of needle in hay at or after from, or -1.
qsizetype findBytes(QByteArrayView hay, QByteArrayView needle, qsizetype from)
{
    if (from > hay.size() || needle.size() > hay.size() - from)
        return -1;
#if defined(__GLIBC__)
    const void* hit = memmem(hay.data() + from, static_cast<size_t>(hay.size() - from), needle.data(),
                             static_cast<size_t>(needle.size()));
    return hit ? static_cast<const char*>(hit) - hay.data() : -1;
#else
    const std::string_view h(hay.data(), static_cast<size_t>(hay.size()));
    const size_t at = h.find(std::string_view(needle.data(), static_cast<size_t>(needle.size())),
                             static_cast<size_t>(from));
    return at == std::string_view::npos ? -1 : static_cast<qsizetype>(at);
#endif
}

inline bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

LinkMatcher::LinkMatcher(const QString& query, bool wordParsing)
{
    QByteArray folded;
    foldInto(query.toUtf8(), folded);
    if (!wordParsing) {
        m_never = folded.isEmpty();
        m_needles.append(folded);
        return;
    }
    qsizetype begin = 0;
    qsizetype end = folded.size();
    while (begin < end && static_cast<unsigned char>(folded.at(begin)) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(folded.at(end - 1)) <= 32)
        --end;
    if (begin == end) {
        m_never = true;
        return;
    }
    m_needles = folded.mid(begin, end - begin).split(' ');
    for (const QByteArray& word : std::as_const(m_needles)) {
        if (word.isEmpty())
            m_never = true;
    }
}

void LinkMatcher::foldInto(QByteArrayView text, QByteArray& out)
{
    out.resize(text.size());
    const char* src = text.data();
    char* dst = out.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Eight bytes at a time: a byte is a capital when it is below 0x80, at least 'A' and at most 'Z';
    // adding to the low seven bits of each byte cannot carry into the next one.
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr quint64 kHigh = 0x8080808080808080ULL;
    constexpr quint64 kAboveZ = 0x2525252525252525ULL; // 0x7F - 'Z'
    constexpr quint64 kFromA = 0x3F3F3F3F3F3F3F3FULL;  // 0x80 - 'A'
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, src + i, 8);
        const quint64 low = x & kLow7;
        const quint64 capital = ~x & ((low + kFromA) ^ (low + kAboveZ)) & kHigh;
        x |= capital >> 2;
        std::memcpy(dst + i, &x, 8);
    }
    for (; i < n; ++i)
        dst[i] = foldAZ(src[i]);
}

bool LinkMatcher::containsAll(QByteArrayView foldedLine, qsizetype skipFirst) const
{
    for (qsizetype i = skipFirst; i < m_needles.size(); ++i) {
        if (findBytes(foldedLine, m_needles.at(i), 0) < 0)
            return false;
    }
    return true;
}

bool LinkMatcher::matches(QByteArrayView line) const
{
    if (m_never)
        return false;
    QByteArray folded;
    foldInto(line, folded);
    return containsAll(folded, 0);
}

void LinkMatcher::forEachMatch(QByteArrayView text, QByteArray& folded,
                               const std::function<void(qsizetype, qsizetype)>& onLine) const
{
    if (m_never || text.isEmpty())
        return;
    // A line never holds a line break, so a needle with one finds nothing.
    for (const QByteArray& needle : m_needles) {
        if (needle.contains('\r') || needle.contains('\n'))
            return;
    }
    foldInto(text, folded);
    const QByteArrayView hay(folded);
    const char* data = folded.constData();
    const qsizetype n = hay.size();
    const QByteArrayView first(m_needles.first());
    qsizetype pos = 0;
    // The next LF at or after some point, kept between hits so that a file without LF is not
    // searched to its end for every hit.
    qsizetype nextLf = -1;
    // Every matching line holds the first needle: find it, then test its line once.
    while (pos < n) {
        const qsizetype hit = findBytes(hay, first, pos);
        if (hit < 0)
            break;
        qsizetype start = hit;
        while (start > pos && !isLineBreak(data[start - 1]))
            --start;
        const qsizetype after = hit + first.size();
        if (nextLf != n && nextLf < after) {
            const void* lf = std::memchr(data + after, '\n', static_cast<size_t>(n - after));
            nextLf = lf ? static_cast<const char*>(lf) - data : n;
        }
        const void* cr = std::memchr(data + after, '\r', static_cast<size_t>(nextLf - after));
        const qsizetype end = cr ? static_cast<const char*>(cr) - data : nextLf;
        if (m_needles.size() == 1 || containsAll(hay.sliced(start, end - start), 1))
            onLine(start, end);
        pos = end + 1;
    }
}

bool SubstringMatch(const QString& query, const QString& text)
{
    return LinkMatcher(query, false).matches(text.toUtf8());
}

bool WordMatch(const QString& query, const QString& text)
{
    return LinkMatcher(query, true).matches(text.toUtf8());
}
