/*
 * Tests the text helpers behind the support pages: reading tab-separated grids in several
 * encodings, writing UTF-16 files, filtering and ordering the more-software list, sorting grid
 * columns, choosing a download address, and deciding whether the support prompt shows at start.
 * Most tests are table-driven: a _data slot adds rows, and the slot of the same name fetches them
 * and compares the result of one call. Only the last test goes through the per-user registry,
 * after the test folder forgets the earlier support choice.
 */
#include "common/TestSupport.h"
#include "platform/UserRegistry.h"
#include "support/GridText.h"
#include "support/MoreSoftware.h"
#include "support/SupportPrompt.h"
#include "support/TextGridModel.h"

#include <QStringEncoder>

using Rows = QList<QStringList>;

class TestGridText : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void loader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Rows>("rows");
        // Builds UTF-16 input as the given two mark bytes followed by the text in the chosen byte
        // order.
        const auto utf16 = [](QStringEncoder::Encoding e, const char* bom, const QString& text) {
            return QByteArray(bom, 2) + QStringEncoder(e)(text);
        };
        // clang-format off
        QTest::newRow("tab cells, CR LF rows") << QByteArray("a\tb\r\nc\td\r\n") << Rows{{"a", "b"}, {"c", "d"}};
        QTest::newRow("last line without break") << QByteArray("a\tb") << Rows{{"a", "b"}};
        QTest::newRow("empty cells kept") << QByteArray("a\t\tc\t\n") << Rows{{"a", "", "c", ""}};
        QTest::newRow("empty line is a row") << QByteArray("a\n\nb\n") << Rows{{"a"}, {""}, {"b"}};
        // A carriage return on its own is dropped, joining "a" and "b" into one cell.
        QTest::newRow("CR alone ignored") << QByteArray("a\rb\tc\n") << Rows{{"ab", "c"}};
        // A bar inside a cell is read back as a line break.
        QTest::newRow("bar becomes line break") << QByteArray("one|two\tx\n") << Rows{{"one\ntwo", "x"}};
        QTest::newRow("quoted cell keeps tab") << QByteArray("\"a\tb\"\tc\n") << Rows{{"a\tb", "c"}};
        // Inside quotes, a doubled quote stands for one quote, so "say ""hi""" gives say "hi".
        QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\"\tc\n") << Rows{{"say \"hi\"", "c"}};
        // A quote has meaning only at the start of a cell; anywhere else it is kept as text.
        QTest::newRow("quote inside a cell is text") << QByteArray("a\"b\tc\n") << Rows{{"a\"b", "c"}};
        QTest::newRow("empty quoted cell") << QByteArray("\"\"\tc\n") << Rows{{"", "c"}};
        // An unclosed quote keeps its tab as text, but the row still ends at the line break.
        QTest::newRow("unclosed quote ends at line") << QByteArray("\"a\tb\nc\n") << Rows{{"a\tb"}, {"c"}};
        QTest::newRow("utf-16 le") << utf16(QStringEncoder::Utf16LE, "\xFF\xFE", QStringLiteral("N\u20AC\tx\r\ny\r\n"))
                                   << Rows{{QStringLiteral("N\u20AC"), "x"}, {"y"}};
        QTest::newRow("utf-16 be") << utf16(QStringEncoder::Utf16BE, "\xFE\xFF", QStringLiteral("\u00E9\tx\r\n"))
                                   << Rows{{QStringLiteral("\u00E9"), "x"}};
        // Bytes without a mark that are not valid UTF-8 are read as windows-1252, so 0xE9 and 0x80
        // become é and €.
        QTest::newRow("8-bit windows-1252") << QByteArray("caf\xE9\t\x80\r\n") << Rows{{QStringLiteral("caf\u00E9"), QStringLiteral("\u20AC")}};
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9\n") << Rows{{QStringLiteral("caf\u00E9")}};
        QTest::newRow("utf-8 mark dropped") << QByteArray("\xEF\xBB\xBFQuorrel\t1\n") << Rows{{"Quorrel", "1"}};
        // Empty input gives no rows at all, not one empty row.
        QTest::newRow("nothing") << QByteArray() << Rows{};
        // clang-format on
    }
    // clang-format on
    void loader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Rows, rows);
        QCOMPARE(GridText::parse(bytes), rows);
    }

    void utf16FileRoundTrips()
    {
        // The sixth cell holds a bar, which must come back as a line break after the round trip.
        const QStringList lines{QStringLiteral("Ann\t-\thttps://f.example\t-\t-\tPaid \u00A35|Thanks")};
        const QByteArray bytes = GridText::encodeUtf16Le(lines);
        QVERIFY(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
        // The file starts with the little-endian mark and ends each line with CR LF in two-byte
        // units.
        QVERIFY(bytes.endsWith(QByteArray("\r\0\n\0", 4)));
        const Rows rows = GridText::parse(bytes);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(5), QStringLiteral("Paid \u00A35\nThanks"));
    }

    // clang-format off
    void moreSoftwareRows_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("no own row loses nothing") << QByteArray("B\t2016.04\nA\t2015.12\n") << QStringList{"A", "B"};
        QTest::newRow("own row removed") << QByteArray("Quorrel\t2016.08\nA\t2015.12\n") << QStringList{"A"};
        // Only one own row is removed: the lower one in the list, "Quorrel 3". The other keeps its
        // place and sorts before A by version "1" against "2".
        QTest::newRow("only the lower of two own rows") << QByteArray("Quorrel\t1\nA\t2\nQuorrel\t3\n")
                                                        << QStringList{"Quorrel", "A"};
        // Case and a trailing blank count, so neither of these rows is taken as the own name.
        QTest::newRow("name must match exactly") << QByteArray("quorrel\t1\nQuorrel \t2\n") << QStringList{"quorrel", "Quorrel "};
        // Versions compare as text, so "2016.10" sorts before "2016.9".
        QTest::newRow("versions sort as text") << QByteArray("C\t2016.10\nB\t2016.9\nA\t2016.04\n")
                                               << QStringList{"A", "C", "B"};
        QTest::newRow("equal versions keep order") << QByteArray("B\t1\nA\t1\n") << QStringList{"B", "A"};
        // An empty version sorts first, and "v2" sorts after "2016", by character code.
        QTest::newRow("other forms sort by characters") << QByteArray("B\tv2\nA\t2016\nC\t\n") << QStringList{"C", "A", "B"};
        // clang-format on
    }
    // clang-format on
    void moreSoftwareRows()
    {
        QFETCH(QByteArray, list);
        QFETCH(QStringList, names);
        QStringList got;
        // The second argument names the rows to filter out. The remaining rows come back sorted by
        // version, so only their first cells are compared.
        for (const QStringList& row : MoreSoftware::rowsFor(list, QStringLiteral("Quorrel")))
            got.append(row.value(0));
        QCOMPARE(got, names);
    }

    // clang-format off
    void headerSort_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // clang-format off
        QTest::newRow("name without regard to case") << 0 << int(Qt::AscendingOrder) << QStringList{"alpha", "Beta", "gamma"};
        // Compared as text, descending: "2016.9" sorts above "2016.10", which sorts above "2015".
        QTest::newRow("version as text, descending") << 1 << int(Qt::DescendingOrder) << QStringList{"Beta", "gamma", "alpha"};
        // Compared as numbers, ascending: 1, 9 and then 10. As text, "10" would sort before "9".
        QTest::newRow("rating as a number") << 3 << int(Qt::AscendingOrder) << QStringList{"Beta", "alpha", "gamma"};
        // A column of kind None leaves the rows in the order they were set.
        QTest::newRow("description not sorted") << 2 << int(Qt::AscendingOrder) << QStringList{"gamma", "alpha", "Beta"};
        // clang-format on
    }
    // clang-format on
    void headerSort()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, names);
        using Kind = TextGridModel::SortKind;
        TextGridModel model({"Name", "Version", "Description", "Rating"});
        model.setSortKinds({Kind::TextNoCase, Kind::Text, Kind::None, Kind::Number});
        model.setRows(
            {{"gamma", "2016.10", "a", "10"}, {"alpha", "2015", "c", "9"}, {"Beta", "2016.9", "b", "1"}});
        model.sort(column, static_cast<Qt::SortOrder>(order));
        QStringList got;
        for (int row = 0; row < model.rowCount(); ++row)
            got.append(model.cell(row, 0));
        QCOMPARE(got, names);
    }

    // clang-format off
    void downloadAddress_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("share");
        QTest::addColumn<QString>("address");
        // Cell 4 holds the download address and cell 6 the share address.
        const QStringList withShare{"A", "1", "d", "3", "https://dl", "0", "https://share"};
        const QStringList noShare{"A", "1", "d", "3", "https://dl", "0", ""};
        // clang-format off
        QTest::newRow("share ticked") << withShare << true << "https://share";
        QTest::newRow("share unticked") << withShare << false << "https://dl";
        // An empty share cell falls back to the download address even when share is ticked.
        QTest::newRow("no share cell though ticked") << noShare << true << "https://dl";
        // A row too short to hold either address gives an empty string.
        QTest::newRow("short row") << QStringList{"A", "1"} << true << "";
        // clang-format on
    }
    // clang-format on
    void downloadAddress()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, share);
        QFETCH(QString, address);
        QCOMPARE(MoreSoftware::downloadAddress(row, share), address);
    }

    // clang-format off
    void supportPromptValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shows");
        QTest::newRow("absent") << QString() << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("other text") << "x" << false;
        // Only an absent value or exactly "1" shows the prompt; the value is not trimmed, so "1 "
        // hides it.
        QTest::newRow("1 with blank") << "1 " << false;
    }
    // clang-format on
    void supportPromptValue()
    {
        QFETCH(QString, value);
        QFETCH(bool, shows);
        QCOMPARE(SupportPrompt::showsAtStart(value), shows);
    }

    void valueNameHasTwoDigits()
    {
        QCOMPARE(SupportPrompt::valueName(28), QStringLiteral("28"));
        // Numbers below ten are zero-padded to two digits.
        QCOMPARE(SupportPrompt::valueName(7), QStringLiteral("07"));
    }

    void startUpReadsTheRegistry()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        // With no stored choice, the prompt shows, matching the "absent" row above.
        QVERIFY(SupportPrompt::shouldShowSupportAtStart());
        UserRegistry::writeString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28"),
                                  QStringLiteral("0"));
        // Storing "0" hides the prompt, and storing "1" shows it again, as supportPromptValue
        // expects.
        QVERIFY(!SupportPrompt::shouldShowSupportAtStart());
        UserRegistry::writeString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28"),
                                  QStringLiteral("1"));
        QVERIFY(SupportPrompt::shouldShowSupportAtStart());
    }
};

// No widgets are built here, so a GUI-less test application is enough.
QTEST_GUILESS_MAIN(TestGridText)
#include "tst_GridText.moc"
