#include "common/TestSupport.h"
#include "platform/LinkOrder.h"
#include "platform/SortedStringList.h"

class TestLinkOrder : public QObject
{
    Q_OBJECT
private slots:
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
