#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// A whole file written under a name of its own beside the file and renamed over it at the end: a reader
// sees the old file or the new one, never a part, and a save that fails or is abandoned leaves the old
// file as it was. The name it takes meanwhile is the file's name, ".quorrel-save-" and six random
// letters or digits (without the file's name where that would be too long a name), created only where
// nothing stands (never through a link) and locked while the save lasts, so that a later start can tell
// a save cut short by a kill from one under way and remove only the first (removeLeftover).
// Failures give the errno value of the step that failed, so that callers name the system's reason.
class SaveFile final
{
public:
    enum class Links
    {
        // A symbolic link under the name is followed, as an editor follows it: the file it leads to is
        // replaced. For the data folder, whose owner placed any link there.
        Follow,
        // Whatever stands under the name, a link someone else planted included, is replaced and never
        // written through. For folders that others can reach.
        Replace,
    };

    explicit SaveFile(const QString& path, Links links = Links::Follow);
    // A save not committed is removed.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Creates the file beside the target. With permissions the new file gets exactly these bits; without,
    // it keeps those of the file it replaces, or a new file gets the usual ones (the umask applies).
    bool open(std::optional<mode_t> permissions = std::nullopt);
    bool write(QByteArrayView bytes);
    enum class Sync
    {
        // The new file reaches the disk before it is put in place: after a crash of the system the
        // name holds the old file or the whole new one.
        ToDisk,
        // For a copy that is simply made again (a working file, an export): no wait for the disk.
        Skip,
    };
    // Puts the new file in place.
    bool commit(Sync sync = Sync::ToDisk);

    // The errno value of the step that failed.
    int error() const { return m_error; }
    // The file that is replaced: the path, or where its links lead.
    const QString& target() const { return m_target; }

    // Copies the regular file at source to target the same way (a link under the target's name is
    // replaced; the copy gets the source's permissions); an existing target is replaced only with
    // overwrite. Returns 0, or the errno value of the step that failed; the target then stays as it was.
    static int copy(const QString& source, const QString& target, bool overwrite);

    // For a name that this class gives a file while it is saved, the name of the file saved (empty for the
    // short name of a file whose own name is long); nothing for any other name.
    static std::optional<QStringView> savedName(QStringView name);
    // Removes the file at path when it is a plain file of this user that no save holds (a save cut short
    // by a kill); true when it was removed. A link, a folder or a file of someone else stays.
    static bool removeLeftover(const QString& path);

    // For tests: runs on every commit just before the new file is put in place, with the target's path.
    class BeforeRename final
    {
    public:
        explicit BeforeRename(std::function<void(const QString& target)> hook);
        ~BeforeRename();
        BeforeRename(const BeforeRename&) = delete;
        BeforeRename& operator=(const BeforeRename&) = delete;

    private:
        std::function<void(const QString&)> m_hook;
    };

private:
    bool fail(int code);
    void discard();

    QString m_target;
    QByteArray m_tempName;
    std::optional<mode_t> m_permissions;
    int m_fd = -1;
    int m_error = 0;
};
