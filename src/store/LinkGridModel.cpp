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
std::function<void()> g_beforeRead;

// A view told of a million rows at once takes a long while to lay them out on a fresh process: it is
// told of the first ones at once and of the rest in steps, each while the program waits for input. The
// window repaints between steps, so fewer, bigger ones end sooner; a step of this size still answers
// well within a tenth of a second.
constexpr int kFirstRows = 65536;
constexpr int kRowsPerStep = 262144;

// From this size a text is read and split on several threads: on a virtual machine the first touch
// of fresh memory is the dearest part, and it goes faster spread over two cores. More threads measured
// no faster and kept the window waiting longer: their faults contend.
constexpr qsizetype kParallelBytes = qsizetype{8} << 20;
int partsFor(qsizetype bytes)
{
    return bytes < kParallelBytes ? 1 : std::clamp(QThread::idealThreadCount(), 1, 2);
}
// Scanning text already in memory faults nothing, so it is spread over more cores than reading.
int scanPartsFor(qsizetype bytes)
{
    return bytes < kParallelBytes ? 1 : std::clamp(QThread::idealThreadCount(), 1, 4);
}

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

// The lines of data[begin, end) (a span as forEachBreak takes it), counted without visiting each break:
// the line count sizes the rows list before they are filled. `wide` is set when the span holds a byte
// outside ASCII.
qsizetype countLines(const char* data, qsizetype begin, qsizetype end, bool& wide)
{
    const auto at = [data](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    qsizetype breaks = 0;
    unsigned char high = 0;
    qsizetype i = forEachBreakBlock(
        data, begin, end, high, [&breaks](qsizetype, unsigned mask) { breaks += __builtin_popcount(mask); });
    for (; i < end; ++i) {
        const unsigned char c = at(i);
        high |= c;
        if (c == '\n' || (c == '\r' && (i + 1 == end || at(i + 1) != '\n')))
            ++breaks;
    }
    wide = (high & 0x80) != 0;
    // A last line without a break of its own.
    const bool tail = end > begin && at(end - 1) != '\n' && at(end - 1) != '\r';
    return breaks + (tail ? 1 : 0);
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
        if (static_cast<size_t>(m_shown) < m_rows.size())
            m_moreRows.start();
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
    if (!index.isValid() || index.row() >= m_shown)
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
    if (static_cast<size_t>(m_shown) < m_rows.size())
        m_moreRows.start();
}

void LinkGridModel::setText(QByteArray text, Rows rows)
{
    beginResetModel();
    m_text = std::move(text);
    m_rows = std::move(rows);
    m_shown = static_cast<int>(std::min<size_t>(m_rows.size(), kFirstRows));
    endResetModel();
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

LinkGridModel::LoadHook::LoadHook(qsizetype from, std::function<void()> beforeRead)
{
    g_backgroundFrom = from;
    g_beforeRead = std::move(beforeRead);
}

LinkGridModel::LoadHook::~LoadHook()
{
    g_backgroundFrom = kBackgroundBytes;
    g_beforeRead = {};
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
    raw->worker = std::thread([this, raw, path, generation, beforeRead = g_beforeRead,
                               oldText = std::move(oldText), oldRows = std::move(oldRows)]() mutable {
        oldText = QByteArray();
        Rows().swap(oldRows);
        try {
            if (beforeRead)
                beforeRead();
            raw->result = readLinkText(path, &raw->stop);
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
    if (load->failure)
        std::rethrow_exception(load->failure);
    setText(std::move(load->result.text), std::move(load->result.rows));
    emit opened();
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

LinkText splitLinkText(QByteArray bytes, const std::atomic<bool>* stop)
{
    const int parts = scanPartsFor(bytes.size());
    for (bool converted = false;;) {
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        // A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
        const qsizetype begin = !converted && bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const std::vector<qsizetype> starts = partStarts(data, begin, n, parts);
        std::vector<qsizetype> counts(static_cast<size_t>(parts));
        std::vector<char> wide(static_cast<size_t>(parts));
        onParts(parts, [&](int part) {
            const qsizetype from = starts[static_cast<size_t>(part)];
            const qsizetype to = starts[static_cast<size_t>(part) + 1];
            bool partWide = false;
            counts[static_cast<size_t>(part)] = countLines(data, from, to, partWide);
            wide[static_cast<size_t>(part)] = partWide ? 1 : 0;
        });
        if (stopped(stop))
            return {};
        const bool ascii = std::none_of(wide.begin(), wide.end(), [](char w) { return w != 0; });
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
        onParts(parts, [&](int part) {
            const qsizetype to = starts[static_cast<size_t>(part) + 1];
            LinkGridModel::Row* out = rows + firstRow[static_cast<size_t>(part)];
            qsizetype lineStart = starts[static_cast<size_t>(part)];
            forEachBreak(data, lineStart, to, [&](qsizetype at, int length) {
                *out++ = {lineStart, at};
                lineStart = at + length;
            });
            if (lineStart < to)
                *out = {lineStart, to};
        });
        result.text = std::move(bytes);
        return result;
    }
}

namespace {

// Reads the regular file at path into bytes, big files in parts on several threads, into memory made
// ready for it. False when it could not (missing, not a file, a failed or short read, a file that grew):
// the caller then reads it the plain way, which also tells why.
bool readInParts(const QString& path, QByteArray& bytes, const std::atomic<bool>* stop)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= kParallelBytes;
    if (ok) {
        const auto size = static_cast<qsizetype>(info.st_size);
        bytes = QByteArray();
        bytes.reserve(size + 1);
        adviseHugePages(bytes.data(), bytes.capacity());
        bytes.resize(size);
        const int parts = partsFor(size);
        std::vector<char> failed(static_cast<size_t>(parts));
        onParts(parts, [&](int part) {
            qsizetype at = size / parts * part;
            const qsizetype to = part + 1 == parts ? size : size / parts * (part + 1);
            while (at < to && !stopped(stop)) {
                // Pieces of a few megabytes, so that a stopped read ends soon.
                const qsizetype piece = std::min<qsizetype>(to - at, qsizetype{4} << 20);
                const ssize_t got = ::pread(fd, bytes.data() + at, static_cast<size_t>(piece), at);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0) {
                    failed[static_cast<size_t>(part)] = 1;
                    return;
                }
                at += got;
            }
        });
        char more = 0;
        ok = std::none_of(failed.begin(), failed.end(), [](char f) { return f != 0; }) &&
             ::pread(fd, &more, 1, size) == 0;
    }
    ::close(fd);
    return ok;
}

} // namespace

LinkText readLinkText(const QString& path, const std::atomic<bool>* stop)
{
    QByteArray bytes;
    if (!readInParts(path, bytes, stop)) {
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
    return splitLinkText(std::move(bytes), stop);
}
