#include "store/LinkGridModel.h"

#include "platform/MemoryHints.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A UTF-16 character takes at most three UTF-8 bytes, so a prefix of this many bytes holds more than
// kShownChars characters even when it ends inside a character.
constexpr qsizetype kShownBytes = 3 * (kShownChars + 2);

// A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString shownBytes(QByteArrayView bytes)
{
    if (bytes.size() <= kShownBytes)
        return shownCell(fromUtf8(bytes));
    return fromUtf8(bytes.first(kShownBytes)).first(kShownChars) + QChar(0x2026);
}

// A file this big takes longer to read and split than a window may stop answering for (about 13,000
// links here); smaller ones open at once.
constexpr qsizetype kBackgroundBytes = qsizetype{1} << 20;
qsizetype g_backgroundFrom = kBackgroundBytes;
std::function<void()> g_afterFirstLines;

// A view told of a million rows at once takes a long while to lay them out on a fresh process: it is
// told of the first ones at once and of the rest in steps, each while the program waits for input. The
// window repaints between steps, so fewer, bigger ones end sooner; a step of this size still answers
// well within a tenth of a second.
constexpr int kFirstRows = 65536;
constexpr int kRowsPerStep = 262144;

// From this size a text is read and split on several threads. On a virtual machine the first touch of
// fresh memory is the dearest part of a read, most of all when the host has taken the memory back: then
// four threads measured three times as fast as one, and no slower when it has not.
constexpr qsizetype kParallelBytes = qsizetype{8} << 20;
int partsFor(qsizetype bytes)
{
    return bytes < kParallelBytes ? 1 : std::clamp(QThread::idealThreadCount(), 1, 4);
}

// A big file is read in pieces of a few megabytes, so that a stopped read ends soon and each piece's line
// breaks are counted while it is still in the cache. The first piece is small: its lines go to the grid
// while the rest is read.
constexpr qsizetype kReadPiece = qsizetype{4} << 20;
constexpr qsizetype kFirstPiece = qsizetype{256} << 10;
qsizetype g_readPiece = kReadPiece;
std::atomic<int> g_recounts{0};

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Runs work(part) for every part, each on a thread of its own (part 0 on this one).
template <typename F> void onParts(int parts, F work)
{
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(work, part);
    work(0);
    for (std::thread& helper : helpers)
        helper.join();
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
// Returns true when the span holds a byte outside ASCII.
template <typename F> bool forEachBreak(const char* data, qsizetype begin, qsizetype end, F lineEnd)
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
        high |= c;
        if (c == '\n')
            lineEnd(i > begin && at(i - 1) == '\r' ? i - 1 : i, i > begin && at(i - 1) == '\r' ? 2 : 1);
        else if (c == '\r' && (i + 1 == end || at(i + 1) != '\n'))
            lineEnd(i, 1);
    }
    return (high & 0x80) != 0;
}

// The line breaks marked in data[from, to) of a text that ends at textEnd, counted without visiting each:
// an LF marks one, and so does a CR that no LF follows (a CR LF is marked by its LF). Each break has one
// mark, so the counts of the spans of any cut of a text add up to the text's. `high` gets 0x80 when the
// span holds a byte outside ASCII.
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

// A last line of data[begin, end) without a break of its own.
bool endsInLine(const char* data, qsizetype begin, qsizetype end)
{
    return end > begin && data[end - 1] != '\n' && data[end - 1] != '\r';
}

// The lines of data[begin, end) (a span as forEachBreak takes it): the line count sizes the rows list
// before they are filled. `wide` is set when the span holds a byte outside ASCII.
qsizetype countLines(const char* data, qsizetype begin, qsizetype end, bool& wide)
{
    unsigned char high = 0;
    const qsizetype breaks = countBreaks(data, begin, end, end, high);
    wide = (high & 0x80) != 0;
    return breaks + (endsInLine(data, begin, end) ? 1 : 0);
}

// Writes the rows of data[from, to) (a span as forEachBreak takes it) into [out, end); false when they are
// not as many (nothing is written past end).
bool fillRows(const char* data, qsizetype from, qsizetype to, LinkGridModel::Row* out,
              LinkGridModel::Row* end)
{
    bool fits = true;
    qsizetype lineStart = from;
    const auto put = [&](qsizetype lineEnd) {
        if (out == end)
            fits = false;
        else
            *out++ = {lineStart, lineEnd};
    };
    forEachBreak(data, from, to, [&](qsizetype at, int length) {
        put(at);
        lineStart = at + length;
    });
    if (lineStart < to)
        put(to);
    return fits && out == end;
}

