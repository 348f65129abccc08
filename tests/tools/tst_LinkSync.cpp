/*
 * Checks the LinkSync functions against fixed expectations: partner folder paths, line counts and
 * file sizes, the pairing of two category lists, the text index, the comparison of two LinkStores
 * on disk, the per-row decision, the action plan and the line merge. Most slots are data-driven.
 * Each *_data slot declares columns and rows, and the matching slot fetches one row at a time with
 * QFETCH or checks a result against a column with QTEST. Folders on disk come from TestFolder, and
 * captions() turns compare() rows into name lists so a whole row list can be checked in one
 * comparison.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/LinkOrder.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"
#include "tools/LinkSync.h"

using namespace LinkSync;

// QTest columns and QFETCH can carry only types known to the meta-type system, so these are
// declared before any *_data slot uses them as a column type.
Q_DECLARE_METATYPE(LinkSync::Mode)
Q_DECLARE_METATYPE(LinkSync::Direction)
Q_DECLARE_METATYPE(std::optional<LinkSync::RowStep>)

namespace {

const auto P = Side::Primary;
const auto S = Side::Secondary;

// Reduces rows to their names in order, so a list of BothRow can be compared with a QStringList
// column or literal.
QStringList captions(const QList<BothRow>& rows)
{
    QStringList names;
    for (const BothRow& row : rows)
        names.append(row.name);
    return names;
}

} // namespace

class TestLinkSync : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void partnerFolder_data()
    {
        // The expected folder keeps the text up to and including its last '/'. A trailing
        // separator therefore keeps the whole text, a final folder name is dropped like a file
        // name, and text with no separator gives an empty folder.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        // clang-format off
        QTest::newRow("program file") << "/home/u/Quorrel/quorrel" << "/home/u/Quorrel/";
        QTest::newRow("folder with separator") << "/home/u/Quorrel/" << "/home/u/Quorrel/";
        QTest::newRow("folder without separator names its parent") << "/home/u/Quorrel" << "/home/u/";
        QTest::newRow("no separator") << "quorrel" << "";
        // clang-format on
    }
    // clang-format on
    void partnerFolder()
    {
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QCOMPARE(LinkSync::partnerFolder(text), folder);
    }

    // clang-format off
    void countsLinesAsTextFileReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("lines");
        // This is 2^20 bytes of 'x'. The two read-piece rows take one byte less, so the CR lands
        // on index 2^20-1, the last of the first 2^20 bytes, and what follows it starts the next
        // 2^20.
        const QByteArray longLine(1 << 20, 'x');
        // clang-format off
        QTest::newRow("empty") << QByteArray() << qint64(0);
        // Breaks are LF, a lone CR or the pair CR LF. Text after the last break is a line, and a
        // final break adds no empty line, so "a\r\nb\r\nc\r\n" and "a\r\nb\r\nc" both count 3.
        QTest::newRow("3 lines, final break") << QByteArray("a\r\nb\r\nc\r\n") << qint64(3);
        QTest::newRow("3 lines, no final break") << QByteArray("a\r\nb\r\nc") << qint64(3);
        QTest::newRow("blank lines count") << QByteArray("\r\n\r\n\r\n") << qint64(3);
        QTest::newRow("LF only") << QByteArray("a\nb\n\nc") << qint64(4);
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << qint64(2);
        // Only a CR directly followed by LF is one break. "a\r\r\nb" is a, an empty line, then b,
        // and "a\n\rb" has LF first and so two breaks.
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << qint64(3);
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << qint64(3);
        QTest::newRow("CR LF across a read piece") << longLine.left((1 << 20) - 1) + "\r\ny" << qint64(2);
        QTest::newRow("CR ends a read piece") << longLine.left((1 << 20) - 1) + "\rz" << qint64(2);
        // clang-format on
        // A CR LF at every position within and across an 8-byte word.
        QByteArray mixed;
        // Piece i has i % 17 'k' bytes and ends in LF when i is a multiple of 5, else CR when it
        // is a multiple of 7, else CR LF. For example, i = 7 gives seven 'k' then CR, and i = 10
        // gives ten 'k' then LF.
        for (int i = 0; i < 300; ++i)
            mixed += QByteArray(i % 17, 'k') + (i % 5 == 0 ? "\n" : i % 7 == 0 ? "\r" : "\r\n");
        QTest::newRow("every alignment")
            << mixed << qint64(TextFile::splitLines(QString::fromLatin1(mixed)).size());
    }
    // clang-format on
    void countsLinesAsTextFileReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, lines);
        TestFolder folder;
        folder.write(QStringLiteral("x.dat"), bytes);
        // Checked both against the column and against TextFile::readLines on the same file, so
        // countLines must follow the reader's rules on every row.
        QCOMPARE(countLines(folder.file(QStringLiteral("x.dat"))), lines);
        QCOMPARE(countLines(folder.file(QStringLiteral("x.dat"))),
                 qint64(TextFile::readLines(folder.file(QStringLiteral("x.dat"))).size()));
    }

    void fileSizeIsSixtyFourBits()
    {
        TestFolder folder;
        // A file that does not exist reports -1, not 0.
        QCOMPARE(FileSizeOf(folder.file(QStringLiteral("missing.dat"))), qint64(-1));
        folder.write(QStringLiteral("big.dat"), "");
        QFile big(folder.file(QStringLiteral("big.dat")));
        // 2^32 + 5 = 4294967301 bytes, which would read as 5 if the size were cut to 32 bits.
        const qint64 size = (qint64(1) << 32) + 5; // sparse: takes no room on disk
        // Where the file system cannot hold this size, resize fails and the test is skipped rather
        // than failed.
        if (!big.resize(size))
            QSKIP("the file system cannot hold a file this large");
        QCOMPARE(FileSizeOf(big.fileName()), size);
    }

    // clang-format off
    void comparesNames_data()
    {
        // Names pair without regard to letter case, and every output keeps the order of the list
        // it came from. A case-only match is captioned with this side's spelling.
        QTest::addColumn<QStringList>("primary");
        QTest::addColumn<QStringList>("secondary");
        QTest::addColumn<QStringList>("onlyPrimary");
        QTest::addColumn<QStringList>("onlySecondary");
        QTest::addColumn<QStringList>("both");
        // clang-format off
        QTest::newRow("partner without Category.dat")
            << QStringList{"b", "a"} << QStringList{} << QStringList{"b", "a"} << QStringList{} << QStringList{};
        QTest::newRow("lists keep their order")
            << QStringList{"z", "m", "a"} << QStringList{"y", "m", "b"}
            << QStringList{"z", "a"} << QStringList{"y", "b"} << QStringList{"m"};
        QTest::newRow("case only: captioned as this side writes it")
            << QStringList{"News"} << QStringList{"NEWS"} << QStringList{} << QStringList{} << QStringList{"News"};
        // Pairing prefers the exact spelling, so "a" pairs with the partner's "a". The leftover
        // "A" still forms a second row under its own spelling rather than going to onlySecondary.
        QTest::newRow("twice on the partner, once here: two rows, the same spelling first")
            << QStringList{"a"} << QStringList{"A", "a"} << QStringList{} << QStringList{} << QStringList{"a", "A"};
        // With "News" and "news" here and "news" there, the row is the exact pair "news". The
        // unpaired "News" appears in no output, and the next row shows the same on the other side.
        QTest::newRow("the exact spelling wins")
            << QStringList{"News", "news"} << QStringList{"news"} << QStringList{} << QStringList{} << QStringList{"news"};
        QTest::newRow("twice here, once there: one row")
            << QStringList{"a", "A"} << QStringList{"a"} << QStringList{} << QStringList{} << QStringList{"a"};
        // "x" and "X" give two rows, while "X2" matches nothing and stays partner-only.
        QTest::newRow("three times there, once here: two rows")
            << QStringList{"x"} << QStringList{"X", "x", "X2"} << QStringList{} << QStringList{"X2"}
            << QStringList{"x", "X"};
        // "CAFÉ" matches "Café" by case. "Cafe" without the accent does not, so it stays on the
        // partner's list.
        QTest::newRow("accented names by the collation")
            << QStringList{"Café"} << QStringList{"CAFÉ", "Cafe"} << QStringList{} << QStringList{"Cafe"}
            << QStringList{"Café"};
        // clang-format on
    }
    // clang-format on
    void comparesNames()
    {
        QFETCH(QStringList, primary);
        QFETCH(QStringList, secondary);
        const Comparison result = compareNames(primary, secondary);
        QTEST(result.onlyPrimary, "onlyPrimary");
        QTEST(result.onlySecondary, "onlySecondary");
        QTEST(captions(result.both), "both");
    }

    // The fast index finds what the store's own finder finds.
    // clang-format off
    void indexAgreesWithTheStoresFinder_data()
    {
        QTest::addColumn<QString>("query");
        // The queries cover case variants, ß against SS, accents, a full-width letter, a control
        // character, a titlecase digraph and a ligature. The test asks only that both finders give
        // the same index, whichever it is.
        const QStringList queries{"a=http://x", "A=HTTP://X", "Straße", "STRASSE", "strasse",
                                  "Café=1",     "CAFÉ=1",     "cafe=1", "Ａbc",    "abc",
                                  "ab\u0001c",  "ǅ",          "ǆ",      "ﬁ"};
        for (const QString& query : queries)
            QTest::newRow(qPrintable(query)) << query;
    }
    // clang-format on
    void indexAgreesWithTheStoresFinder()
    {
        QFETCH(QString, query);
        // Both "STRASSE" and "straße", and both "cafe=1" and "Café=1", are present, so queries
        // near either spelling have more than one candidate on which the two finders must agree.
        const QStringList items{"zzz",        "STRASSE", "abc", "cafe=1", "ǅ",
                                "A=http://x", "Café=1",  "fi",  "straße"};
        QCOMPARE(TextIndex(items).indexOf(query), LinkOrder::indexOfSame(items, query));
        // The index built one append at a time must answer the same as the one built from the
        // whole list.
        TextIndex grown;
        for (const QString& item : items)
            grown.append(item);
        QCOMPARE(grown.indexOf(query), LinkOrder::indexOfSame(items, query));
    }

    void comparesFolders()
    {
        TestFolder here;
        TestFolder there;
        // "Mine" is only here, while "Theirs" and the accented name are only on the partner. News,
        // Empty and Gone are on both lists, two of them in another case there.
        here.writeLines(QStringLiteral("Category.dat"), {"News", "Mine", "Empty", "Gone"});
        // The partner's files as an older program wrote them: Windows-1252, CR LF, names in another case.
        there.write(QStringLiteral("Category.dat"), "news\r\nTheirs\r\nEMPTY\r\nCaf\xe9\r\nGone\r\n");
        here.write(QStringLiteral("Link/News.dat"), "a=1\r\nb=2\r\nc=3\r\n");
        // The partner's file name differs in case from this side's, yet its single line is still
        // counted.
        there.write(QStringLiteral("Link/NEWS.DAT"), "a=1\r\n");
        here.write(QStringLiteral("Link/Empty.dat"), "");
        // Gone's link file exists only on the partner. Its trailing blank line counts as a line,
        // so the partner shows 2 links.
        there.write(QStringLiteral("Link/Gone.dat"), "g=1\r\n\r\n");
        const Comparison result = compare(LinkStore(here.path()), LinkStore(there.path()));
        QCOMPARE(result.onlyPrimary, QStringList{"Mine"});
        QCOMPARE(result.onlySecondary, (QStringList{"Theirs", "Café"}));
        // Paired rows follow this side's list order and spelling, and partner-only names follow
        // the partner's order.
        QCOMPARE(captions(result.both), (QStringList{"News", "Empty", "Gone"}));
        const BothRow& news = result.both.at(0);
        QCOMPARE(news.linksP, 3);
        QCOMPARE(news.linksS, 1);
        // Sizes are bytes: three lines of "a=1\r\n" make 15, and one line makes 5.
        QCOMPARE(news.sizeP, 15);
        QCOMPARE(news.sizeS, 5);
        const BothRow& empty = result.both.at(1);
        QCOMPARE(empty.linksP + empty.linksS + empty.sizeP + empty.sizeS, 0);
        const BothRow& gone = result.both.at(2);
        // A missing link file counts as 0 links and 0 bytes rather than as a failure, as the empty
        // failure text below shows.
        QCOMPARE(gone.linksP, 0);
        QCOMPARE(gone.sizeP, 0);
        QCOMPARE(gone.linksS, 2);
        QVERIFY(result.failure.isEmpty());
    }

    // B's partner file is a folder, so opening it fails. The comparison keeps the rows before B,
    // never reaches C, and reports a failure text naming the file.
    void anUnreadableFileEndsTheComparison()
    {
        TestFolder here;
        TestFolder there;
        here.writeLines(QStringLiteral("Category.dat"), {"A", "B", "C"});
        there.writeLines(QStringLiteral("Category.dat"), {"A", "B", "C"});
        here.write(QStringLiteral("Link/A.dat"), "1\r\n");
        QVERIFY(QDir().mkpath(there.file(QStringLiteral("Link/B.dat"))));
        const Comparison result = compare(LinkStore(here.path()), LinkStore(there.path()));
        QCOMPARE(captions(result.both), QStringList{"A"});
        QVERIFY(result.failure.startsWith(QStringLiteral("Cannot open file")));
        QVERIFY(result.failure.contains(QStringLiteral("B.dat")));
    }

    void manyFilesAreCountedAtOnce_data()
    {
        QTest::addColumn<int>("unreadable"); // the row whose partner file is a folder, or -1
        QTest::newRow("all readable") << -1;
        QTest::newRow("the first unreadable") << 0;
        QTest::newRow("one in the middle unreadable") << 25;
        QTest::newRow("the last unreadable") << 39;
    }
    // Enough files to be read on several threads: each count lands in its own row, and an unreadable file
    // ends the comparison at its row whichever thread read it.
    void manyFilesAreCountedAtOnce()
    {
        QFETCH(int, unreadable);
        constexpr int kRows = 40;
        TestFolder here;
        TestFolder there;
        QStringList names;
        for (int r = 0; r < kRows; ++r) {
            const QString name = QStringLiteral("C%1").arg(r, 2, 10, QLatin1Char('0'));
            names.append(name);
            // Row r has r lines of "x\r\n" here (3r bytes) and 2r+1 lines of "yy\r\n" there
            // (4(2r+1) bytes). For r = 25 that is 25 lines and 75 bytes against 51 lines and 204
            // bytes, and row 0's file here is empty.
            here.write(QStringLiteral("Link/%1.dat").arg(name), QByteArray("x\r\n").repeated(r));
            const QString theirs = QStringLiteral("Link/%1.dat").arg(name);
            if (r == unreadable)
                QVERIFY(QDir().mkpath(there.file(theirs)));
            else
                there.write(theirs, QByteArray("yy\r\n").repeated(2 * r + 1));
        }
        here.writeLines(QStringLiteral("Category.dat"), names);
        there.writeLines(QStringLiteral("Category.dat"), names);
        const Comparison result = compare(LinkStore(here.path()), LinkStore(there.path()));
        // Only rows before the unreadable one are expected. With 25 unreadable, that is C00 to
        // C24.
        const int rows = unreadable < 0 ? kRows : unreadable;
        QCOMPARE(captions(result.both), names.mid(0, rows));
        for (int r = 0; r < rows; ++r) {
            const BothRow& row = result.both.at(r);
            QCOMPARE(row.linksP, r);
            QCOMPARE(row.sizeP, 3 * r);
            QCOMPARE(row.linksS, 2 * r + 1);
            QCOMPARE(row.sizeS, 4 * (2 * r + 1));
        }
        if (unreadable < 0)
            QVERIFY(result.failure.isEmpty());
        else
            QVERIFY(result.failure.contains(names.at(unreadable) + QStringLiteral(".dat")));
    }

    // clang-format off
    void decidesARow_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<qint64>("p");
        QTest::addColumn<qint64>("s");
        QTest::addColumn<std::optional<RowStep>>("step");
        const auto none = std::optional<RowStep>();
        const auto step = [](Side settle, Side from) {
            return std::optional<RowStep>(RowStep{settle, from});
        };
        const auto much = Direction::MuchToLess;
        const auto less = Direction::LessToMuch;
        // clang-format off
        QTest::newRow("links p>s, much=>less") << Mode::ByLinks << much << qint64(5) << qint64(2) << step(S, P);
        QTest::newRow("links p>s, much<=less") << Mode::ByLinks << less << qint64(5) << qint64(2) << step(S, S);
        QTest::newRow("links p<s, much=>less") << Mode::ByLinks << much << qint64(2) << qint64(5) << step(P, S);
        QTest::newRow("links p<s, much<=less") << Mode::ByLinks << less << qint64(2) << qint64(5) << step(P, P);
        QTest::newRow("links equal, much=>less: partner's file here")
            << Mode::ByLinks << much << qint64(4) << qint64(4) << step(P, S);
        QTest::newRow("links equal, much<=less: this file there")
            << Mode::ByLinks << less << qint64(4) << qint64(4) << step(P, P);
        QTest::newRow("size p>s, large=>small") << Mode::BySize << much << qint64(90) << qint64(10) << step(S, P);
        QTest::newRow("size p>s, large<=small") << Mode::BySize << less << qint64(90) << qint64(10) << step(S, S);
        QTest::newRow("size p<s, large=>small") << Mode::BySize << much << qint64(10) << qint64(90) << step(P, S);
        QTest::newRow("size p<s, large<=small") << Mode::BySize << less << qint64(10) << qint64(90) << step(P, P);
        // Equal sizes give no step under BySize, unlike equal link counts under ByLinks above.
        QTest::newRow("size equal, large=>small") << Mode::BySize << much << qint64(7) << qint64(7) << none;
        QTest::newRow("size equal, large<=small") << Mode::BySize << less << qint64(7) << qint64(7) << none;
        // 2^31 + 1 = 2147483649 lies beyond the signed 32-bit range and must still compare as the
        // larger size.
        QTest::newRow("past 2 GB") << Mode::BySize << much << (qint64(1) << 31) + 1 << qint64(10) << step(S, P);
        QTest::newRow("mirroring") << Mode::Mirror << much << qint64(1) << qint64(2) << none;
        // clang-format on
    }
    // clang-format on
    void decidesARow()
    {
        QFETCH(Mode, mode);
        QFETCH(Direction, direction);
        QFETCH(qint64, p);
        QFETCH(qint64, s);
        QFETCH(std::optional<RowStep>, step);
        const auto got = decideRow(mode, direction, p, s);
        QCOMPARE(got.has_value(), step.has_value());
        if (step) {
            QCOMPARE(got->settle, step->settle);
            QCOMPARE(got->from, step->from);
        }
    }

    void plansInListOrder()
    {
        // Equal has equal measures, and Big is smaller on Primary. The third name contains '/' and
        // '..', and plan turns it into a Skip in both modes.
        const QList<BothRow> rows{{"Equal", 3, 3, 10, 10}, {"Big", 1, 9, 5, 50}, {"a/../../x", 1, 2, 1, 2}};
        using K = Action::Kind;
        // The order is primary-only names, then partner-only names, then paired rows. A name to
        // carry over becomes Settle on the side lacking it followed by Copy from the side having
        // it, "c:d" becomes a Skip, and "Equal" adds nothing under BySize.
        QCOMPARE(plan({"One", "c:d"}, {"Two"}, rows, Mode::BySize, Direction::MuchToLess),
                 (QList<Action>{{K::Settle, S, "One"},
                                {K::Copy, P, "One"},
                                {K::Skip, P, "c:d"},
                                {K::Settle, P, "Two"},
                                {K::Copy, S, "Two"},
                                {K::Settle, P, "Big"},
                                {K::Copy, S, "Big"},
                                {K::Skip, P, "a/../../x"}}));
        // Under Mirror, each paired row becomes one Merge, equal measures included.
        QCOMPARE(plan({}, {}, rows, Mode::Mirror, Direction::LessToMuch),
                 (QList<Action>{{K::Merge, P, "Equal"}, {K::Merge, P, "Big"}, {K::Skip, P, "a/../../x"}}));
    }

    // clang-format off
    void mirrors_data()
    {
        QTest::addColumn<QStringList>("primary");
        QTest::addColumn<QStringList>("secondary");
        QTest::addColumn<QStringList>("primaryAfter");
        QTest::addColumn<QStringList>("secondaryAfter");
        // clang-format off
        QTest::newRow("a b / b c") << QStringList{"a", "b"} << QStringList{"b", "c"}
                                   << QStringList{"a", "b", "c"} << QStringList{"b", "c", "a"};
        // Lines differing only in letter case count as present, so nothing is added.
        QTest::newRow("case-only difference not added") << QStringList{"X=http://A"} << QStringList{"x=HTTP://a"}
                                   << QStringList{"X=http://A"} << QStringList{"x=HTTP://a"};
        // A line repeated on one side is added once to the other, and the source keeps both
        // copies.
        QTest::newRow("a line twice goes over once") << QStringList{"d", "d"} << QStringList{}
                                   << QStringList{"d", "d"} << QStringList{"d"};
        QTest::newRow("both empty") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        // An empty line is carried over like any other line.
        QTest::newRow("blank lines are lines") << QStringList{"", "a"} << QStringList{"a"}
                                   << QStringList{"", "a"} << QStringList{"a", ""};
        // clang-format on
    }
    // clang-format on
    void mirrors()
    {
        QFETCH(QStringList, primary);
        QFETCH(QStringList, secondary);
        const Merged merged = merge(primary, secondary);
        QTEST(merged.primary, "primaryAfter");
        QTEST(merged.secondary, "secondaryAfter");
    }
};

// QTEST_GUILESS_MAIN builds a main that runs the slots under a QCoreApplication. The .moc include
// supplies meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestLinkSync)
#include "tst_LinkSync.moc"
