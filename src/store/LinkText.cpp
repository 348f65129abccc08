#include "store/LinkText.h"

#include "platform/MemoryHints.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// From this size a text is read and split on several threads. On a virtual machine the first touch of
// fresh memory is the dearest part of a read, most of all when the host has taken the memory back: then
// four threads measured three times as fast as one, and no slower when it has not.
constexpr qsizetype kParallelBytes = qsizetype{8} << 20;
constexpr int kMostTextParts = 4;

// Long passes over a text look at the stop flag this often, so that a category the user has left stops
// being worked on at once.
constexpr qsizetype kStepBytes = qsizetype{4} << 20;

std::atomic<int> g_recounts{0};

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Walks data[begin, end) sixteen bytes at a time while a byte after the block can be read: onBlock(i, mask)
// gets, for the block at i, a bit for every byte that ends a line break (an LF, a CR LF's too, or a CR that
// no LF follows). Returns where the whole blocks stop; `high` gets 0x80 when they hold a byte outside ASCII.
template <typename F>
qsizetype forEachBreakBlock(const char* data, qsizetype begin, qsizetype end, unsigned char& high, F onBlock)
{
    qsizetype i = begin;
    high = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i any = _mm_setzero_si128();
    for (; i + 17 <= end; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        any = _mm_or_si128(any, block);
        const __m128i ends =
            _mm_or_si128(_mm_cmpeq_epi8(block, lf),
                         _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(block, cr)));
        onBlock(i, static_cast<unsigned>(_mm_movemask_epi8(ends)));
    }
    high = static_cast<unsigned char>(_mm_movemask_epi8(any) != 0 ? 0x80 : 0);
#else
    (void)data;
    (void)end;
    (void)onBlock;
#endif
    return i;
}

// Calls lineEnd(at, breakLength) for every line break of data[begin, end): an LF, a CR LF (at its CR,
// length 2) or a lone CR. The span holds whole breaks (it ends at the end of the text or after an LF).
template <typename F> void forEachBreak(const char* data, qsizetype begin, qsizetype end, F lineEnd)
{
    const auto at = [data](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    unsigned char high = 0;
    qsizetype i = forEachBreakBlock(data, begin, end, high, [&](qsizetype block, unsigned mask) {
        while (mask) {
            const qsizetype pos = block + __builtin_ctz(mask);
            mask &= mask - 1;
            if (at(pos) == '\n' && pos > begin && at(pos - 1) == '\r')
                lineEnd(pos - 1, 2);
            else
                lineEnd(pos, 1);
        }
    });
    for (; i < end; ++i) {
        const unsigned char c = at(i);
        if (c == '\n')
            lineEnd(i > begin && at(i - 1) == '\r' ? i - 1 : i, i > begin && at(i - 1) == '\r' ? 2 : 1);
        else if (c == '\r' && (i + 1 == end || at(i + 1) != '\n'))
            lineEnd(i, 1);
    }
}

// A last line of data[begin, end) without a break of its own.
bool endsInLine(const char* data, qsizetype begin, qsizetype end)
{
    return end > begin && data[end - 1] != '\n' && data[end - 1] != '\r';
}

// Where the next step of a pass over data[from, to) ends: after an LF a few megabytes on, or at `to`.
// Spans cut there hold whole breaks and whole characters.
qsizetype stepEnd(const char* data, qsizetype from, qsizetype to)
{
    const qsizetype at = from + kStepBytes;
    if (at >= to)
        return to;
    const void* lf = std::memchr(data + at, '\n', static_cast<size_t>(to - at));
    return lf ? static_cast<const char*>(lf) - data + 1 : to;
}

// The lines of data[from, to) (a span as forEachBreak takes it), counted in steps; -1 when stopped. `wide`
// is set when the span holds a byte outside ASCII.
qsizetype countLines(const char* data, qsizetype from, qsizetype to, bool& wide,
                     const std::atomic<bool>* stop)
{
    unsigned char high = 0;
    qsizetype breaks = 0;
    for (qsizetype at = from; at < to;) {
        if (stopped(stop))
            return -1;
        const qsizetype end = std::min(at + kStepBytes, to);
        unsigned char stepHigh = 0;
        breaks += countBreaks(data, at, end, to, stepHigh);
        high |= stepHigh;
        at = end;
    }
    wide = (high & 0x80) != 0;
    return breaks + (endsInLine(data, from, to) ? 1 : 0);
}

// Writes the rows of data[from, to) (a span as forEachBreak takes it) into [out, end), in steps; false when
// they are not as many (nothing is written past end) or when stopped.
bool fillRows(const char* data, qsizetype from, qsizetype to, LinkRow* out, LinkRow* end,
              const std::atomic<bool>* stop)
{
    bool fits = true;
    qsizetype lineStart = from;
    const auto put = [&](qsizetype lineEnd) {
        if (out == end)
            fits = false;
        else
            *out++ = {lineStart, lineEnd};
    };
    for (qsizetype at = from; at < to;) {
        if (stopped(stop))
            return false;
        const qsizetype stepTo = stepEnd(data, at, to);
        forEachBreak(data, at, stepTo, [&](qsizetype breakAt, int length) {
            put(breakAt);
            lineStart = breakAt + length;
        });
        at = stepTo;
    }
    if (lineStart < to)
        put(to);
    return fits && out == end;
}

// Whether data[from, to) (a span that starts after an LF) is valid UTF-8, looked at in steps; an LF never
// lies inside a character, so spans cut after one are valid exactly when the whole is.
bool validUtf8(const char* data, qsizetype from, qsizetype to, const std::atomic<bool>* stop)
{
    for (qsizetype at = from; at < to;) {
        if (stopped(stop))
            return false;
        const qsizetype stepTo = stepEnd(data, at, to);
        if (!QByteArrayView(data + at, stepTo - at).isValidUtf8())
            return false;
        at = stepTo;
    }
    return true;
}

// The text split at line breaks into parts that start after an LF, so that each part holds whole lines
// and whole characters.
std::vector<qsizetype> partStarts(const char* data, qsizetype begin, qsizetype n, int parts)
{
    std::vector<qsizetype> starts{begin};
    for (int part = 1; part < parts; ++part) {
        const qsizetype from = std::max(starts.back(), n / parts * part);
        const void* lf = from < n ? std::memchr(data + from, '\n', static_cast<size_t>(n - from)) : nullptr;
        starts.push_back(lf ? static_cast<const char*>(lf) - data + 1 : n);
    }
    starts.push_back(n);
    return starts;
}

// The UTF-8 bytes of each Windows-1252 byte, as a read decodes it: one to three bytes.
struct Utf8Of
{
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<unsigned char, 256> length{};
};

const Utf8Of& utf8OfWindows1252()
{
    static const Utf8Of table = [] {
        Utf8Of t;
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 =
                QString(TextFile::fromWindows1252(static_cast<unsigned char>(b))).toUtf8();
            t.length[static_cast<size_t>(b)] = static_cast<unsigned char>(utf8.size());
            std::copy(utf8.begin(), utf8.end(), t.bytes[static_cast<size_t>(b)].begin());
        }
        return t;
    }();
    return table;
}

