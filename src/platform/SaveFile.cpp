/*
 * Writes a file under a temporary name and renames it over the target only after every byte is
 * written, so the target holds either its old content or the whole new one. The calls run in
 * order: open creates and locks the temporary file, write fills it, and commit sets permissions,
 * optionally syncs and renames. Any failure stores errno and removes the temporary file. copy
 * follows the same path for a whole file, savedName recognises temporary names, and removeLeftover
 * deletes those that no running save still locks.
 */
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Read at each commit. Because it is atomic, a commit on another thread sees either the hook or
// null.
std::atomic<std::function<void(const QString&)>*> g_beforeRename{nullptr};

constexpr QLatin1StringView kSaveMark(".quorrel-save-");
constexpr int kRandomLength = 6;
// sizeof minus one in randomSuffix leaves out the terminating null.
constexpr char kRandomChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isRandomChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

QByteArray randomSuffix()
{
    QByteArray suffix(kRandomLength, Qt::Uninitialized);
    for (char& c : suffix)
        c = kRandomChars[QRandomGenerator::global()->bounded(int(sizeof(kRandomChars) - 1))];
    return suffix;
}

// Where the links at path lead, else path itself (also for a loop of links).
QString followLinks(const QString& path)
{
    QFileInfo info(path);
    // symLinkTarget gives an absolute path, so a relative link resolves against the link's own
    // folder.
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

// True while `name` is the file open at `fd`, not something put under the name since.
bool nameIsFile(const QByteArray& name, int fd)
{
    struct stat byName = {};
    struct stat open = {};
    // lstat compares a link now under the name as the link itself, not what it points to.
    return ::lstat(name.constData(), &byName) == 0 && ::fstat(fd, &open) == 0 &&
           byName.st_dev == open.st_dev && byName.st_ino == open.st_ino;
}

} // namespace

SaveFile::SaveFile(const QString& path, Links links)
    : m_target(links == Links::Follow ? followLinks(path) : path)
{
}

SaveFile::~SaveFile()
{
    discard();
}

bool SaveFile::fail(int code)
{
    // A zero errno still counts as a failure, reported as EIO.
    m_error = code ? code : EIO;
    discard();
    return false;
}

void SaveFile::discard()
{
    if (m_fd < 0)
        return;
    // The temporary name is unlinked only while it still names this file, so a file put there by
    // someone else stays.
    if (nameIsFile(m_tempName, m_fd))
        ::unlink(m_tempName.constData());
    ::close(m_fd);
    m_fd = -1;
    m_tempName.clear();
}

bool SaveFile::open(std::optional<mode_t> permissions)
{
    // Reopening drops any temporary file left by an earlier open.
    discard();
    m_error = 0;
    const QByteArray target = QFile::encodeName(m_target);
    m_permissions = permissions;
    struct stat replaced = {};
    // Without explicit permissions, an existing regular target lends its bits; a new file gets
    // 0666 filtered by the umask.
    if (!m_permissions && ::lstat(target.constData(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        m_permissions = replaced.st_mode & 0777;
    // A file that gets its bits at the end is nobody else's to read until then.
    const mode_t createMode = m_permissions ? 0600 : 0666;
    // The file's name and the mark may be too long a name where the file's own name is long.
    const qsizetype slash = target.lastIndexOf('/');
    // slash is -1 when the target has no folder, so folder is empty and base is the whole name.
    const QByteArray folder = target.first(slash + 1);
    const QByteArray base = target.sliced(slash + 1);
    const long longest = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    // pathconf gives -1 when there is no limit, and the long form is then used. Example: a
    // 250-byte base plus the 14-byte mark and 6 random characters exceeds 255, so the file is made
    // from the folder, mark and suffix alone.
    const bool withName = longest <= 0 || base.size() + kSaveMark.size() + kRandomLength <= longest;
    // EEXIST and EINTR try another random name; any other error ends the open.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = (withName ? target : folder) +
                                QByteArrayView(kSaveMark.data(), kSaveMark.size()) + randomSuffix();
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR)
                continue;
            return fail(errno);
        }
        // Held until the file is in place. A file system without locks saves unlocked.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        // A start that took the new file for a leftover before the lock was taken has removed it.
        struct stat created = {};
        if (::fstat(fd, &created) != 0) {
            const int code = errno;
            ::unlink(name.constData());
            ::close(fd);
            return fail(code);
        }
        // A link count of 0 means the name is already gone, so writing here could never reach the
        // target.
        if (created.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_tempName = name;
        return true;
    }
    return fail(EEXIST);
}

bool SaveFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Each call writes at most 1 GiB; a short write advances the pointer and loops.
        const ssize_t got = ::write(m_fd, data, static_cast<size_t>(std::min<qsizetype>(left, 1 << 30)));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (got == 0)
            return fail(EIO);
        data += got;
        left -= got;
    }
    return true;
}

bool SaveFile::commit(Sync sync)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    // The final bits are applied only now, after the file was created with 0600.
    if (m_permissions && ::fchmod(m_fd, *m_permissions) != 0)
        return fail(errno);
    // A full disk may show only here, when the blocks are allocated.
    if (sync == Sync::ToDisk && ::fdatasync(m_fd) != 0 && errno != EINVAL)
        return fail(errno);
    // Lets tests act on the target just before it is replaced.
    if (const auto* hook = g_beforeRename.load())
        (*hook)(m_target);
    // On failure, fail() removes the temporary file and the target is left as it was.
    if (::rename(m_tempName.constData(), QFile::encodeName(m_target).constData()) != 0)
        return fail(errno);
    ::close(m_fd);
    m_fd = -1;
    m_tempName.clear();
    return true;
}

int SaveFile::copy(const QString& source, const QString& target, bool overwrite)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO, which the S_ISREG check then rejects.
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return errno;
    const auto closeSource = qScopeGuard([in] { ::close(in); });
    struct stat info = {};
    if (::fstat(in, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    if (QFileInfo::exists(target) && !overwrite)
        return EEXIST;
    SaveFile copy(target, Links::Replace);
    // The source's bits are passed explicitly, so the copy never takes the replaced target's bits.
    if (!copy.open(info.st_mode & 0777))
        return copy.error();
    // On an early return, copy's destructor discards the temporary file.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        if (!copy.write(QByteArrayView(buffer.constData(), got)))
            return copy.error();
    }
    // Returns 0 on success, otherwise the errno stored by the failed step.
    return copy.commit() ? 0 : copy.error();
}

std::optional<QStringView> SaveFile::savedName(QStringView name)
{
    // Example: for "a.txt" followed by the mark and six random letters, mark is 5 and "a.txt"
    // comes back. A name made in the folder alone gives an empty view.
    const qsizetype mark = name.size() - kRandomLength - kSaveMark.size();
    if (mark < 0 || name.sliced(mark, kSaveMark.size()) != kSaveMark ||
        !std::all_of(name.end() - kRandomLength, name.end(), isRandomChar))
        return std::nullopt;
    return name.first(mark);
}

bool SaveFile::removeLeftover(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat info = {};
    // A save under way holds its lock; one cut short by a kill lost it with its process.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && nameIsFile(name, fd))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

SaveFile::BeforeRename::BeforeRename(std::function<void(const QString&)> hook) : m_hook(std::move(hook))
{
    // The pointer refers to this object's member, so the object must outlive every commit that may
    // call it.
    g_beforeRename = &m_hook;
}

SaveFile::BeforeRename::~BeforeRename()
{
    g_beforeRename = nullptr;
}
