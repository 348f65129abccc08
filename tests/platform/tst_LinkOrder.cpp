#include "common/TestSupport.h"
#include "platform/LinkOrder.h"
#include "platform/SortedStringList.h"

class TestLinkOrder : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void sortsLikeTheLists_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case ignored: b before C") << QStringList{"C=1", "b=1"} << QStringList{"b=1", "C=1"};
        QTest::newRow("case-only differences stay adjacent")
            << QStringList{"abc=2", "Abd=1", "ABC=1", "abc=1"} << QStringList{"abc=1", "ABC=1", "abc=2", "Abd=1"};
        QTest::newRow("duplicates kept") << QStringList{"x=1", "a=1", "x=1"} << QStringList{"a=1", "x=1", "x=1"};
        QTest::newRow("whole line compared, URL included")
            << QStringList{"News=http://b", "News=http://a"} << QStringList{"News=http://a", "News=http://b"};
        QTest::newRow("empty name first") << QStringList{"a=1", "=x"} << QStringList{"=x", "a=1"};
    }
    // clang-format on
    void sortsLikeTheLists()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        QStringList lines = input;
        LinkOrder::sort(lines);
        QCOMPARE(lines.size(), sorted.size());
        // Entries equal without regard to case may stand in either order: compare case-folded.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].toLower(), sorted[i].toLower());

        SortedStringList list;
        for (const QString& line : input)
            list.add(line);
        QCOMPARE(list.items(), lines);
    }

    void equalEntriesKeepTheirOrder()
    {
        QStringList lines{"B=1", "b=1", "a=1", "B=1"};
        LinkOrder::sort(lines);
        QCOMPARE(lines, (QStringList{"a=1", "B=1", "b=1", "B=1"}));
        SortedStringList list;
        list.add(QStringLiteral("b=1"));
        QCOMPARE(list.add(QStringLiteral("B=1")), 1);
    }

    // compare, the sort key and sameText are one order: a sorted list and a search in it never depend
    // on which of them was asked.
    // clang-format off
    void oneOrderForEveryInput_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // clang-format off
        QTest::newRow("control character vs empty") << "\x01" << "" << false;
        QTest::newRow("NUL vs empty") << QString(QChar(0)) << "" << false;
        QTest::newRow("zero-width space vs empty") << QStringLiteral("\u200B") << "" << false;
        QTest::newRow("empty vs empty") << "" << "" << true;
        QTest::newRow("ligature vs letters") << QStringLiteral("\uFB01le") << "file" << false;
        QTest::newRow("full-width vs ASCII") << QStringLiteral("\uFF26\uFF29\uFF2C\uFF25") << "file" << false;
        QTest::newRow("letter case only") << "News" << "NEWS" << true;
        QTest::newRow("accented letter case") << QStringLiteral("\u00E9t\u00E9") << QStringLiteral("\u00C9T\u00C9") << true;
        QTest::newRow("accent differs") << "ete" << QStringLiteral("\u00E9t\u00E9") << false;
        QTest::newRow("control character inside") << "a\x01b" << "ab" << false;
        QTest::newRow("different letters") << "apple" << "Banana" << false;
        // clang-format on
    }
    // clang-format on
    void oneOrderForEveryInput()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        const int order = sign(LinkOrder::compare(a, b));
        QCOMPARE(sign(LinkOrder::sortKey(a).compare(LinkOrder::sortKey(b))), order);
        QCOMPARE(sign(LinkOrder::compare(b, a)), -order);
        QCOMPARE(order == 0, same);
        QCOMPARE(LinkOrder::sameText(a, b), same);
        QCOMPARE(LinkOrder::indexOfSame({QStringLiteral("x"), a}, b), same ? 1 : -1);
        // Both sorts agree whatever order the entries come in.
        QStringList ab{a, b, QStringLiteral("m")};
        QStringList ba{b, a, QStringLiteral("m")};
        LinkOrder::sort(ab);
        LinkOrder::sort(ba);
        if (!same)
            QCOMPARE(ab, ba);
        const SortedStringList list(QStringList{a, QStringLiteral("m")});
        QCOMPARE(list.indexOf(b), same ? list.items().indexOf(a) : -1);
    }

    void findsWithoutRegardToCase()
    {
        const SortedStringList list(QStringList{"News", "daily", "Work"});
        QCOMPARE(list.indexOf(QStringLiteral("NEWS")), 1);
        QCOMPARE(list.indexOf(QStringLiteral("work")), 2);
        QCOMPARE(list.indexOf(QStringLiteral("Mail")), -1);
    }
};

QTEST_GUILESS_MAIN(TestLinkOrder)
#include "tst_LinkOrder.moc"