// 8-bit text made UTF-8 straight from its bytes, on the parts' threads: its size first, then the bytes into
// one buffer made for them. Nothing when stopped.
QByteArray windows1252ToUtf8(const QByteArray& bytes, const std::vector<qsizetype>& starts,
                             const std::atomic<bool>* stop)
{
    const Utf8Of& table = utf8OfWindows1252();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int parts = static_cast<int>(starts.size()) - 1;
    std::vector<qsizetype> sizes(static_cast<size_t>(parts));
    Parallel::forParts(parts, [&](int part) {
        const auto index = static_cast<size_t>(part);
        qsizetype size = 0;
        for (qsizetype at = starts[index]; at < starts[index + 1] && !stopped(stop);) {
            const qsizetype end = std::min(at + kStepBytes, starts[index + 1]);
            for (; at < end; ++at)
                size += table.length[data[at]];
        }
        sizes[index] = size;
    });
    if (stopped(stop))
        return {};
    std::vector<qsizetype> outAt{0};
    for (const qsizetype size : sizes)
        outAt.push_back(outAt.back() + size);
    QByteArray out;
    out.reserve(outAt.back() + 1);
    adviseHugePages(out.data(), out.capacity());
    out.resize(outAt.back());
    char* const target = out.data();
    Parallel::forParts(parts, [&](int part) {
        const auto index = static_cast<size_t>(part);
        char* to = target + outAt[index];
        for (qsizetype at = starts[index]; at < starts[index + 1] && !stopped(stop);) {
            const qsizetype end = std::min(at + kStepBytes, starts[index + 1]);
            for (; at < end; ++at) {
                const unsigned char b = data[at];
                if (b < 0x80) {
                    *to++ = static_cast<char>(b);
                } else {
                    const auto& utf8 = table.bytes[b];
                    for (unsigned char i = 0; i < table.length[b]; ++i)
                        *to++ = utf8[i];
                }
            }
        }
    });
    if (stopped(stop))
        return {};
    return out;
}

} // namespace

