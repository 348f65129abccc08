#include "platform/TempFolder.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True when `folder` is a real folder of this user that nobody else can enter (made so if it is ours).
bool isOwnFolder(const QString& folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (own && (info.st_mode & 077) != 0)
        own = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return own;
}

QMutex g_mutex;
// The folder of a random name made when the usual name was taken, and the temporary folder it is in.
QString g_fallbackBase;
QString g_fallback;

} // namespace

namespace TempFolder {

QString path()
{
    const QString base = QDir::tempPath();
    if (base.isEmpty())
        return {};
    const QString own = base + QStringLiteral("/quorrel-") + QString::number(::geteuid());
    // Made with no rights for others from the start, so there is no moment at which they could enter.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (isOwnFolder(own))
        return own + QLatin1Char('/');

    const QMutexLocker lock(&g_mutex);
    if (g_fallbackBase == base && isOwnFolder(g_fallback))
        return g_fallback + QLatin1Char('/');
    QByteArray pattern = QFile::encodeName(own + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(pattern.data()))
        return {};
    g_fallbackBase = base;
    g_fallback = QFile::decodeName(pattern);
    return g_fallback + QLatin1Char('/');
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    const QString folder = path();
    if (folder.isEmpty())
        throw AppError::cannotCreate(name, AppError::systemText(ENOENT));
    TextFile::replaceFile(folder + name, {bytes}, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace TempFolder
