#include "tools/TLSThread.h"

#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"
#include "tools/LinkMatch.h"

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Rows of small files are gathered into batches of about this much text; rows go out to the grid at most
// this often (the first at once), so that it fills steadily without a signal per row or per file.
constexpr qsizetype kBatchBytes = 256 * 1024;
constexpr qint64 kSendEveryMs = 20;
// The rows of a file with this much matching text go on as a batch of their own, without another copy;
// smaller ones are gathered into one batch.
constexpr qsizetype kOwnBatchBytes = 16 * 1024;
// Files read ahead of the one whose rows go on next, and the most threads that read them.
constexpr qsizetype kLookAhead = 64;
constexpr int kMaxReaders = 4;
// How often a thread waiting for a file looks whether the search was stopped.
constexpr std::chrono::milliseconds kPoll(20);

bool isAscii(QByteArrayView bytes)
{
    const char* data = bytes.data();
    const qsizetype n = bytes.size();
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, data + i, 8);
        any |= x;
    }
    for (; i < n; ++i)
        any |= static_cast<unsigned char>(data[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

// The file's text as UTF-8 with the lines as TextFile reads them: a file that is not UTF-8 is read as
// Windows-1252, and a byte-order mark is not part of the first line. Most files are plain ASCII and
// are used as read; `converted` holds the text when it has to change.
QByteArrayView searchableText(const QByteArray& raw, QByteArray& converted)
{
    if (isAscii(raw))
        return raw;
    if (QByteArrayView(raw).isValidUtf8())
        return raw.startsWith("\xEF\xBB\xBF") ? QByteArrayView(raw).sliced(3) : QByteArrayView(raw);
    converted = TextFile::decode(raw).toUtf8();
    return converted;
}

std::function<void(const QString&)>* g_readHook = nullptr;

// Buffers one reader keeps from file to file.
struct FileBuffers
{
    QByteArray raw;
    QByteArray converted;
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    // Where the rows of files that go on as batches of their own are kept.
    RowArena rows;
};

// The matching lines of one category's link file into rows. False when the file is there but cannot be
// read; a category without a file (or with a name no file can have, or a folder, pipe or device in
// place of its file) yields nothing.
bool searchFile(const LinkStore& store, const QString& category, quint32 index, const LinkMatcher& matcher,
                FileBuffers& buffers, SearchBatch& rows)
{
    const QString path = store.linkFilePath(category);
    if (path.isEmpty())
        return true;
    if (g_readHook)
        (*g_readHook)(category);
    int error = 0;
    switch (TextFile::readFile(path, buffers.raw, error)) {
    case TextFile::ReadStatus::Read:
        break;
    case TextFile::ReadStatus::Missing:
    case TextFile::ReadStatus::NotAFile:
        return true;
    case TextFile::ReadStatus::Failed:
        return false;
    }
    const QByteArrayView text = searchableText(buffers.raw, buffers.converted);
    // Where the lines are first, so that the rows are stored once at their exact size.
    buffers.lines.clear();
    qsizetype size = 0;
    matcher.forEachMatch(text, [&](qsizetype start, qsizetype end) {
        buffers.lines.emplace_back(start, end);
        size += end - start;
    });
    if (buffers.lines.empty())
        return true;
    // Rows that will be gathered with others are copied again soon: the heap's warm memory is theirs.
    rows = SearchBatch(static_cast<qsizetype>(buffers.lines.size()), size,
                       size >= kOwnBatchBytes ? &buffers.rows : nullptr);
    for (const auto& [start, end] : buffers.lines)
        rows.append(text.sliced(start, end - start), index);
    return true;
}

// Reads and tests the link files on a few helper threads, a bounded distance ahead of the thread that
// takes their rows in category order. Each helper runs help() until stop() is called or the files are
// all read.
class FileReaders final
{
public:
    enum class State
    {
        Waiting,
        Ready,
        Failed
    };

    FileReaders(const SearchRequest& request, const LinkMatcher& matcher)
        : m_request(request), m_store(request.dataPath), m_matcher(matcher),
          m_count(request.categories.size()), m_states(static_cast<size_t>(m_count), State::Waiting),
          m_rows(static_cast<size_t>(m_count))
    {
    }

    FileReaders(const FileReaders&) = delete;
    FileReaders& operator=(const FileReaders&) = delete;

    // The state of file i after waiting for it at most `timeout`; once it is no longer waiting, its rows
    // are moved into `rows` and the helpers may read further ahead.
    State take(qsizetype i, std::chrono::milliseconds timeout, SearchBatch& rows)
    {
        const auto at = static_cast<size_t>(i);
        State state = State::Waiting;
        bool wakeHelpers = false;
        {
            std::unique_lock lock(m_mutex);
            m_awaited = i;
            const bool done =
                m_fileDone.wait_for(lock, timeout, [&] { return m_states[at] != State::Waiting; });
            m_awaited = -1;
            if (!done)
                return State::Waiting;
            state = m_states[at];
            rows = std::move(m_rows[at]);
            m_taken = i + 1;
            wakeHelpers = m_idleHelpers > 0;
        }
        // Waking a thread costs a system call: only helpers that wait for room are woken.
        if (wakeHelpers)
            m_room.notify_all();
        return state;
    }

    // Helpers that wait for room end; a helper that reads a file ends after it.
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_room.notify_all();
    }

    void help()
    {
        FileBuffers buffers;
        for (;;) {
            qsizetype i = 0;
            {
                std::unique_lock lock(m_mutex);
                ++m_idleHelpers;
                m_room.wait(lock,
                            [&] { return m_stop || m_next >= m_count || m_next < m_taken + kLookAhead; });
                --m_idleHelpers;
                if (m_stop || m_next >= m_count)
                    return;
                i = m_next++;
            }
            SearchBatch rows;
            bool readable = false;
            // Nothing may leave this thread (that would end the program): a file that cannot be searched,
            // even for want of memory, ends the search as an unreadable one does.
            try {
                readable = searchFile(m_store, m_request.categories.at(i), static_cast<quint32>(i), m_matcher,
                                      buffers, rows);
            } catch (...) {
                rows = SearchBatch();
                buffers = FileBuffers();
            }
            bool awaited = false;
            {
                const std::lock_guard lock(m_mutex);
                m_rows[static_cast<size_t>(i)] = std::move(rows);
                m_states[static_cast<size_t>(i)] = readable ? State::Ready : State::Failed;
                awaited = m_awaited == i;
            }
            if (awaited)
                m_fileDone.notify_one();
        }
    }

private:
    const SearchRequest& m_request;
    const LinkStore m_store;
    const LinkMatcher& m_matcher;
    const qsizetype m_count;
    std::mutex m_mutex;
    std::condition_variable m_fileDone; // the taker waits for file m_awaited
    std::condition_variable m_room;     // helpers wait for the taker to fall less far behind
    std::vector<State> m_states;
    std::vector<SearchBatch> m_rows;
    qsizetype m_next = 0;  // the next file a helper takes
    qsizetype m_taken = 0; // files whose rows have been taken
    qsizetype m_awaited = -1;
    int m_idleHelpers = 0;
    bool m_stop = false;
};

} // namespace

