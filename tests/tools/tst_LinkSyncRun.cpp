/*
 * Drives LinkSyncRun over two TestFolder data folders and checks what lands on disk. Settle puts a
 * name on one side's Category.dat and makes its Link folder, Copy takes one side's link file to
 * the other, Merge appends to each file of a pair the lines it lacks, and Skip only records the
 * name. performAll runs the steps in order, and a failure surfaces as an AppError whose text
 * runAll returns, with earlier steps kept. Other slots check that bytes and encodings survive,
 * that the partner's files are found whatever their case, and that links leading elsewhere are not
 * written through.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "store/LinkStore.h"
#include "tools/LinkSyncRun.h"

#include <cerrno>

using LinkSync::Action;
using LinkSync::Side;
using K = LinkSync::Action::Kind;

namespace {

const auto P = Side::Primary;
const auto S = Side::Secondary;

// The error of a copy that failed with the code: the code and the system's text for it.
QString copyFailed(int code, const QString& target)
{
    return QStringLiteral("Copy Failed (%1): %2").arg(code).arg(target);
}

// The error text of the run, or empty when it ended well.
QString runAll(LinkSyncRun& run, const QList<Action>& actions)
{
    // Only AppError is caught. An empty string means performAll returned normally.
    try {
        run.performAll(actions);
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestLinkSyncRun : public QObject
{
    Q_OBJECT
private slots:
    void copiesAndAppendsNamesAtTheEnd()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Category.dat"), {"Zeta", "Alpha"});
        here.writeLines(QStringLiteral("Link/Alpha.dat"), {"a=1", "b=2"});
        there.writeLines(QStringLiteral("Category.dat"), {"Beta"});
        there.writeLines(QStringLiteral("Link/Beta.dat"), {"x=9"});
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // Settle S then Copy P carries Alpha to the partner, and Settle P then Copy S carries Beta
        // here.
        QCOMPARE(runAll(run, {{K::Settle, S, "Alpha"},
                              {K::Copy, P, "Alpha"},
                              {K::Settle, P, "Beta"},
                              {K::Copy, S, "Beta"}}),
                 QString());
        // New names go to the end of a list and are not sorted in, so the partner's list ends
        // Beta, Alpha.
        QCOMPARE(there.readLines(QStringLiteral("Category.dat")), (QStringList{"Beta", "Alpha"}));
        QCOMPARE(here.readLines(QStringLiteral("Category.dat")), (QStringList{"Zeta", "Alpha", "Beta"}));
        // The copy matches byte for byte.
        QCOMPARE(there.read(QStringLiteral("Link/Alpha.dat")), here.read(QStringLiteral("Link/Alpha.dat")));
        QCOMPARE(here.readLines(QStringLiteral("Link/Beta.dat")), QStringList{"x=9"});
    }

    // A data folder the Windows program wrote (8-bit text, lines that happen to be valid UTF-8 among
    // them) mirrored with a copy of itself: what did not change keeps every byte, and a line gained is
    // written in the file's own encoding.
    void mirroringKeepsEachFilesEncoding()
    {
        TestFolder here;
        TestFolder there;
        const QByteArray list("Food\r\nNews\r\n");
        const QByteArray food("Cr\xE8me br\xFBl\xE9"
                              "e=http://a/\r\nCAF\xC9\x85=http://b/\r\n\xC3\xA9=http://c/\r\n");
        const QByteArray news("\x93Zeitung\x94=http://z/\r\n");
        const QByteArray newsThere = news + "Gr\xFC\xDF"
                                            "e=http://g/\r\n";
        for (TestFolder* side : {&here, &there}) {
            side->write(QStringLiteral("Category.dat"), list);
            side->write(QStringLiteral("Link/Food.dat"), food);
        }
        here.write(QStringLiteral("Link/News.dat"), news);
        there.write(QStringLiteral("Link/News.dat"), newsThere);
        // Food is identical on both sides, and News has one extra line on the partner. Both pair
        // up, and the Mirror plan turns them into two Merges.
        const LinkSync::Comparison comparison =
            LinkSync::compare(LinkStore(here.path()), LinkStore(there.path()));
        QCOMPARE(comparison.both.size(), 2);
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        QCOMPARE(runAll(run, LinkSync::plan({}, {}, comparison.both, LinkSync::Mode::Mirror,
                                            LinkSync::Direction::MuchToLess)),
                 QString());
        // Every file ends with the partner's exact bytes. Unchanged files are not re-encoded, and
        // the line gained here is written in the same 8-bit bytes as the partner's.
        for (TestFolder* side : {&here, &there}) {
            QCOMPARE(side->read(QStringLiteral("Category.dat")), list);
            QCOMPARE(side->read(QStringLiteral("Link/Food.dat")), food);
            QCOMPARE(side->read(QStringLiteral("Link/News.dat")), newsThere);
        }
    }

    void settlingMakesTheLinkFolderAndSavesEvenAListedName()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Category.dat"), {"A"});
        // Settle of "A" finds "a" already listed by case and adds nothing. The check below shows
        // the list was written anyway.
        there.write(QStringLiteral("Category.dat"), "a\n"); // an LF file becomes CR LF: it was saved
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        run.perform({K::Settle, S, "A"});
        QCOMPARE(there.read(QStringLiteral("Category.dat")), QByteArray("a\r\n"));
        // Settle also makes the partner's Link folder, which did not exist.
        QVERIFY(QFileInfo(there.file(QStringLiteral("Link"))).isDir());
    }

    void aMissingSourceStopsTheRunAfterWhatWasDone()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Category.dat"), {"Has", "Lacks"});
        here.writeLines(QStringLiteral("Link/Has.dat"), {"h=1"});
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // "Lacks" is listed here but has no link file. Its Copy fails after its Settle has already
        // added it on the partner, and the last step never runs.
        const QString error = runAll(run, {{K::Settle, S, "Has"},
                                           {K::Copy, P, "Has"},
                                           {K::Settle, S, "Lacks"},
                                           {K::Copy, P, "Lacks"},
                                           {K::Settle, S, "Never"}});
        QCOMPARE(error, copyFailed(ENOENT, there.file("Link/Lacks.dat")));
        QCOMPARE(there.readLines(QStringLiteral("Link/Has.dat")), QStringList{"h=1"});
        // Steps before the failure stay done: Has was copied and both names reached the list, but
        // "Never" did not.
        QCOMPARE(there.readLines(QStringLiteral("Category.dat")), (QStringList{"Has", "Lacks"}));
    }

    void aReadOnlyTargetStaysAsItIs()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Link/N.dat"), {"new=1"});
        there.writeLines(QStringLiteral("Link/N.dat"), {"old=1"});
        const QString target = there.file(QStringLiteral("Link/N.dat"));
        // With only read permission for the owner, writing the partner's file is refused.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        QCOMPARE(runAll(run, {{K::Copy, P, "N"}}), copyFailed(EACCES, target));
        QCOMPARE(there.readLines(QStringLiteral("Link/N.dat")), QStringList{"old=1"});
        // Merge fails to create its output there, and neither side changes: this side does not
        // gain "old=1" either.
        QVERIFY(runAll(run, {{K::Merge, P, "N"}}).startsWith(QStringLiteral("Cannot create file")));
        QCOMPARE(there.readLines(QStringLiteral("Link/N.dat")), QStringList{"old=1"});
        QCOMPARE(here.readLines(QStringLiteral("Link/N.dat")), QStringList{"new=1"});
    }

    void findsThePartnersFilesWhateverTheirCase()
    {
        TestFolder here;
        TestFolder there;
        there.writeLines(QStringLiteral("Link/NEWS.dat"), {"n=1"});
        here.writeLines(QStringLiteral("Link/News.dat"), {"m=1"});
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // The partner's NEWS.dat pairs with News by case. Each file gains the other's line at its
        // end, and no file in this side's spelling appears there.
        run.perform({K::Merge, P, "News"});
        QCOMPARE(there.readLines(QStringLiteral("Link/NEWS.dat")), (QStringList{"n=1", "m=1"}));
        QCOMPARE(here.readLines(QStringLiteral("Link/News.dat")), (QStringList{"m=1", "n=1"}));
        QVERIFY(!there.exists(QStringLiteral("Link/News.dat")));
    }

    // Two link files whose names differ only in letter case, made by hand: each side's file of a row is
    // the one its own list spells exactly, and a file the partner lacks in that spelling stays apart.
    void mirroringPairsTheExactSpellings()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Category.dat"), {"News", "news", "Work"});
        here.writeLines(QStringLiteral("Link/News.dat"), {"big=1"});
        here.writeLines(QStringLiteral("Link/news.dat"), {"small=1"});
        here.writeLines(QStringLiteral("Link/Work.dat"), {"w=1"});
        there.writeLines(QStringLiteral("Category.dat"), {"news", "WORK"});
        there.writeLines(QStringLiteral("Link/news.dat"), {"theirs=1"});
        there.writeLines(QStringLiteral("Link/WORK.dat"), {"v=1"});
        // There are two rows, "news" with "news" and "Work" with "WORK". "News" pairs with
        // nothing.
        const LinkSync::Comparison rows = LinkSync::compare(LinkStore(here.path()), LinkStore(there.path()));
        QCOMPARE(rows.both.size(), 2);
        QCOMPARE(rows.both.at(0).linksP, 1);
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        QCOMPARE(runAll(run, LinkSync::plan({}, {}, rows.both, LinkSync::Mode::Mirror, {})), QString());
        QCOMPARE(here.readLines(QStringLiteral("Link/news.dat")), (QStringList{"small=1", "theirs=1"}));
        QCOMPARE(there.readLines(QStringLiteral("Link/news.dat")), (QStringList{"theirs=1", "small=1"}));
        // This side's News.dat had no row and stays as it was. The partner's WORK.dat keeps its
        // spelling and gains no Work.dat beside it.
        QCOMPARE(here.readLines(QStringLiteral("Link/News.dat")), QStringList{"big=1"});
        QCOMPARE(here.readLines(QStringLiteral("Link/Work.dat")), (QStringList{"w=1", "v=1"}));
        QCOMPARE(there.readLines(QStringLiteral("Link/WORK.dat")), (QStringList{"v=1", "w=1"}));
        QVERIFY(!there.exists(QStringLiteral("Link/Work.dat")));
    }

    // Whatever the steps, a file is merged with one file of the other side only: two files of one side
    // never reach each other through the other side's file. The step refused is named at the end.
    void neverMergesTwoFilesOfOneSideIntoEachOther_data()
    {
        QTest::addColumn<bool>("twoFilesHere");
        QTest::newRow("two files on this side") << true;
        QTest::newRow("two files on the partner's side") << false;
    }
    void neverMergesTwoFilesOfOneSideIntoEachOther()
    {
        QFETCH(bool, twoFilesHere);
        TestFolder here;
        TestFolder there;
        // The "two" side holds news.dat and News.dat as separate files, and the "one" side holds
        // only news.dat.
        TestFolder& two = twoFilesHere ? here : there;
        TestFolder& one = twoFilesHere ? there : here;
        two.writeLines(QStringLiteral("Link/news.dat"), {"small=1"});
        two.writeLines(QStringLiteral("Link/News.dat"), {"big=1"});
        one.writeLines(QStringLiteral("Link/news.dat"), {"other=1"});
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // The second step pairs the one side's file with the other of the two.
        const Action second =
            twoFilesHere ? Action{K::Merge, P, "News"} : Action{K::Merge, P, "news", "News"};
        // The first step pairs the two news.dat files. Its repeat adds nothing, since each file
        // already holds the other's line.
        QCOMPARE(runAll(run, {{K::Merge, P, "news"}, second, {K::Merge, P, "news"}}), QString());
        // The refused second step is reported by the name it has on the partner's side.
        QCOMPARE(run.notMerged(), QStringList{second.nameOn(S)});
        QCOMPARE(two.readLines(QStringLiteral("Link/News.dat")), QStringList{"big=1"});
        QCOMPARE(two.readLines(QStringLiteral("Link/news.dat")), (QStringList{"small=1", "other=1"}));
        QCOMPARE(one.readLines(QStringLiteral("Link/news.dat")), (QStringList{"other=1", "small=1"}));
    }

    void mergingNeedsTheLinkFolders()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // With no Link folder on the partner, Merge fails and, unlike Settle, does not make the
        // folder.
        QVERIFY(runAll(run, {{K::Merge, P, "A"}}).startsWith(QStringLiteral("Cannot create file")));
        QVERIFY(!there.exists(QStringLiteral("Link")));
    }

    void skipsNamesThatCannotBeFileNames()
    {
        TestFolder here;
        TestFolder there;
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // Skip steps collect their names in order in skipped() and write nothing, not even the
        // partner's Category.dat.
        run.performAll({{K::Skip, S, "../x"}, {K::Skip, P, "a:b"}});
        QCOMPARE(run.skipped(), (QStringList{"../x", "a:b"}));
        QVERIFY(!there.exists(QStringLiteral("Category.dat")));
    }

    // A partner's file that is a symbolic link is neither written through nor copied from: it may lead
    // anywhere.
    void neverFollowsThePartnersLinks()
    {
        TestFolder here;
        TestFolder there;
        TestFolder outside;
        outside.writeLines(QStringLiteral("victim.txt"), {"keep"});
        here.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        // An empty Keep.dat makes the partner's Link a real folder before the symbolic links are
        // placed in it.
        there.writeLines(QStringLiteral("Link/Keep.dat"), {});
        QVERIFY(QFile::link(outside.file(QStringLiteral("victim.txt")),
                            there.file(QStringLiteral("Link/A.dat"))));
        QVERIFY(QFile::link(outside.file(QStringLiteral("victim.txt")),
                            there.file(QStringLiteral("Category.dat"))));
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        for (const Action& step : QList<Action>{{K::Merge, P, "A"}, {K::Settle, S, "A"}})
            QVERIFY(runAll(run, {step}).startsWith(QStringLiteral("Cannot create file")));
        // Copying onto the link and copying from it both fail with ELOOP. The path reported is the
        // target, which is this side's file when the partner's link is the source.
        QCOMPARE(runAll(run, {{K::Copy, P, "A"}}),
                 copyFailed(ELOOP, there.file(QStringLiteral("Link/A.dat"))));
        QCOMPARE(runAll(run, {{K::Copy, S, "A"}}),
                 copyFailed(ELOOP, here.file(QStringLiteral("Link/A.dat"))));
        QCOMPARE(outside.readLines(QStringLiteral("victim.txt")), QStringList{"keep"});
        QCOMPARE(here.readLines(QStringLiteral("Link/A.dat")), QStringList{"a=1"});
    }

    // A partner whose Link folder leads out of both data folders gets nothing written into it.
    void writesNothingOutsideBothFolders()
    {
        TestFolder here;
        TestFolder there;
        TestFolder outside;
        here.writeLines(QStringLiteral("Link/A.dat"), {"a=1"});
        // The partner's whole Link folder is a symbolic link into a third folder.
        QVERIFY(QFile::link(outside.path(), there.file(QStringLiteral("Link"))));
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // The copy is refused with EXDEV and Merge fails to create its output, so the third folder
        // stays empty.
        QCOMPARE(runAll(run, {{K::Copy, P, "A"}}),
                 copyFailed(EXDEV, there.file(QStringLiteral("Link/A.dat"))));
        QVERIFY(runAll(run, {{K::Merge, P, "A"}}).startsWith(QStringLiteral("Cannot create file")));
        QVERIFY(QDir(outside.path()).isEmpty());
    }

    // A partner whose Link folder is ours: a file copied onto itself must not be lost.
    void aFileCopiedOntoItselfStaysWhole()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Link/A.dat"), {"a=1", "b=2"});
        // Both sides' A.dat are now one file reached through two paths.
        QVERIFY(QFile::link(here.file(QStringLiteral("Link")), there.file(QStringLiteral("Link"))));
        LinkSyncRun run{LinkStore(here.path()), LinkStore(there.path())};
        // Copies in both directions and a merge of the file with itself all succeed, and the file
        // keeps its two lines with none lost or doubled.
        QCOMPARE(runAll(run, {{K::Copy, P, "A"}, {K::Copy, S, "A"}, {K::Merge, P, "A"}}), QString());
        QCOMPARE(here.readLines(QStringLiteral("Link/A.dat")), (QStringList{"a=1", "b=2"}));
    }
};

QTEST_GUILESS_MAIN(TestLinkSyncRun)
#include "tst_LinkSyncRun.moc"
