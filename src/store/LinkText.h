#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <memory>
#include <vector>

// The lines of a link file's bytes, as the read rules give them (the whole file UTF-8, else the whole file
// Windows-1252; CR LF, CR and LF end a line; a final break adds no empty line), kept as one UTF-8 buffer and
// where each line starts and ends in it: a category of a million links costs one buffer, not a million
// strings.

struct LinkRow
{
    qsizetype start;
    qsizetype end;
};

// Rows left unset when the list grows: a split fills them on several threads, and zeroing them first would
// touch every page of a big list once more on one thread.
template <typename T> struct UninitAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <typename U> UninitAllocator(const UninitAllocator<U>&) {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using LinkRows = std::vector<LinkRow, UninitAllocator<LinkRow>>;

struct LinkText
{
    QByteArray text;
    LinkRows rows;
    // The bytes were 8-bit text made UTF-8: the lines are those of the bytes, one for one, in their order.
    bool converted = false;
};

// What a read learnt of a file's bytes while it read them: where each part it read starts (then where
// the text ends), the line breaks marked in each, and whether any byte is outside ASCII. A split that has
// it need not count again.
struct BreakCounts
{
    std::vector<qsizetype> from;
    std::vector<qsizetype> breaks;
    bool wide = false;

    // The breaks marked before `at`.
    qsizetype breaksBefore(const char* data, qsizetype at) const;
};

// The lines of the bytes. Big texts are split on several threads; `stop`, when set, ends the work early
// (the result is then incomplete). `counted`, when given, holds the breaks of the same bytes.
LinkText splitLinkText(QByteArray bytes, const std::atomic<bool>* stop = nullptr,
                       const BreakCounts* counted = nullptr);

// The line breaks marked in data[from, to) of a text that ends at textEnd: an LF marks one, and so does a
// CR that no LF follows (a CR LF is marked by its LF). Each break has one mark, so the counts of the spans
// of any cut of a text add up to the text's. `high` gets 0x80 when the span holds a byte outside ASCII.
qsizetype countBreaks(const char* data, qsizetype from, qsizetype to, qsizetype textEnd, unsigned char& high);

// The whole lines of the first piece of a text, data[0, end), in `buffer`, the buffer that piece lies in
// (the rest of the text is being read into it). Nothing (no rows) when the piece is not valid UTF-8: its
// text is then 8-bit, and its lines come made UTF-8 with the rest.
LinkText firstLinesOf(const char* data, qsizetype end, const QByteArray& buffer);

// From this size a text is read and split on several threads.
qsizetype parallelTextBytes();
int partsForText(qsizetype bytes);

// For tests: how many times a split found that the counts made during a read did not fit the text, and
// counted again.
int linkTextRecounts();
void resetLinkTextRecounts();
