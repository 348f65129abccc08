#pragma once

#include "platform/FileStamp.h"
#include "store/LinkText.h"

#include <QString>

#include <atomic>
#include <functional>

// A link file opened for reading, with what it was when it was opened. Opened before the read starts on
// another thread, it ties the read to this file: a category renamed or removed in between cannot turn the
// read into one of another file, or of none.
class OpenedLinkFile final
{
public:
    // A missing file is no file: an empty category. Anything else but a readable regular file throws
    // AppError "Cannot open file ...".
    explicit OpenedLinkFile(const QString& path);
    OpenedLinkFile(OpenedLinkFile&& other) noexcept;
    OpenedLinkFile& operator=(OpenedLinkFile&& other) noexcept;
    OpenedLinkFile(const OpenedLinkFile&) = delete;
    OpenedLinkFile& operator=(const OpenedLinkFile&) = delete;
    ~OpenedLinkFile();

    bool exists() const { return m_fd >= 0; }
    qsizetype size() const { return static_cast<qsizetype>(m_stamp.size); }
    const QString& path() const { return m_path; }
    int descriptor() const { return m_fd; }

    enum class Now
    {
        // The file at the path, of the size and time (to the nanosecond) it had when opened.
        Unchanged,
        // Written since, or another file at the path.
        Changed,
        // No file at the path any more.
        Gone
    };
    Now now() const;

private:
    QString m_path;
    int m_fd = -1;
    FileStamp m_stamp;
};

// What the read of a file tells on the way, on the reading thread: the whole lines of its first piece, in
// the buffer the rest is being read into (none when that piece is not valid UTF-8); then its line count,
// counted from small pieces of the file before the rest is read (the lines read may still differ, should
// the file change meanwhile); and, should the file change during the read, that it is read again: the
// first lines and the count are then of an older text.
struct LinkReadProgress
{
    std::function<void(LinkText)> firstLines;
    std::function<void(qsizetype)> lineCount;
    std::function<void()> readAgain;
};

// The lines of the opened file, read whole into memory made ready for it (big files in parts on several
// threads), then split. No file gives no lines. A file written or replaced while it was read is read
// again from its path (the progress is told of the first read only); one gone from its path, or one that
// cannot be read, throws AppError "Cannot open file ...". `stop` ends the read early with no lines.
LinkText readLinkText(OpenedLinkFile file, const std::atomic<bool>* stop = nullptr,
                      const LinkReadProgress& progress = {});
LinkText readLinkText(const QString& path, const std::atomic<bool>* stop = nullptr,
                      const LinkReadProgress& progress = {});

// For tests: reads happen in pieces of at most `piece` bytes (0: the usual size) while one lives, and
// `beforeRecheck` runs on the reading thread once a read is in memory, before the file is looked at again.
class LinkReadHook final
{
public:
    explicit LinkReadHook(qsizetype piece, std::function<void()> beforeRecheck = {});
    ~LinkReadHook();
    LinkReadHook(const LinkReadHook&) = delete;
    LinkReadHook& operator=(const LinkReadHook&) = delete;
};
