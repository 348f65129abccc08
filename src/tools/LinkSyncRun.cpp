#include "tools/LinkSyncRun.h"

#include "platform/AppError.h"
#include "platform/SWSystem.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>

using LinkSync::Action;
using LinkSync::Side;

namespace {

bool sameFile(const QString& a, const QString& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a.toStdString(), b.toStdString(), ec) && !ec;
}

// The same text for every path that leads to one file, whether the file exists yet or not.
QString identity(const QString& path)
{
    const QFileInfo info(path);
    const QString existing = info.canonicalFilePath();
    if (!existing.isEmpty())
        return existing;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// A file marked read-only stays as it is, whoever runs the program: replacing it by a rename would
// get past the mark, which a privileged user's write would ignore too.
bool isReadOnly(const QString& path)
{
    const QFileInfo info(path);
    constexpr auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !info.isSymLink() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

} // namespace

LinkSyncRun::LinkSyncRun(LinkStore primary, LinkStore secondary)
    : m_stores{std::move(primary), std::move(secondary)}
{
    for (int i = 0; i < 2; ++i) {
        m_lists[i] = LinkSync::readLinesIfAny(m_stores[i].categoryListPath());
        m_listed[i] = LinkSync::TextIndex(m_lists[i]);
    }
}

void LinkSyncRun::performAll(const QList<Action>& actions)
{
    for (const Action& action : actions)
        perform(action);
}

void LinkSyncRun::perform(const Action& action)
{
    switch (action.kind) {
    case Action::Kind::Settle:
        settle(action.side, action.name);
        break;
    case Action::Kind::Copy:
        copy(action);
        break;
    case Action::Kind::Merge:
        mergeFiles(action);
        break;
    case Action::Kind::Skip:
        m_skipped.append(action.name);
        break;
    }
}

bool LinkSyncRun::insideEitherFolder(const QString& path) const
{
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return true; // no such folder: nothing can be written there
    for (const LinkStore& side : m_stores) {
        const QString root = QFileInfo(side.dataPath()).canonicalFilePath();
        if (!root.isEmpty() && (folder == root || folder.startsWith(root + QLatin1Char('/'))))
            return true;
    }
    return false;
}

int LinkSyncRun::refusal(Side side, const QString& path) const
{
    if (side == Side::Secondary) {
        if (QFileInfo(path).isSymLink())
            return ELOOP;
        if (!insideEitherFolder(path))
            return EXDEV;
    }
    return isReadOnly(path) ? EACCES : 0;
}

void LinkSyncRun::checkTarget(Side side, const QString& path) const
{
    if (const int code = refusal(side, path))
        throw AppError::cannotCreate(path, AppError::systemText(code));
}

void LinkSyncRun::settle(Side side, const QString& name)
{
    const int i = index(side);
    if (!m_listed[i].contains(name)) {
        m_lists[i].append(name);
        m_listed[i].append(name);
    }
    const LinkStore& target = store(side);
    checkTarget(side, target.categoryListPath());
    target.writeCategoryList(m_lists[i]);
    const QString folder = target.linkFolder();
    errno = 0;
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw AppError::cannotCreate(folder, AppError::systemText(errno ? errno : EACCES));
}

void LinkSyncRun::copy(const Action& action)
{
    const Side from = action.side;
    const Side to = LinkSync::other(from);
    const QString source = store(from).linkFilePath(action.nameOn(from));
    const QString target = store(to).linkFilePath(action.nameOn(to));
    // One file under two names (a partner folder whose Link folder leads to ours): copying it onto
    // itself changes nothing.
    if (QFileInfo::exists(source) && QFileInfo::exists(target) && sameFile(source, target))
        return;
    int code = refusal(LinkSync::other(from), target);
    if (!code && from == Side::Secondary && QFileInfo(source).isSymLink())
        code = ELOOP;
    if (code)
        throw SWSystem::CopyFailed(code, target);
    SWSystem::CopyFileOrRaise(source, target, true);
}

void LinkSyncRun::mergeFiles(const Action& action)
{
    const QString primaryFile = store(Side::Primary).linkFilePath(action.nameOn(Side::Primary));
    const QString secondaryFile = store(Side::Secondary).linkFilePath(action.nameOn(Side::Secondary));
    if (QFileInfo::exists(primaryFile) && QFileInfo::exists(secondaryFile) &&
        sameFile(primaryFile, secondaryFile))
        return;
    // A file merged with one file of the other side is never merged with a second one: the lines of
    // that second one would reach the first file's other names' files through it.
    const QString primaryId = identity(primaryFile);
    const QString secondaryId = identity(secondaryFile);
    const auto primaryPaired = m_mergedWith[0].constFind(primaryId);
    const auto secondaryPaired = m_mergedWith[1].constFind(secondaryId);
    if ((primaryPaired != m_mergedWith[0].cend() && *primaryPaired != secondaryId) ||
        (secondaryPaired != m_mergedWith[1].cend() && *secondaryPaired != primaryId)) {
        // Named as the partner spells it: a second listing there is what makes such a row.
        m_notMerged.append(action.nameOn(Side::Secondary));
        return;
    }
    checkTarget(Side::Primary, primaryFile);
    checkTarget(Side::Secondary, secondaryFile);
    // Each file keeps the encoding it was read in: a partner shared with an 8-bit program must still
    // read its own files, and a file that gains no line keeps every byte.
    TextFile::Text primary = LinkSync::readTextIfAny(primaryFile);
    TextFile::Text secondary = LinkSync::readTextIfAny(secondaryFile);
    LinkSync::Merged merged = LinkSync::merge(std::move(primary.lines), std::move(secondary.lines));
    TextFile::writeLines(primaryFile, merged.primary, primary.format);
    TextFile::writeLines(secondaryFile, merged.secondary, secondary.format);
    m_mergedWith[0].insert(primaryId, secondaryId);
    m_mergedWith[1].insert(secondaryId, primaryId);
}
