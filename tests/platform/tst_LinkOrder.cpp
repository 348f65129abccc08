/*
 * Checks that LinkOrder's compare, sort key, byte key, sameText, indexOfSame and sort, and
 * SortedStringList's add, indexOf and items, all follow one case-insensitive word order.
 * Data-driven slots pass the same pairs or lists through every entry point and cross-check the
 * answers, so a disagreement between any two of them fails. The rows fix how case, accents,
 * hyphens, apostrophes and other marks weigh, and show that entries equal without regard to case
 * keep their input order. A large list built from a seeded generator checks the sort of big inputs
 * pair by pair against compare.
 */
#include "common/TestSupport.h"
#include "platform/LinkOrder.h"
#include "platform/SortedStringList.h"

#include <QHash>
#include <QSet>

class TestLinkOrder : public QObject
{
    Q_OBJECT
private slots:
    // clang-format off
    void sortsLikeTheLists_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        // A comparison of raw code units would put "C" (0x43) before "b" (0x62); the expected
        // order shows case is ignored.
        QTest::newRow("case ignored: b before C") << QStringList{"C=1", "b=1"} << QStringList{"b=1", "C=1"};
        // "abc=1" and "ABC=1" are equal without regard to case. "abc=2" follows them because '1' <
        // '2' at the fifth character, and "Abd=1" comes last because 'c' < 'd' at the third.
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
        // Works on a copy, because the untouched input is fed to the list below.
        QStringList lines = input;
        LinkOrder::sort(lines);
        // The list must keep its length, so sort neither drops nor merges duplicates.
        QCOMPARE(lines.size(), sorted.size());
        // Entries equal without regard to case may stand in either order: compare case-folded.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i].toLower(), sorted[i].toLower());