// What a read in parts learnt of the text on the way: the breaks marked in each part it read.
struct ReadCounts
{
    // Where each part starts, then where the text ends.
    std::vector<qsizetype> from;
    std::vector<qsizetype> breaks;
    bool wide = false;

    // The breaks marked before `at`.
    qsizetype breaksBefore(const char* data, qsizetype at) const
    {
        const auto part =
            static_cast<size_t>(std::upper_bound(from.begin(), from.end(), at) - from.begin() - 1);
        qsizetype before = 0;
        for (size_t p = 0; p < part && p < breaks.size(); ++p)
            before += breaks[p];
        unsigned char high = 0;
        return before + countBreaks(data, from[part], at, from.back(), high);
    }
};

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

} // namespace

QString shownCell(QStringView text)
{
    if (text.size() <= kShownChars)
        return text.toString();
    return text.first(kShownChars).toString() + QChar(0x2026);
}

LinkGridModel::LinkGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_moreRows.setSingleShot(true);
    m_moreRows.setInterval(0);
    connect(&m_moreRows, &QTimer::timeout, this, [this] {
        showRows(m_shown + kRowsPerStep);
        showRestLater();
    });
}

LinkGridModel::~LinkGridModel()
{
    dropLoad();
}

int LinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int LinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LinkGridModel::data(const QModelIndex& index, int role) const
{
    // A row still being filled shows nothing yet.
    if (!index.isValid() || index.row() >= m_shown || static_cast<size_t>(index.row()) >= m_rows.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QByteArrayView line = bytesOf(index.row());
    const qsizetype eq = line.indexOf('=');
    if (index.column() == 0)
        return eq < 0 ? QString() : shownBytes(line.first(eq));
    return shownBytes(eq < 0 ? line : line.sliced(eq + 1));
}

QVariant LinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("URL");
    return QAbstractTableModel::headerData(section, orientation, role);
}

QByteArrayView LinkGridModel::bytesOf(qsizetype row) const
{
    const Row& r = m_rows.at(static_cast<size_t>(row));
    return QByteArrayView(m_text.constData() + r.start, r.end - r.start);
}

QString LinkGridModel::line(qsizetype row) const
{
    settle();
    return fromUtf8(bytesOf(row));
}

qsizetype LinkGridModel::lineCount() const
{
    settle();
    return static_cast<qsizetype>(m_rows.size());
}

QStringList LinkGridModel::lines() const
{
    settle();
    QStringList out;
    out.reserve(m_rows.size());
    for (qsizetype row = 0; row < lineCount(); ++row)
        out.append(fromUtf8(bytesOf(row)));
    return out;
}

LinkGridModel::Row LinkGridModel::append(const QString& line)
{
    const qsizetype start = m_text.size();
    m_text.append(line.toUtf8());
    return {start, m_text.size()};
}

void LinkGridModel::setLines(const QStringList& lines)
{
    dropLoad();
    beginResetModel();
    m_text.clear();
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines)
        m_rows.push_back(append(line));
    m_shown = static_cast<int>(std::min<size_t>(m_rows.size(), kFirstRows));
    endResetModel();
    showRestLater();
}

void LinkGridModel::setText(QByteArray text, Rows rows)
{
    beginResetModel();
    m_text = std::move(text);
    m_rows = std::move(rows);
    m_shown = static_cast<int>(std::min<size_t>(m_rows.size(), kFirstRows));
    endResetModel();
    showRestLater();
}

void LinkGridModel::showRestLater()
{
    if (static_cast<size_t>(m_shown) < m_rows.size())
        m_moreRows.start();
}

