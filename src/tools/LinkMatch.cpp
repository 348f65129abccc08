#include "tools/LinkMatch.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline char foldAZ(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// Whether the bytes at `at` are the folded needle, A to Z in either case.
inline bool equalsFolded(const char* at, QByteArrayView needle)
{
    for (qsizetype i = 0; i < needle.size(); ++i) {
        if (foldAZ(at[i]) != needle[i])
            return false;
    }
    return true;
}

// The first place in data[from, to) where the folded needle (not empty) stands whole, or -1. The text is
// not folded first: sixteen places at a time are sifted on the needle's first and last bytes, a letter
// matching in either case, and only those that pass are compared.
qsizetype findFolded(const char* data, qsizetype from, qsizetype to, QByteArrayView needle)
{
    const qsizetype lastAt = needle.size() - 1;
    const qsizetype lastStart = to - needle.size();
    const char first = needle.front();
    qsizetype p = from;
#if defined(__SSE2__)
    const char last = needle.back();
    const auto caseBit = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? 0x20 : 0); };
    const __m128i firstByte = _mm_set1_epi8(first);
    const __m128i lastByte = _mm_set1_epi8(last);
    const __m128i firstCase = _mm_set1_epi8(caseBit(first));
    const __m128i lastCase = _mm_set1_epi8(caseBit(last));
    for (; p + 15 <= lastStart; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + lastAt));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstCase), firstByte),
                                           _mm_cmpeq_epi8(_mm_or_si128(b, lastCase), lastByte));
        for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
            const qsizetype at = p + std::countr_zero(mask);
            if (equalsFolded(data + at, needle))
                return at;
        }
    }
#endif
    for (; p <= lastStart; ++p) {
        if (foldAZ(data[p]) == first && equalsFolded(data + p, needle))
            return p;
    }
    return -1;
}

// The first CR or LF in data[from, to), or `to`.
qsizetype firstLineBreak(const char* data, qsizetype from, qsizetype to)
{
    qsizetype p = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; p + 16 <= to; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (breaks != 0)
            return p + std::countr_zero(breaks);
    }
#endif
    for (; p < to; ++p) {
        if (isLineBreak(data[p]))
            return p;
    }
    return to;
}

QByteArray folded(const QByteArray& text)
{
    QByteArray out = text;
    for (char& c : out)
        c = foldAZ(c);
    return out;
}

} // namespace

LinkMatcher::LinkMatcher(const QString& query, bool wordParsing)
{
    const QByteArray foldedQuery = folded(query.toUtf8());
    if (!wordParsing) {
        m_never = foldedQuery.isEmpty();
        m_needles.append(foldedQuery);
        return;
    }
    qsizetype begin = 0;
    qsizetype end = foldedQuery.size();
    while (begin < end && static_cast<unsigned char>(foldedQuery.at(begin)) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(foldedQuery.at(end - 1)) <= 32)
        --end;
    if (begin == end) {
        m_never = true;
        return;
    }
    m_needles = foldedQuery.mid(begin, end - begin).split(' ');
    for (const QByteArray& word : std::as_const(m_needles)) {
        if (word.isEmpty())
            m_never = true;
    }
}

bool LinkMatcher::containsAll(const char* data, qsizetype start, qsizetype end, qsizetype skipFirst) const
{
    for (qsizetype i = skipFirst; i < m_needles.size(); ++i) {
        if (findFolded(data, start, end, m_needles.at(i)) < 0)
            return false;
    }
    return true;
}

bool LinkMatcher::matches(QByteArrayView line) const
{
    return !m_never && containsAll(line.data(), 0, line.size(), 0);
}

void LinkMatcher::forEachMatch(QByteArrayView text,
                               const std::function<void(qsizetype, qsizetype)>& onLine) const
{
    if (m_never || text.isEmpty())
        return;
    // A line never holds a line break, so a needle with one finds nothing.
    for (const QByteArray& needle : m_needles) {
        if (needle.contains('\r') || needle.contains('\n'))
            return;
    }
    const char* data = text.data();
    const qsizetype n = text.size();
    const QByteArrayView first(m_needles.first());
    qsizetype pos = 0;
    // Every matching line holds the first needle: find it, then test its line once.
    while (pos < n) {
        const qsizetype hit = findFolded(data, pos, n, first);
        if (hit < 0)
            break;
        // Most often the hit is on the line that starts at pos; else its line starts near it.
        qsizetype start = pos;
        if (firstLineBreak(data, pos, hit) < hit) {
            start = hit;
            while (!isLineBreak(data[start - 1]))
                --start;
        }
        const qsizetype end = firstLineBreak(data, hit + first.size(), n);
        if (m_needles.size() == 1 || containsAll(data, start, end, 1))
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
