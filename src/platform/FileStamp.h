#pragma once

#include <QString>
#include <QtGlobal>

// What tells one state of a file from another without reading it: which file it is (device and inode),
// its size, and the times of its last write and last change to the nanosecond. A rewrite to the same
// size, or another file put at the path, gives another stamp.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    // The file at path; no file gives the stamp of none (size -1).
    static FileStamp ofPath(const QString& path);
    // The file open as fd.
    static FileStamp ofDescriptor(int fd);

    bool exists() const { return size >= 0; }
    bool operator==(const FileStamp&) const = default;
};
