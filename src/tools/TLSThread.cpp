#include "tools/TLSThread.h"

#include "platform/TextFile.h"
#include "store/LinkStore.h"
#include "tools/LinkMatch.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A batch goes out when it holds this much text, or when rows have waited this long, so that the grid
// fills steadily without a signal per row.
constexpr qsizetype kBatchBytes = 256 * 1024;
constexpr qint64 kBatchWaitMs = 100;
// Files read ahead of the one whose rows go on next, and the threads that read them.
constexpr qsizetype kLookAhead = 64;
constexpr int kMaxHelpers = 4;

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

// Reads the whole file into bytes, reusing its buffer. missing: the file is not there.
bool readWhole(const QString& path, QByteArray& bytes, bool& missing)
{
    QFile file(path);
    missing = false;
    if (!file.open(QIODevice::ReadOnly)) {
        missing = !QFileInfo::exists(path);
        return false;
    }
    const qint64 size = file.size();
    if (file.isSequential() || size <= 0) {
        bytes = file.readAll();
    } else {
        bytes.resize(size);
        const qint64 got = file.read(bytes.data(), size);
        if (got < 0)
            return false;
        bytes.resize(got);
        // A file that grew while being read is read to its end.
        if (!file.atEnd())
            bytes += file.readAll();
    }
    return file.error() == QFileDevice::NoError;
}

} // namespace

TLSThread::TLSThread(SearchRequest request, QObject* parent) : QThread(parent), m_request(std::move(request))
{
}

void TLSThread::run()
{
    Execute();
}

void TLSThread::Execute()
{
    const LinkMatcher matcher(m_request.query, m_request.wordParsing);
    if (m_request.query.isEmpty() || !matcher.canMatch()) {
        emit searchEnded(true);
        return;
    }
    const LinkStore store(m_request.dataPath);
    const qsizetype count = m_request.categories.size();

    // Helpers read and test the files ahead of this thread, which hands the rows on strictly in
    // category order. A file's state: waiting, rows ready, or unreadable.
    enum class State { Waiting, Ready, Failed };
    std::vector<State> states(static_cast<size_t>(count), State::Waiting);
    std::vector<SearchBatch> found(static_cast<size_t>(count));
    std::mutex mutex;
    std::condition_variable changed;
    qsizetype next = 0;
    qsizetype handedOn = 0;
    bool stop = false;

    const auto helper = [&] {
        QByteArray raw;
        QByteArray converted;
        QByteArray folded;
        for (;;) {
            qsizetype i = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < handedOn + kLookAhead; });
                if (stop || next >= count)
                    return;
                i = next++;
            }
            SearchBatch rows;
            bool readable = true;
            const QString path = store.linkFilePath(m_request.categories.at(i));
            bool missing = false;
            if (!path.isEmpty() && !readWhole(path, raw, missing)) {
                readable = missing;
            } else if (!path.isEmpty()) {
                const QByteArrayView text = searchableText(raw, converted);
                const auto category = static_cast<quint32>(i);
                matcher.forEachMatch(text, folded, [&](qsizetype start, qsizetype end) {
                    rows.append(text.sliced(start, end - start), category);
                });
                if (rows.text.size() >= kBatchBytes / 2) {
                    rows.text.squeeze();
                    rows.ends.squeeze();
                }
            }
            {
                const std::lock_guard lock(mutex);
                found[static_cast<size_t>(i)] = std::move(rows);
                states[static_cast<size_t>(i)] = readable ? State::Ready : State::Failed;
            }
            changed.notify_all();
        }
    };
    const int helperCount = std::clamp(QThread::idealThreadCount() - 1, 1, kMaxHelpers);
    std::vector<std::thread> helpers;
    for (int k = 0; k < std::min<qsizetype>(helperCount, count); ++k)
        helpers.emplace_back(helper);
    const auto stopHelpers = [&] {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        for (std::thread& t : helpers)
            t.join();
    };

    SearchBatch batch;
    QElapsedTimer waited;
    waited.start();
    const auto flush = [&] {
        if (batch.rowCount() > 0) {
            if (batch.text.capacity() - batch.text.size() > batch.text.size() / 8)
                batch.text.squeeze();
            batch.ends.squeeze();
            emit rowsFound(batch);
        }
        batch = SearchBatch();
        waited.restart();
    };

    for (qsizetype i = 0; i < count; ++i) {
        State state = State::Waiting;
        SearchBatch rows;
        {
            std::unique_lock lock(mutex);
            while (states[static_cast<size_t>(i)] == State::Waiting && !isInterruptionRequested()) {
                changed.wait_for(lock, std::chrono::milliseconds(20));
                // A slow file does not hold back the rows found before it.
                if (batch.rowCount() > 0 && waited.elapsed() >= kBatchWaitMs) {
                    lock.unlock();
                    flush();
                    lock.lock();
                }
            }
            state = states[static_cast<size_t>(i)];
            rows = std::move(found[static_cast<size_t>(i)]);
            handedOn = i + 1;
        }
        changed.notify_all();
        if (isInterruptionRequested()) {
            stopHelpers();
            emit searchEnded(false);
            return;
        }
        if (state == State::Failed) {
            stopHelpers();
            flush();
            emit searchEnded(false);
            return;
        }
        if (rows.text.size() >= kBatchBytes / 2) {
            // A big file's rows go on as they are, without another copy.
            flush();
            emit rowsFound(rows);
        } else if (rows.rowCount() > 0) {
            if (batch.rowCount() > 0 && batch.text.size() + rows.text.size() > kBatchBytes)
                flush();
            if (batch.text.capacity() == 0)
                batch.text.reserve(kBatchBytes);
            batch.append(rows);
        }
        if (batch.rowCount() > 0 && waited.elapsed() >= kBatchWaitMs)
            flush();
    }
    stopHelpers();
    flush();
    emit searchEnded(true);
}