void LinkGridModel::showRows(int count)
{
    count = std::min(count, static_cast<int>(m_rows.size()));
    if (count <= m_shown)
        return;
    beginInsertRows({}, m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

void LinkGridModel::showRowsTo(qsizetype row)
{
    showRows(static_cast<int>(std::min<qsizetype>(row + 1, std::numeric_limits<int>::max())));
}

void LinkGridModel::showAllRows()
{
    showRows(static_cast<int>(m_rows.size()));
}

void LinkGridModel::setFileBytes(QByteArray bytes)
{
    dropLoad();
    LinkText split = splitLinkText(std::move(bytes));
    setText(std::move(split.text), std::move(split.rows));
}

struct LinkGridModel::Load
{
    std::atomic<bool> stop{false};
    LinkText result;
    std::exception_ptr failure;
    std::thread worker;
};

qsizetype LinkGridModel::backgroundBytes()
{
    return g_backgroundFrom;
}

LinkGridModel::LoadHook::LoadHook(qsizetype from, std::function<void()> afterFirstLines, qsizetype piece)
{
    g_backgroundFrom = from;
    g_afterFirstLines = std::move(afterFirstLines);
    g_readPiece = piece > 0 ? piece : kReadPiece;
    g_recounts = 0;
}

int LinkGridModel::LoadHook::recounts()
{
    return g_recounts;
}

LinkGridModel::LoadHook::~LoadHook()
{
    g_backgroundFrom = kBackgroundBytes;
    g_afterFirstLines = {};
    g_readPiece = kReadPiece;
}

void LinkGridModel::open(const QString& path)
{
    dropLoad();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.size() < backgroundBytes()) {
        clear();
        if (!path.isEmpty() && info.exists()) {
            LinkText read = readLinkText(path);
            setText(std::move(read.text), std::move(read.rows));
        }
        emit opened();
        return;
    }
    // The grid is emptied now; the old lines are freed on the worker, which for a big category takes a
    // while too.
    beginResetModel();
    QByteArray oldText = std::exchange(m_text, QByteArray());
    Rows oldRows = std::exchange(m_rows, Rows());
    m_shown = 0;
    endResetModel();
    auto load = std::make_unique<Load>();
    Load* const raw = load.get();
    const quint64 generation = ++m_generation;
    raw->worker = std::thread([this, raw, path, generation, afterFirstLines = g_afterFirstLines,
                               oldText = std::move(oldText), oldRows = std::move(oldRows)]() mutable {
        oldText = QByteArray();
        Rows().swap(oldRows);
        // The first lines go to the grid while the rest is read, and the view is told of the other rows
        // while they are filled.
        LinkReadProgress progress;
        progress.firstLines = [this, generation, &afterFirstLines](LinkText first) {
            QMetaObject::invokeMethod(
                this, [this, generation, first] { showFirstLines(generation, first); }, Qt::QueuedConnection);
            if (afterFirstLines)
                afterFirstLines();
        };
        progress.lineCount = [this, generation](qsizetype count) {
            QMetaObject::invokeMethod(
                this, [this, generation, count] { showLineCount(generation, count); }, Qt::QueuedConnection);
        };
        try {
            raw->result = readLinkText(path, &raw->stop, progress);
        } catch (...) {
            raw->failure = std::current_exception();
        }
        // The model outlives its worker (it joins it), and an event for a deleted object is dropped.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (m_load && generation == m_generation)
                    emit loadReady();
            },
            Qt::QueuedConnection);
    });
    m_load = std::move(load);
}

void LinkGridModel::waitForLoad()
{
    if (!m_load)
        return;
    const std::unique_ptr<Load> load = std::move(m_load);
    load->worker.join();
    if (load->failure) {
        // The first lines may be on show.
        if (m_shown > 0)
            setText({}, {});
        std::rethrow_exception(load->failure);
    }
    LinkText& result = load->result;
    // The first lines on show stay as the view has them when the whole file is the text they came from: the
    // rest are told of as new rows, and a row the user has chosen meanwhile stays chosen.
    const bool keepFirst = m_shown > 0 && result.text.constData() == m_text.constData() &&
                           result.rows.size() >= static_cast<size_t>(m_shown);
    if (keepFirst) {
        const int filled = static_cast<int>(m_rows.size());
        m_text = std::move(result.text);
        m_rows = std::move(result.rows);
        if (m_shown > filled)
            emit dataChanged(index(filled, 0), index(m_shown - 1, 1));
        showRows(kFirstRows);
        showRestLater();
    } else {
        setText(std::move(result.text), std::move(result.rows));
    }
    emit opened();
}