        // Adding the unsorted entries one at a time must give exactly what sort gave, including
        // the order of case-equal entries, so this comparison is exact and not case-folded.
        SortedStringList list;
        for (const QString& line : input)
            list.add(line);
        QCOMPARE(list.items(), lines);
    }

    void equalEntriesKeepTheirOrder()
    {
        // "B=1", "b=1" and "B=1" are equal without regard to case, and the expected result keeps
        // them in their input order after "a=1": the sort is stable.
        QStringList lines{"B=1", "b=1", "a=1", "B=1"};
        LinkOrder::sort(lines);
        QCOMPARE(lines, (QStringList{"a=1", "B=1", "b=1", "B=1"}));
        SortedStringList list;
        list.add(QStringLiteral("b=1"));
        // add returns the index where the entry landed. A case-equal entry goes after the one
        // already there, at 1 and not at 0.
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
        // Compatibility forms (ligature, full-width letters) are not folded into plain letters.
        // Only case is folded.
        QTest::newRow("ligature vs letters") << QStringLiteral("\uFB01le") << "file" << false;
        QTest::newRow("full-width vs ASCII") << QStringLiteral("\uFF26\uFF29\uFF2C\uFF25") << "file" << false;
        QTest::newRow("letter case only") << "News" << "NEWS" << true;
        QTest::newRow("accented letter case") << QStringLiteral("\u00E9t\u00E9") << QStringLiteral("\u00C9T\u00C9") << true;
        QTest::newRow("accent differs") << "ete" << QStringLiteral("\u00E9t\u00E9") << false;
        QTest::newRow("control character inside") << "a\x01b" << "ab" << false;
        QTest::newRow("different letters") << "apple" << "Banana" << false;
        // Hyphens and apostrophes count as a difference, so these texts are unequal. "E-Mail"
        // against "e-mail" differs in case alone and is the same.
        QTest::newRow("hyphen only") << "co-op" << "COOP" << false;
        QTest::newRow("apostrophe only") << "Don't" << "dont" << false;
        QTest::newRow("marks in other places") << "co-op" << "coo-p" << false;
        QTest::newRow("marks and case") << "E-Mail" << "e-mail" << true;
        // The Kelvin sign and the pair of letters outside the first plane (surrogate pairs in
        // UTF-16) must fold by case like plain letters.
        QTest::newRow("sign that folds to a letter") << QStringLiteral("\u212Aey") << "KEY" << true;
        QTest::newRow("letter beyond the first plane") << QStringLiteral("\U00010400x") << QStringLiteral("\U00010428X") << true;
        QTest::newRow("lone surrogate") << QStringLiteral("a\xD800") << "a" << false;
        // clang-format on
    }
    // clang-format on
    void oneOrderForEveryInput()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Reduces any result to -1, 0 or 1, so only the direction is compared; compare and the
        // key's compare may return different magnitudes.
        const auto sign = [](int v) { return (v > 0) - (v < 0); };
        const int order = sign(LinkOrder::compare(a, b));
        QCOMPARE(sign(LinkOrder::sortKey(a).compare(LinkOrder::sortKey(b))), order);
        // Swapping the arguments must flip the sign.
        QCOMPARE(sign(LinkOrder::compare(b, a)), -order);
        // compare returns 0 exactly for the pairs marked same.
        QCOMPARE(order == 0, same);
        QCOMPARE(LinkOrder::sameText(a, b), same);
        // a sits at index 1 behind "x"; b must be found there only when it is the same text,
        // otherwise the result is -1.
        QCOMPARE(LinkOrder::indexOfSame({QStringLiteral("x"), a}, b), same ? 1 : -1);
        // Both sorts agree whatever order the entries come in.
        QStringList ab{a, b, QStringLiteral("m")};
        QStringList ba{b, a, QStringLiteral("m")};
        LinkOrder::sort(ab);
        LinkOrder::sort(ba);
        // Same texts are case-equal, and a stable sort keeps them in input order, so ab and ba can
        // rightly differ; they are compared only when the texts differ.
        if (!same)
            QCOMPARE(ab, ba);
        // The constructor orders the entries, so a's index is read from items() and not assumed.
        const SortedStringList list(QStringList{a, QStringLiteral("m")});
        QCOMPARE(list.indexOf(b), same ? list.items().indexOf(a) : -1);
    }

    // The system's word sort: hyphens and apostrophes weigh nothing unless the texts are otherwise equal,
    // then the text without them comes first; every other punctuation mark keeps its weight.
    // clang-format off
    void wordSort_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // With the hyphen passed over, "EMail" and "Education" meet at 'd' < 'm'. A plain
        // character order would put '-' (0x2D) first and reverse them.
        QTest::newRow("hyphen passed over") << "Education" << "E-Mail";
        QTest::newRow("hyphen inside a short text") << "ab" << "a-z";
        QTest::newRow("apostrophe passed over") << "Donald" << "Don't";
        // Without their marks both read "coop", so this and the next rows test only the tie-break.
        QTest::newRow("tie: without the hyphen first") << "coop" << "co-op";
        QTest::newRow("tie: case does not turn it") << "COOP" << "co-op";
        QTest::newRow("tie: without the apostrophe first") << "Dont" << "Don't";
        // With the hyphen passed over, "coop" is a prefix of "coopa" and sorts first, so the
        // hyphen never decides.
        QTest::newRow("a mark decides only a tie") << "co-op" << "coopa";
        // Both read "coop" without the mark; the text whose mark stands further right sorts first.
        QTest::newRow("tie: the later mark first") << "coo-p" << "co-op";
        // '.' is weighed as a character and sorts before 'a' at the second position, so "a.b"
        // precedes "aa".
        QTest::newRow("full stop keeps its weight") << "a.b" << "aa";
        QTest::newRow("underscore keeps its weight") << "a_b" << "aa";
        QTest::newRow("whole link line") << "Education=http://e" << "E-Mail=http://a";
    }
    // clang-format on
    void wordSort()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Checked in both directions, so a compare that returns a constant fails.
        QVERIFY(LinkOrder::compare(first, second) < 0);
        QVERIFY(LinkOrder::compare(second, first) > 0);
        QVERIFY(!LinkOrder::sameText(first, second));
        QVERIFY(LinkOrder::sortKey(first).compare(LinkOrder::sortKey(second)) < 0);
        // The keys order as bytes alone.
        QVERIFY(LinkOrder::sortKeyBytes(first) < LinkOrder::sortKeyBytes(second));
        // Both input orders are fed in, so neither sort nor add can pass by leaving the input as
        // it came.
        for (const QStringList& input : {QStringList{first, second}, QStringList{second, first}}) {
            QStringList lines = input;
            LinkOrder::sort(lines);
            QCOMPARE(lines, (QStringList{first, second}));
            SortedStringList list;
            for (const QString& line : input)
                list.add(line);
            QCOMPARE(list.items(), (QStringList{first, second}));
            QCOMPARE(list.indexOf(second), 1);
        }
    }

    // Big lists are keyed and sorted in parts on several threads and merged: the outcome is the order of
    // compare, and entries equal without regard to case keep the order they came in.
    // clang-format off
    void bigListsSortAsPairsCompare_data()
    {
        // The rows sort 30001 entries from scratch, append 3 to 30000 already sorted, and append
        // 10000 to 20000 sorted.
        QTest::addColumn<int>("sortedHead"); // entries sorted before the rest is appended
        QTest::addColumn<int>("appended");
        QTest::newRow("nothing sorted") << 0 << 30001;
        QTest::newRow("a few appended to a sorted list") << 30000 << 3;
        QTest::newRow("many appended to a sorted list") << 20000 << 10000;
    }
    // clang-format on
    void bigListsSortAsPairsCompare()
    {
        QFETCH(int, sortedHead);
        QFETCH(int, appended);
        // Short texts over few characters, so that case variants, marks and duplicates meet often.
        const QString alphabet = QStringLiteral("aAbB-'.\u00E9\u00C9 ");
        quint32 seed = 7;
        // A linear congruential generator with the fixed seed 7, so every run builds the same
        // list. The low 16 bits are shifted off.
        const auto next = [&seed] {
            seed = seed * 1103515245U + 12345U;
            return seed >> 16;
        };
        QStringList unique;
        QSet<QString> seen;
        // Texts of 1 to 6 symbols from 10 give far more distinct texts than the 30003 needed, so
        // the loop ends.
        while (unique.size() < sortedHead + appended) {
            QString text;
            for (quint32 length = 1 + next() % 6; length > 0; --length)
                text.append(alphabet.at(next() % alphabet.size()));
            // Repeats are dropped so each text has one input position in the hash below.
            if (!seen.contains(text)) {
                seen.insert(text);
                unique.append(text);
            }
        }
        // The head is sorted first, so the input can start with a run already in order.
        QStringList head = unique.mid(0, sortedHead);
        LinkOrder::sort(head);
        const QStringList input = head + unique.mid(sortedHead);
        // Records each text's input index, so the order of compare-equal neighbours can be
        // checked.
        QHash<QString, qsizetype> position;
        for (qsizetype i = 0; i < input.size(); ++i)
            position.insert(input.at(i), i);
        QStringList lines = input;
        LinkOrder::sort(lines);
        QCOMPARE(lines.size(), input.size());
        // Only neighbours are checked: with compare a consistent order, ordered neighbours make
        // the whole list ordered.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int order = LinkOrder::compare(lines.at(i - 1), lines.at(i));
            QVERIFY2(order < 0 ||
                         (order == 0 && position.value(lines.at(i - 1)) < position.value(lines.at(i))),
                     qPrintable(lines.at(i - 1) + QStringLiteral(" | ") + lines.at(i)));
        }
        // Equal size and equal sets mean no entry was lost or doubled.
        QCOMPARE(QSet<QString>(lines.cbegin(), lines.cend()), seen);
    }

    void findsWithoutRegardToCase()
    {
        // Built unsorted, so the list orders it as "daily", "News", "Work", and the lookups below
        // ignore case.
        const SortedStringList list(QStringList{"News", "daily", "Work"});
        QCOMPARE(list.indexOf(QStringLiteral("NEWS")), 1);
        QCOMPARE(list.indexOf(QStringLiteral("work")), 2);
        QCOMPARE(list.indexOf(QStringLiteral("Mail")), -1);
    }
};

QTEST_GUILESS_MAIN(TestLinkOrder)
#include "tst_LinkOrder.moc"
