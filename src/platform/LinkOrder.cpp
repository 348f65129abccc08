#include "platform/LinkOrder.h"

#include "platform/Parallel.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

UCollator* openCollator()
{
    QLocale locale;
    // The C locale has no collation of its own; fall back to a neutral one rather than byte order.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open(locale.name().toLatin1().constData(), &status);
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator = ucol_open("", &status);
    }
    // Secondary strength: accents count, letter case does not. Punctuation keeps its weight.
    ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    return collator;
}

// A collator is not to be shared between threads; each thread that sorts opens its own.
UCollator* collator()
{
    struct Owned
    {
        UCollator* collator = openCollator();
        ~Owned() { ucol_close(collator); }
    };
    thread_local const Owned instance;
    return instance.collator;
}

// The marks the word sort passes over.
bool isMark(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('\'');
}

// What the collation is asked about: the text without its marks (the text itself when it has none).
struct Collated
{
    const UChar* data = nullptr;
    int32_t length = 0;
};

Collated collated(const QString& text, std::u16string& scratch)
{
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    if (std::none_of(text.cbegin(), text.cend(), isMark))
        return {units, static_cast<int32_t>(std::min<qsizetype>(n, INT32_MAX))};
    scratch.clear();
    for (qsizetype i = 0; i < n; ++i) {
        if (!isMark(text.at(i)))
            scratch.push_back(units[i]);
    }
    return {scratch.data(), static_cast<int32_t>(std::min<size_t>(scratch.size(), INT32_MAX))};
}

// Between texts the collation finds equal: the case-folded text, each mark weighing more than any
// character, so that a text sorts before the same text with marks and the order never depends on which
// came first. Written as UTF-8, whose bytes order as its characters; 0xFF never occurs in it. A lone
// surrogate is written as the three bytes of its value, so no two texts share a tie-break.
void appendTieBreak(QByteArray& out, const QString& text)
{
    const qsizetype n = text.size();
    const auto* units = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype start = out.size();
    out.resize(start + 3 * n);
    auto* at = reinterpret_cast<unsigned char*>(out.data() + start);
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            if (c == u'-' || c == u'\'')
                *at++ = 0xFF;
            else
                *at++ = static_cast<unsigned char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), units[++i]);
        // Folding may reach ASCII (the Kelvin sign folds to k).
        c = QChar::toCaseFolded(c);
        if (c < 0x80) {
            *at++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            *at++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *at++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *at++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *at++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *at++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *at++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        }
        *at++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    out.resize(at - reinterpret_cast<unsigned char*>(out.data()));
}

QByteArray tieBreak(const QString& text)
{
    QByteArray bytes;
    appendTieBreak(bytes, text);
    return bytes;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int compareBytes(const char* a, qsizetype aSize, const char* b, qsizetype bSize)
{
    const int c = std::memcmp(a, b, static_cast<size_t>(std::min(aSize, bSize)));
    if (c != 0)
        return sign(c);
    return (aSize > bSize) - (aSize < bSize);
}

// Appends the key of text to out: the collation's sort key (ending in its 0 byte, which no other byte of
// it is, so a shorter key decides before the tie-break is reached), then the tie-break.
void appendKey(QByteArray& out, const QString& text, std::u16string& scratch)
{
    const Collated c = collated(text, scratch);
    const qsizetype start = out.size();
    int32_t room = 16 + 3 * c.length;
    out.resize(start + room);
    int32_t needed =
        ucol_getSortKey(collator(), c.data, c.length, reinterpret_cast<uint8_t*>(out.data() + start), room);
    if (needed > room) {
        room = needed;
        out.resize(start + room);
        needed = ucol_getSortKey(collator(), c.data, c.length, reinterpret_cast<uint8_t*>(out.data() + start),
                                 room);
    }
    out.resize(start + needed);
    appendTieBreak(out, text);
}

} // namespace

namespace LinkOrder {

int compare(const QString& a, const QString& b)
{
    std::u16string aScratch;
    std::u16string bScratch;
    const Collated ca = collated(a, aScratch);
    const Collated cb = collated(b, bScratch);
    const UCollationResult collatedOrder = ucol_strcoll(collator(), ca.data, ca.length, cb.data, cb.length);
    if (collatedOrder != UCOL_EQUAL)
        return collatedOrder == UCOL_LESS ? -1 : 1;
    const QByteArray ta = tieBreak(a);
    const QByteArray tb = tieBreak(b);
    return compareBytes(ta.constData(), ta.size(), tb.constData(), tb.size());
}

bool sameText(const QString& a, const QString& b)
{
    return compare(a, b) == 0;
}

qsizetype indexOfSame(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (sameText(list.at(i), text))
            return i;
    }
    return -1;
}