void LinkGridModel::showFirstLines(quint64 generation, const LinkText& first)
{
    if (!m_load || generation != m_generation || m_shown > 0 || first.rows.empty())
        return;
    beginInsertRows({}, 0, static_cast<int>(first.rows.size()) - 1);
    m_text = first.text;
    m_rows = first.rows;
    m_shown = static_cast<int>(m_rows.size());
    endInsertRows();
}

void LinkGridModel::showLineCount(quint64 generation, qsizetype count)
{
    // Only after the first lines: the count is of the text they share.
    const int rows = static_cast<int>(std::min<qsizetype>(count, std::numeric_limits<int>::max()));
    if (!m_load || generation != m_generation || m_shown == 0 || rows <= m_shown)
        return;
    beginInsertRows({}, m_shown, rows - 1);
    m_shown = rows;
    endInsertRows();
}

void LinkGridModel::settle() const
{
    // Asking for the lines is asking for those of the file last opened.
    if (m_load)
        const_cast<LinkGridModel*>(this)->waitForLoad();
}

void LinkGridModel::dropLoad()
{
    if (!m_load)
        return;
    m_load->stop = true;
    m_load->worker.join();
    m_load.reset();
}

void LinkGridModel::appendLine(const QString& line)
{
    settle();
    showAllRows();
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(append(line));
    m_shown = static_cast<int>(m_rows.size());
    endInsertRows();
}

void LinkGridModel::removeLine(qsizetype row)
{
    settle();
    showAllRows();
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    // The bytes stay in the buffer until the next load; only the line's place goes.
    m_rows.erase(m_rows.begin() + row);
    m_shown = static_cast<int>(m_rows.size());
    endRemoveRows();
}

void LinkGridModel::replaceLine(qsizetype row, const QString& line)
{
    settle();
    showRowsTo(row);
    m_rows[static_cast<size_t>(row)] = append(line);
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), 1));
}

namespace {

// The lines of `bytes` as splitLinkText gives them; `read`, when set, holds the breaks counted while the
// bytes were read.
LinkText splitText(QByteArray bytes, const std::atomic<bool>* stop, const ReadCounts* read)
{
    const int parts = partsFor(bytes.size());
    for (bool converted = false;;) {
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        // A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
        const qsizetype begin = !converted && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const std::vector<qsizetype> starts = partStarts(data, begin, n, parts);
        std::vector<qsizetype> counts(static_cast<size_t>(parts));
        bool ascii = true;
        if (read && !converted) {
            qsizetype before = read->breaksBefore(data, begin);
            for (size_t part = 0; part < counts.size(); ++part) {
                const qsizetype upTo = read->breaksBefore(data, starts[part + 1]);
                counts[part] = upTo - before + (endsInLine(data, starts[part], starts[part + 1]) ? 1 : 0);
                before = upTo;
            }
            ascii = !read->wide;
        } else {
            std::vector<char> wide(static_cast<size_t>(parts));
            onParts(parts, [&](int part) {
                const qsizetype from = starts[static_cast<size_t>(part)];
                const qsizetype to = starts[static_cast<size_t>(part) + 1];
                bool partWide = false;
                counts[static_cast<size_t>(part)] = countLines(data, from, to, partWide);
                wide[static_cast<size_t>(part)] = partWide ? 1 : 0;
            });
            ascii = std::none_of(wide.begin(), wide.end(), [](char w) { return w != 0; });
        }
        if (stopped(stop))
            return {};
        if (!converted && !ascii && !QByteArrayView(bytes).isValidUtf8()) {
            // Rare: a file an 8-bit program wrote. Its lines are made UTF-8 the way a read makes them text.
            bytes = TextFile::toBytes(TextFile::decode(bytes));
            converted = true;
            continue;
        }
        qsizetype total = 0;
        std::vector<qsizetype> firstRow;
        for (const qsizetype count : counts) {
            firstRow.push_back(total);
            total += count;
        }
        LinkText result;
        result.rows.reserve(static_cast<size_t>(total));
        adviseHugePages(result.rows.data(), total * static_cast<qsizetype>(sizeof(LinkGridModel::Row)));
        result.rows.resize(static_cast<size_t>(total));
        LinkGridModel::Row* const rows = result.rows.data();
        std::vector<char> filled(static_cast<size_t>(parts));
        onParts(parts, [&](int part) {
            const auto index = static_cast<size_t>(part);
            filled[index] = fillRows(data, starts[index], starts[index + 1], rows + firstRow[index],
                                     rows + firstRow[index] + counts[index])
                                ? 1
                                : 0;
        });
        if (read && std::any_of(filled.begin(), filled.end(), [](char f) { return f == 0; })) {
            // The counts made on the way do not fit the text: it is counted again.
            ++g_recounts;
            read = nullptr;
            continue;
        }
        result.text = std::move(bytes);
        return result;
    }
}

} // namespace