qsizetype countBreaks(const char* data, qsizetype from, qsizetype to, qsizetype textEnd, unsigned char& high)
{
    const auto at = [data](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    qsizetype breaks = 0;
    unsigned char blocks = 0;
    // The blocks may look one byte past the span, for a CR at its end, while that byte is text.
    qsizetype i =
        forEachBreakBlock(data, from, to < textEnd ? to + 1 : to, blocks,
                          [&breaks](qsizetype, unsigned mask) { breaks += __builtin_popcount(mask); });
    high |= blocks;
    for (; i < to; ++i) {
        const unsigned char c = at(i);
        high |= c;
        if (c == '\n' || (c == '\r' && (i + 1 == textEnd || at(i + 1) != '\n')))
            ++breaks;
    }
    return breaks;
}

qsizetype BreakCounts::breaksBefore(const char* data, qsizetype at) const
{
    const auto part = static_cast<size_t>(std::upper_bound(from.begin(), from.end(), at) - from.begin() - 1);
    qsizetype before = 0;
    for (size_t p = 0; p < part && p < breaks.size(); ++p)
        before += breaks[p];
    unsigned char high = 0;
    return before + countBreaks(data, from[part], at, from.back(), high);
}

qsizetype parallelTextBytes()
{
    return kParallelBytes;
}

int partsForText(qsizetype bytes)
{
    // Four threads touch fresh memory three times as fast as one; more measured no faster.
    return std::min(Parallel::partsFor(bytes, kParallelBytes), kMostTextParts);
}

int linkTextRecounts()
{
    return g_recounts;
}

void resetLinkTextRecounts()
{
    g_recounts = 0;
}

LinkText splitLinkText(QByteArray bytes, const std::atomic<bool>* stop, const BreakCounts* counted)
{
    const int parts = partsForText(bytes.size());
    for (bool converted = false;;) {
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        // A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
        const qsizetype begin = !converted && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const std::vector<qsizetype> starts = partStarts(data, begin, n, parts);
        std::vector<qsizetype> counts(static_cast<size_t>(parts));
        bool ascii = true;
        if (counted && !converted) {
            qsizetype before = counted->breaksBefore(data, begin);
            for (size_t part = 0; part < counts.size(); ++part) {
                const qsizetype upTo = counted->breaksBefore(data, starts[part + 1]);
                counts[part] = upTo - before + (endsInLine(data, starts[part], starts[part + 1]) ? 1 : 0);
                before = upTo;
            }
            ascii = !counted->wide;
        } else {
            std::vector<char> wide(static_cast<size_t>(parts));
            Parallel::forParts(parts, [&](int part) {
                const auto index = static_cast<size_t>(part);
                bool partWide = false;
                counts[index] = countLines(data, starts[index], starts[index + 1], partWide, stop);
                wide[index] = partWide ? 1 : 0;
            });
            ascii = std::none_of(wide.begin(), wide.end(), [](char w) { return w != 0; });
        }
        if (stopped(stop))
            return {};
        if (!converted && !ascii) {
            std::vector<char> valid(static_cast<size_t>(parts));
            Parallel::forParts(parts, [&](int part) {
                const auto index = static_cast<size_t>(part);
                valid[index] = validUtf8(data, starts[index], starts[index + 1], stop) ? 1 : 0;
            });
            if (stopped(stop))
                return {};
            if (std::any_of(valid.begin(), valid.end(), [](char v) { return v == 0; })) {
                // Rare: a file an 8-bit program wrote. Its lines are made UTF-8 the way a read makes them
                // text, and are the same lines: only their bytes change. A file with the mark is UTF-8
                // whatever it holds, its damaged bytes shown as such.
                bytes = begin > 0 ? TextFile::toBytes(TextFile::decode(bytes))
                                  : windows1252ToUtf8(bytes, starts, stop);
                if (stopped(stop))
                    return {};
                converted = true;
                continue;
            }
        }
        qsizetype total = 0;
        std::vector<qsizetype> firstRow;
        for (const qsizetype count : counts) {
            firstRow.push_back(total);
            total += count;
        }
        LinkText result;
        result.converted = converted;
        result.rows.reserve(static_cast<size_t>(total));
        adviseHugePages(result.rows.data(), total * static_cast<qsizetype>(sizeof(LinkRow)));
        result.rows.resize(static_cast<size_t>(total));
        LinkRow* const rows = result.rows.data();
        std::vector<char> filled(static_cast<size_t>(parts));
        Parallel::forParts(parts, [&](int part) {
            const auto index = static_cast<size_t>(part);
            filled[index] = fillRows(data, starts[index], starts[index + 1], rows + firstRow[index],
                                     rows + firstRow[index] + counts[index], stop)
                                ? 1
                                : 0;
        });
        if (stopped(stop))
            return {};
        if (counted && std::any_of(filled.begin(), filled.end(), [](char f) { return f == 0; })) {
            // The counts made on the way do not fit the text: it is counted again.
            ++g_recounts;
            counted = nullptr;
            continue;
        }
        result.text = std::move(bytes);
        return result;
    }
}

LinkText firstLinesOf(const char* data, qsizetype end, const QByteArray& buffer)
{
    const qsizetype begin = QByteArrayView(data, end).startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Up to the last break whose kind the piece tells: a CR at its very end may be the first half of a CR LF.
    qsizetype to = end - 1;
    while (to > begin && data[to - 1] != '\n' && !(data[to - 1] == '\r' && data[to] != '\n'))
        --to;
    if (to <= begin || !QByteArrayView(data + begin, to - begin).isValidUtf8())
        return {};
    LinkText first;
    first.text = buffer;
    bool wide = false;
    first.rows.resize(static_cast<size_t>(countLines(data, begin, to, wide, nullptr)));
    fillRows(data, begin, to, first.rows.data(), first.rows.data() + first.rows.size(), nullptr);
    return first;
}
