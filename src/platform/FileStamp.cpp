/*
 * Fills a FileStamp from stat or fstat; when either fails, the default stamp comes back, whose
 * size -1 means no file.
 */
#include "platform/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec& time)
{
    // For example, 2 seconds and 5 nanoseconds give 2000000005.
    return static_cast<qint64>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat& info)
{
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

} // namespace

FileStamp FileStamp::ofPath(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampOf(info);
}

FileStamp FileStamp::ofDescriptor(int fd)
{
    struct stat info = {};
    // A negative descriptor is never handed to fstat.
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return {};
    return stampOf(info);
}