LinkText splitLinkText(QByteArray bytes, const std::atomic<bool>* stop)
{
    return splitText(std::move(bytes), stop, nullptr);
}

namespace {

// Hands the whole lines of the first piece of a text, data[0, end), to firstLines, in the buffer `bytes`
// the rest is being read into. A piece that is not valid UTF-8 gives none: its file is read as 8-bit text,
// and its lines come made UTF-8 at the end.
void handFirstLines(const char* data, qsizetype end, const QByteArray& bytes,
                    const std::function<void(LinkText)>& firstLines)
{
    const qsizetype begin = QByteArrayView(data, end).startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Up to the last break whose kind the piece tells: a CR at its very end may be the first half of a CR LF.
    qsizetype to = end - 1;
    while (to > begin && data[to - 1] != '\n' && !(data[to - 1] == '\r' && data[to] != '\n'))
        --to;
    if (to <= begin)
        return;
    if (!QByteArrayView(data + begin, to - begin).isValidUtf8())
        return;
    LinkText first;
    first.text = bytes;
    bool wide = false;
    first.rows.resize(static_cast<size_t>(countLines(data, begin, to, wide)));
    fillRows(data, begin, to, first.rows.data(), first.rows.data() + first.rows.size());
    firstLines(std::move(first));
}

// The lines of the file open as fd, of `size` bytes, counted the way a read splits them, from small pieces
// of it on several threads: this takes a fraction of the time of reading the file into memory of its own.
// -1 when a read fails or is stopped.
qsizetype countFileLines(int fd, qsizetype size, const std::atomic<bool>* stop)
{
    const qsizetype chunkBytes = std::min(qsizetype{64} << 10, g_readPiece);
    const int parts = partsFor(size);
    std::vector<qsizetype> breaks(static_cast<size_t>(parts));
    std::vector<char> failed(static_cast<size_t>(parts));
    char last = 0;
    onParts(parts, [&](int part) {
        const auto index = static_cast<size_t>(part);
        const qsizetype to = part + 1 == parts ? size : size / parts * (part + 1);
        // A chunk comes with the byte after it, which tells whether a CR at its end is a break of its own.
        std::vector<char> chunk(static_cast<size_t>(chunkBytes + 1));
        unsigned char high = 0;
        for (qsizetype at = size / parts * part; at < to && !stopped(stop);) {
            const qsizetype length = std::min(to - at, chunkBytes);
            const qsizetype want = std::min(length + 1, size - at);
            qsizetype got = 0;
            while (got < want) {
                const ssize_t n = ::pread(fd, chunk.data() + got, static_cast<size_t>(want - got), at + got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += n;
            }
            if (got < want) {
                failed[index] = 1;
                return;
            }
            breaks[index] += countBreaks(chunk.data(), 0, length, want, high);
            if (at + length == size)
                last = chunk[static_cast<size_t>(length - 1)];
            at += length;
        }
    });
    if (stopped(stop) || std::any_of(failed.begin(), failed.end(), [](char f) { return f != 0; }))
        return -1;
    qsizetype lines = 0;
    for (const qsizetype count : breaks)
        lines += count;
    // A last line without a break of its own.
    return lines + (last != '\n' && last != '\r' ? 1 : 0);
}

// Reads the regular file at path, when it is as big as files opened in the background, into bytes (the
// biggest in parts on several threads) into memory made ready for it, counting the line breaks of each
// piece as it comes. False when it could not (missing, not
// a file, a failed or short read, a file that grew): the caller then reads it the plain way, which also
// tells why.
bool readInParts(const QString& path, QByteArray& bytes, ReadCounts& counted, const std::atomic<bool>* stop,
                 const LinkReadProgress& progress)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= kBackgroundBytes;
    if (ok) {
        const auto size = static_cast<qsizetype>(info.st_size);
        bytes = QByteArray();
        bytes.reserve(size + 1);
        adviseHugePages(bytes.data(), bytes.capacity());
        bytes.resize(size);
        // Taken once: the first lines share the buffer while the rest is read into it.
        char* const buffer = bytes.data();
        const int parts = partsFor(size);
        counted.from.clear();
        for (int part = 0; part < parts; ++part)
            counted.from.push_back(size / parts * part);
        counted.from.push_back(size);
        counted.breaks.assign(static_cast<size_t>(parts), 0);
        // A CR that ends a piece is a break of its own unless an LF begins the next, which may not be read
        // yet.
        std::vector<std::vector<qsizetype>> crAtEnd(static_cast<size_t>(parts));
        std::vector<unsigned char> high(static_cast<size_t>(parts));
        std::vector<char> failed(static_cast<size_t>(parts));
        // Reads a piece of a part, counting its breaks while it is still in the cache; where the read ended,
        // or -1 when it failed.
        const auto readPiece = [&](size_t part, qsizetype at, qsizetype length) -> qsizetype {
            ssize_t got = 0;
            do
                got = ::pread(fd, buffer + at, static_cast<size_t>(length), at);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return -1;
            const qsizetype end = at + got;
            counted.breaks[part] += countBreaks(buffer, at, end - 1, size, high[part]);
            const char last = buffer[end - 1];
            high[part] |= static_cast<unsigned char>(last);
            if (last == '\n' || (last == '\r' && end == size))
                ++counted.breaks[part];
            else if (last == '\r')
                crAtEnd[part].push_back(end - 1);
            return end;
        };
        // The first piece before anything else, so that its lines are on show at once.
        qsizetype firstEnd = 0;
        if (progress.firstLines) {
            firstEnd = readPiece(0, 0, kFirstPiece);
            if (firstEnd > 0)
                handFirstLines(buffer, firstEnd, bytes, progress.firstLines);
            else
                failed[0] = 1;
        }
        // Then the count, which is quicker than the read and lets the view lay out every row meanwhile.
        if (progress.lineCount && !failed[0]) {
            const qsizetype lines = countFileLines(fd, size, stop);
            if (lines >= 0)
                progress.lineCount(lines);
        }
        onParts(parts, [&](int part) {
            const auto index = static_cast<size_t>(part);
            qsizetype at = std::max(counted.from[index], part == 0 ? firstEnd : 0);
            const qsizetype to = counted.from[index + 1];
            while (at < to && !failed[index] && !stopped(stop)) {
                at = readPiece(index, at, std::min(to - at, g_readPiece));
                if (at < 0)
                    failed[index] = 1;
            }
        });
        for (size_t part = 0; part < crAtEnd.size(); ++part) {
            for (const qsizetype cr : crAtEnd[part])
                counted.breaks[part] += buffer[cr + 1] != '\n' ? 1 : 0;
        }
        counted.wide = std::any_of(high.begin(), high.end(), [](unsigned char h) { return (h & 0x80) != 0; });
        char more = 0;
        ok = std::none_of(failed.begin(), failed.end(), [](char f) { return f != 0; }) && !stopped(stop) &&
             ::pread(fd, &more, 1, size) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

LinkText readLinkText(const QString& path, const std::atomic<bool>* stop, const LinkReadProgress& progress)
{
    QByteArray bytes;
    ReadCounts counted;
    const bool inParts = readInParts(path, bytes, counted, stop, progress);
    if (!inParts) {
        if (stopped(stop))
            return {};
        // Read into a buffer made ready beforehand: a first touch of each small page costs more than the
        // copy into it.
        const QFileInfo info(path);
        bytes = QByteArray();
        bytes.reserve(info.size() + 1);
        adviseHugePages(bytes.data(), bytes.capacity());
        int error = 0;
        const TextFile::ReadStatus status = TextFile::readFile(path, bytes, error);
        if (status == TextFile::ReadStatus::Missing)
            return {};
        if (status != TextFile::ReadStatus::Read)
            bytes = TextFile::readBytes(path); // says why
    }
    if (stopped(stop))
        return {};
    return splitText(std::move(bytes), stop, inParts ? &counted : nullptr);
}