qsizetype indexOfSameInSorted(const QStringList& sorted, const QString& text)
{
    const auto first = std::lower_bound(sorted.cbegin(), sorted.cend(), text,
                                        [](const QString& a, const QString& b) { return compare(a, b) < 0; });
    return first != sorted.cend() && sameText(*first, text) ? first - sorted.cbegin() : -1;
}

QByteArray sortKeyBytes(const QString& text)
{
    QByteArray key;
    std::u16string scratch;
    appendKey(key, text, scratch);
    return key;
}

int SortKey::compare(const SortKey& other) const
{
    return compareBytes(m_bytes.constData(), m_bytes.size(), other.m_bytes.constData(), other.m_bytes.size());
}

SortKey sortKey(const QString& text)
{
    return SortKey(text);
}

namespace {

// One entry's key inside the key block of its part of the list, and where the entry stood.
struct KeyRef
{
    const char* data;
    qsizetype size;
    qsizetype index;
};

bool keyLess(const KeyRef& a, const KeyRef& b)
{
    const int c = compareBytes(a.data, a.size, b.data, b.size);
    return c != 0 ? c < 0 : a.index < b.index;
}

// Keys one part of the list into one block of bytes (one allocation, not one per entry) and sorts the
// part by them; equal keys keep the order of the entries.
void keyAndSort(const QStringList& lines, qsizetype first, qsizetype last, QByteArray& block, KeyRef* refs)
{
    qsizetype units = 0;
    for (qsizetype i = first; i < last; ++i)
        units += lines.at(i).size();
    block.reserve(3 * units + 24 * (last - first));
    std::vector<qsizetype> ends;
    ends.reserve(static_cast<size_t>(last - first));
    std::u16string scratch;
    for (qsizetype i = first; i < last; ++i) {
        appendKey(block, lines.at(i), scratch);
        ends.push_back(block.size());
    }
    qsizetype start = 0;
    for (qsizetype i = first; i < last; ++i) {
        const qsizetype end = ends[static_cast<size_t>(i - first)];
        refs[i - first] = KeyRef{block.constData() + start, end - start, i};
        start = end;
    }
    std::sort(refs, refs + (last - first), keyLess);
}

// Below this many entries one thread sorts faster than starting others.
constexpr qsizetype kParallelFrom = 8192;

void sortByKeys(QStringList& lines)
{
    const qsizetype n = lines.size();
    const int parts = Parallel::partsFor(n, kParallelFrom);
    std::vector<QByteArray> blocks(static_cast<size_t>(parts));
    std::vector<KeyRef> refs(static_cast<size_t>(n));
    Parallel::forParts(parts, [&](int p) {
        const Parallel::Span part = Parallel::span(n, parts, p);
        keyAndSort(lines, part.first, part.last, blocks[static_cast<size_t>(p)], refs.data() + part.first);
    });
    // Sorted parts merged pairwise, the pairs of one round at once.
    std::vector<KeyRef> merged(static_cast<size_t>(n));
    for (qsizetype width = Parallel::span(n, parts, 0).size; width < n; width *= 2) {
        const qsizetype pairs = (n + 2 * width - 1) / (2 * width);
        Parallel::forParts(static_cast<int>(pairs), [&](int k) {
            const qsizetype first = 2 * width * k;
            const qsizetype middle = std::min(n, first + width);
            const qsizetype last = std::min(n, first + 2 * width);
            std::merge(refs.begin() + first, refs.begin() + middle, refs.begin() + middle,
                       refs.begin() + last, merged.begin() + first, keyLess);
        });
        refs.swap(merged);
    }
    QStringList sorted;
    sorted.reserve(n);
    for (const KeyRef& ref : refs)
        sorted.append(std::move(lines[ref.index]));
    lines = std::move(sorted);
}

// A tail this short goes into the sorted rest one entry at a time.
constexpr qsizetype kInsertTail = 64;

} // namespace

void sort(QStringList& lines)
{
    // Files the program wrote are sorted already, or sorted with a few lines appended: only the unsorted
    // tail is sorted, then merged in.
    const qsizetype n = lines.size();
    qsizetype sortedPrefix = 1;
    while (sortedPrefix < n && compare(lines[sortedPrefix - 1], lines[sortedPrefix]) <= 0)
        ++sortedPrefix;
    if (sortedPrefix >= n)
        return;
    if (n - sortedPrefix > kInsertTail) {
        sortByKeys(lines);
        return;
    }
    QStringList tail = lines.mid(sortedPrefix);
    sortByKeys(tail);
    lines.resize(sortedPrefix);
    for (QString& line : tail) {
        const auto at =
            std::upper_bound(lines.begin(), lines.end(), line,
                             [](const QString& a, const QString& b) { return compare(a, b) < 0; });
        lines.insert(at, std::move(line));
    }
}

} // namespace LinkOrder
