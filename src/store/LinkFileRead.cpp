#include "store/LinkFileRead.h"

#include "platform/AppError.h"
#include "platform/MemoryHints.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <unistd.h>

namespace {

// A big file is read in pieces of a few megabytes, so that a stopped read ends soon and each piece's line
// breaks are counted while it is still in the cache. The first piece is small: its lines go to the grid
// while the rest is read.
constexpr qsizetype kReadPiece = qsizetype{4} << 20;
constexpr qsizetype kFirstPiece = qsizetype{256} << 10;
// A file rewritten while it is read is read again; one that keeps changing is reported.
constexpr int kReadAttempts = 4;

qsizetype g_readPiece = kReadPiece;
std::function<void()> g_beforeRecheck;

bool stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// Reads length bytes at `at`; how many it got (fewer at the end of the file), or -errno.
qsizetype readAt(int fd, char* into, qsizetype length, qsizetype at)
{
    qsizetype got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd, into + got, static_cast<size_t>(length - got), at + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -errno;
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// The lines of the file open as fd, of `size` bytes, counted the way a read splits them, from small pieces
// of it on several threads: this takes a fraction of the time of reading the file into memory of its own.
// -1 when a read fails or is stopped.
qsizetype countFileLines(int fd, qsizetype size, const std::atomic<bool>* stop)
{
    const qsizetype chunkBytes = std::min(qsizetype{64} << 10, g_readPiece);
    const int parts = partsForText(size);
    std::vector<qsizetype> breaks(static_cast<size_t>(parts));
    std::vector<char> failed(static_cast<size_t>(parts));
    char last = 0;
    Parallel::forParts(parts, [&](int part) {
        const auto index = static_cast<size_t>(part);
        const qsizetype to = part + 1 == parts ? size : size / parts * (part + 1);
        // A chunk comes with the byte after it, which tells whether a CR at its end is a break of its own.
        std::vector<char> chunk(static_cast<size_t>(chunkBytes + 1));
        unsigned char high = 0;
        for (qsizetype at = size / parts * part; at < to && !stopped(stop);) {
            const qsizetype length = std::min(to - at, chunkBytes);
            const qsizetype want = std::min(length + 1, size - at);
            if (readAt(fd, chunk.data(), want, at) < want) {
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

enum class ReadEnd
{
    Read,
    // Longer or shorter than when it was opened: it is being written.
    Resized,
    Failed,
    Stopped
};

// Reads the `size` bytes of the file open as fd into bytes (a big file in parts on several threads) into
// memory made ready for it, counting the line breaks of each piece as it comes. `error` gets the errno
// value of a failed read.
ReadEnd readWhole(int fd, qsizetype size, QByteArray& bytes, BreakCounts& counted,
                  const std::atomic<bool>* stop, const LinkReadProgress& progress, int& error)
{
    bytes = QByteArray();
    bytes.reserve(size + 1);
    adviseHugePages(bytes.data(), bytes.capacity());
    bytes.resize(size);
    // Taken once: the first lines share the buffer while the rest is read into it.
    char* const buffer = bytes.data();
    const int parts = partsForText(size);
    counted.from.clear();
    for (int part = 0; part < parts; ++part)
        counted.from.push_back(size / parts * part);
    counted.from.push_back(size);
    counted.breaks.assign(static_cast<size_t>(parts), 0);
    // A CR that ends a piece is a break of its own unless an LF begins the next, which may not be read yet.
    std::vector<std::vector<qsizetype>> crAtEnd(static_cast<size_t>(parts));
    std::vector<unsigned char> high(static_cast<size_t>(parts));
    // The errno value of a part's failed read, or kCutShort.
    constexpr int kCutShort = -1;
    std::vector<int> failed(static_cast<size_t>(parts));
    // Reads a piece of a part, counting its breaks while it is still in the cache; where the read ended, or
    // -1 when it failed or the file ended before it.
    const auto readPiece = [&](size_t part, qsizetype at, qsizetype length) -> qsizetype {
        const qsizetype got = readAt(fd, buffer + at, length, at);
        if (got < length) {
            failed[part] = got < 0 ? static_cast<int>(-got) : kCutShort;
            return -1;
        }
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
    if (progress.firstLines && size > 0) {
        firstEnd = readPiece(0, 0, std::min(size, kFirstPiece));
        if (firstEnd > 0) {
            LinkText first = firstLinesOf(buffer, firstEnd, bytes);
            if (!first.rows.empty())
                progress.firstLines(std::move(first));
        }
    }
    // Then the count, which is quicker than the read and lets the view lay out every row meanwhile.
    if (progress.lineCount && firstEnd >= 0) {
        const qsizetype lines = countFileLines(fd, size, stop);
        if (lines >= 0)
            progress.lineCount(lines);
    }
    Parallel::forParts(parts, [&](int part) {
        const auto index = static_cast<size_t>(part);
        qsizetype at = std::max(counted.from[index], part == 0 ? firstEnd : 0);
        const qsizetype to = counted.from[index + 1];
        while (at >= 0 && at < to && !failed[index] && !stopped(stop))
            at = readPiece(index, at, std::min(to - at, g_readPiece));
    });
    if (stopped(stop))
        return ReadEnd::Stopped;
    for (const int code : failed) {
        if (code > 0) {
            error = code;
            return ReadEnd::Failed;
        }
    }
    if (std::any_of(failed.begin(), failed.end(), [](int code) { return code == kCutShort; }))
        return ReadEnd::Resized;
    for (size_t part = 0; part < crAtEnd.size(); ++part) {
        for (const qsizetype cr : crAtEnd[part])
            counted.breaks[part] += buffer[cr + 1] != '\n' ? 1 : 0;
    }
    counted.wide = std::any_of(high.begin(), high.end(), [](unsigned char h) { return (h & 0x80) != 0; });
    char more = 0;
    const qsizetype after = readAt(fd, &more, 1, size);
    if (after < 0) {
        error = static_cast<int>(-after);
        return ReadEnd::Failed;
    }
    return after == 0 ? ReadEnd::Read : ReadEnd::Resized;
}

} // namespace

OpenedLinkFile::OpenedLinkFile(const QString& path) : m_path(path)
{
    TextFile::ReadStatus status = TextFile::ReadStatus::Read;
    int error = 0;
    m_fd = TextFile::openRegular(path, status, error);
    if (m_fd < 0) {
        if (status == TextFile::ReadStatus::Missing)
            return;
        TextFile::raiseCannotOpen(path, status, error);
    }
    m_stamp = FileStamp::ofDescriptor(m_fd);
}

OpenedLinkFile::OpenedLinkFile(OpenedLinkFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)), m_stamp(other.m_stamp)
{
}

OpenedLinkFile& OpenedLinkFile::operator=(OpenedLinkFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_stamp = other.m_stamp;
    }
    return *this;
}

OpenedLinkFile::~OpenedLinkFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

OpenedLinkFile::Now OpenedLinkFile::now() const
{
    // The file at the path has the stamp of the one opened exactly when it is that file, unchanged.
    const FileStamp atPath = FileStamp::ofPath(m_path);
    if (!atPath.exists())
        return Now::Gone;
    return atPath == m_stamp ? Now::Unchanged : Now::Changed;
}

LinkText readLinkText(OpenedLinkFile file, const std::atomic<bool>* stop, const LinkReadProgress& progress)
{
    for (int attempt = 1;; ++attempt) {
        if (!file.exists())
            return {};
        QByteArray bytes;
        BreakCounts counted;
        int error = 0;
        const ReadEnd end = readWhole(file.descriptor(), file.size(), bytes, counted, stop,
                                      attempt == 1 ? progress : LinkReadProgress(), error);
        if (end == ReadEnd::Stopped)
            return {};
        if (end == ReadEnd::Failed)
            throw AppError::cannotOpen(file.path(), AppError::systemText(error));
        if (g_beforeRecheck)
            g_beforeRecheck();
        const OpenedLinkFile::Now now = file.now();
        if (now == OpenedLinkFile::Now::Gone)
            throw AppError::cannotOpen(file.path(), AppError::systemText(ENOENT));
        if (end == ReadEnd::Read && now == OpenedLinkFile::Now::Unchanged)
            return splitLinkText(std::move(bytes), stop, &counted);
        // Written meanwhile, perhaps to the same size: what was read may be half old, half new.
        if (attempt == kReadAttempts)
            throw AppError::cannotOpen(file.path(), AppError::systemText(EBUSY));
        bytes = QByteArray();
        if (progress.readAgain)
            progress.readAgain();
        file = OpenedLinkFile(file.path());
    }
}

LinkText readLinkText(const QString& path, const std::atomic<bool>* stop, const LinkReadProgress& progress)
{
    return readLinkText(OpenedLinkFile(path), stop, progress);
}

LinkReadHook::LinkReadHook(qsizetype piece, std::function<void()> beforeRecheck)
{
    g_readPiece = piece > 0 ? piece : kReadPiece;
    g_beforeRecheck = std::move(beforeRecheck);
}

LinkReadHook::~LinkReadHook()
{
    g_readPiece = kReadPiece;
    g_beforeRecheck = {};
}
