#pragma once

#include "store/LinkStore.h"
#include "tools/LinkSync.h"

#include <QHash>
#include <QString>
#include <QStringList>

// One "Synchronize": performs the steps of LinkSync::plan on the two data folders in order. A failed step
// throws AppError and ends the run; what was written before stays. Every file is replaced whole (a failed
// write leaves the old file). The partner's folder is outside input: its symbolic links are neither read
// nor written by a copy or a merge, and nothing is written outside the two data folders.
class LinkSyncRun final
{
public:
    // Reads both sides' Category.dat; the lists then gather every name the run adds.
    LinkSyncRun(LinkStore primary, LinkStore secondary);

    void perform(const LinkSync::Action& action);
    void performAll(const QList<LinkSync::Action>& actions);

    // The names that could not be file names, in the order met: nothing was written for them.
    const QStringList& skipped() const { return m_skipped; }
    // The names not mirrored because a file of theirs was merged with another file of the other side
    // earlier in the run (names that differ only in letter case on one side): a run never merges two
    // files of one side into each other. Nothing was written for them. Named as the partner spells them.
    const QStringList& notMerged() const { return m_notMerged; }

private:
    static int index(LinkSync::Side side) { return side == LinkSync::Side::Primary ? 0 : 1; }
    const LinkStore& store(LinkSync::Side side) const { return m_stores[index(side)]; }

    void settle(LinkSync::Side side, const QString& name);
    void copy(const LinkSync::Action& action);
    void mergeFiles(const LinkSync::Action& action);
    // Why a file may not be written (an error code), 0 when it may: a read-only file; on the partner's
    // side a symbolic link (the write would land wherever it points) or a file whose folder leads out of
    // both data folders.
    int refusal(LinkSync::Side side, const QString& path) const;
    void checkTarget(LinkSync::Side side, const QString& path) const;
    bool insideEitherFolder(const QString& path) const;

    LinkStore m_stores[2];
    QStringList m_lists[2];
    LinkSync::TextIndex m_listed[2];
    QStringList m_skipped;
    QStringList m_notMerged;
    // Per side: each file merged in this run, and the file of the other side it was merged with.
    QHash<QString, QString> m_mergedWith[2];
};