TLSThread::TLSThread(SearchRequest request, QObject* parent) : QThread(parent), m_request(std::move(request))
{
}

TLSThread::ReadHook::ReadHook(std::function<void(const QString&)> hook) : m_hook(std::move(hook))
{
    g_readHook = &m_hook;
}

TLSThread::ReadHook::~ReadHook()
{
    g_readHook = nullptr;
}

void TLSThread::run()
{
    // An error of the search ends it with the rows that went out, never the program.
    try {
        Execute();
    } catch (...) {
        emit searchEnded(false);
    }
}

void TLSThread::Execute()
{
    const LinkMatcher matcher(m_request.query, m_request.wordParsing);
    if (m_request.query.isEmpty() || !matcher.canMatch()) {
        emit searchEnded(true);
        return;
    }
    FileReaders readers(m_request, matcher);

    // Rows of small files wait here to be copied into one batch; batches wait in `ready` to go out.
    RowArena arena;
    std::vector<SearchBatch> gathered;
    qsizetype gatheredRows = 0;
    qsizetype gatheredText = 0;
    QList<SearchBatch> ready;
    bool sentAny = false;
    QElapsedTimer sinceSent;
    sinceSent.start();
    const auto closeGathered = [&] {
        if (gathered.size() == 1) {
            ready.append(gathered.front());
        } else if (!gathered.empty()) {
            SearchBatch batch(gatheredRows, gatheredText, &arena);
            for (const SearchBatch& rows : gathered)
                batch.append(rows);
            ready.append(batch);
        }
        gathered.clear();
        gatheredRows = 0;
        gatheredText = 0;
    };
    const auto send = [&] {
        closeGathered();
        if (!ready.isEmpty()) {
            emit rowsFound(ready);
            ready.clear();
            sentAny = true;
        }
        sinceSent.restart();
    };
    // The first rows go out at once, later ones every so often: the grid takes them while the files are
    // still being read, rather than all at the end.
    const auto sendWhenDue = [&] {
        if ((!gathered.empty() || !ready.isEmpty()) && (!sentAny || sinceSent.elapsed() >= kSendEveryMs))
            send();
    };

    // Whether every category was searched.
    const qsizetype count = m_request.categories.size();
    const auto takeInOrder = [&] {
        for (qsizetype i = 0; i < count; ++i) {
            SearchBatch rows;
            FileReaders::State state = FileReaders::State::Waiting;
            while ((state = readers.take(i, kPoll, rows)) == FileReaders::State::Waiting) {
                if (isInterruptionRequested())
                    break;
                // A slow file does not hold back the rows found before it.
                sendWhenDue();
            }
            if (isInterruptionRequested())
                return false;
            if (state == FileReaders::State::Failed) {
                send();
                return false;
            }
            if (rows.textSize() >= kOwnBatchBytes) {
                closeGathered();
                ready.append(std::move(rows));
            } else if (rows.rowCount() > 0) {
                if (!gathered.empty() && gatheredText + rows.textSize() > kBatchBytes)
                    closeGathered();
                gatheredRows += rows.rowCount();
                gatheredText += rows.textSize();
                gathered.push_back(std::move(rows));
            }
            sendWhenDue();
        }
        send();
        return true;
    };

    // This thread takes the rows in category order while the others read ahead; they stop when the
    // taking ends, however it ends. The readers leave a processor to this thread, and more than four
    // measured several times slower: they crowd out this thread and the window that shows the rows.
    const int helpers =
        static_cast<int>(std::min<qsizetype>(std::clamp(Parallel::threadCap() - 1, 1, kMaxReaders), count));
    bool completed = false;
    Parallel::forParts(1 + helpers, [&](int part) {
        if (part > 0) {
            readers.help();
            return;
        }
        const auto stopReaders = qScopeGuard([&readers] { readers.stop(); });
        completed = takeInOrder();
    });
    emit searchEnded(completed);
}
