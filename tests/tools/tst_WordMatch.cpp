#include "tools/LinkMatch.h"

#include <QTest>

class TestWordMatch : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void substring_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");

        QTest::newRow("capitals find small letters") << "NEWS" << "Daily News=http://news.example" << true;
        QTest::newRow("small letters find capitals") << "daily" << "DAILY=http://d" << true;
        QTest::newRow("across the equals sign") << "s=h" << "Daily News=http://n" << true;
        QTest::newRow("the equals sign alone") << "=" << "a=b" << true;
        QTest::newRow("in the URL") << "example.org" << "Name=https://www.example.org/x" << true;
        QTest::newRow("accented capital is not folded") << QString::fromUtf8("É") << QString::fromUtf8("café=x")
                                                        << false;
        QTest::newRow("accented small is not folded") << QString::fromUtf8("é") << QString::fromUtf8("CAFÉ=x")
                                                      << false;
        QTest::newRow("accented letter as typed") << QString::fromUtf8("É") << QString::fromUtf8("CAFÉ=x") << true;
        QTest::newRow("leading blank must stand before the rest") << " news" << "Daily News=x" << true;
        QTest::newRow("leading blank not at line start") << " daily" << "Daily News=x" << false;
        QTest::newRow("blanks are not trimmed") << "news " << "Daily News=x" << false;
        QTest::newRow("blanks only find a run of blanks") << "  " << "a  b=x" << true;
        QTest::newRow("blanks only without the run") << "  " << "a b=x" << false;
        QTest::newRow("words are not split") << "news daily" << "Daily News=x" << false;
        QTest::newRow("empty line never matches") << "a" << "" << false;
        QTest::newRow("empty query finds nothing") << "" << "a=b" << false;
        QTest::newRow("longer than the line") << "abcdef" << "abc" << false;
        QTest::newRow("digits and punctuation exact") << "?ID=7" << "x=http://h/?id=7" << true;
        QTest::newRow("non-letters do not fold") << "[" << "{=x" << false;
    }

    void substring()
    {
        QFETCH(QString, query);
        QFETCH(QString, line);
        QFETCH(bool, found);
        QCOMPARE(SubstringMatch(query, line), found);
        // The prepared form gives the same answer on the line's bytes.
        QCOMPARE(LinkMatcher(query, false).matches(line.toUtf8()), found);
    }

    // clang-format off
    void words_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");

        QTest::newRow("any order") << "news daily" << "Daily News=x" << true;
        QTest::newRow("one word") << "NEWS" << "Daily News=x" << true;
        QTest::newRow("every word must occur") << "news weekly" << "Daily News=x" << false;
        QTest::newRow("two blanks leave an empty word") << "news  daily" << "Daily News=x" << false;
        QTest::newRow("blanks only") << "   " << "a   b=x" << false;
        QTest::newRow("empty query") << "" << "a=b" << false;
        QTest::newRow("ends trimmed") << "  news daily  " << "Daily News=x" << true;
        QTest::newRow("control characters trimmed") << "\tnews\r\n" << "Daily News=x" << true;
        QTest::newRow("a tab inside stays in the word") << "daily\tnews" << "Daily News=x" << false;
        QTest::newRow("words may overlap") << "ail dai" << "Daily=x" << true;
        QTest::newRow("words may repeat") << "news news" << "News=x" << true;
        QTest::newRow("words across the equals sign") << "s=h x" << "News=http://x" << true;
        QTest::newRow("accented capital is not folded") << QString::fromUtf8("É") << QString::fromUtf8("é=x")
                                                        << false;
        QTest::newRow("empty text") << "a" << "" << false;
    }
    // clang-format on

    void words()
    {
        QFETCH(QString, query);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(WordMatch(query, text), found);
        QCOMPARE(LinkMatcher(query, true).matches(text.toUtf8()), found);
    }

    // A whole file: every matching line once, in file order, whatever its line ends.
    // clang-format off
    void scansWholeText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("wordParsing");
        QTest::addColumn<QList<QByteArray>>("lines");

        QTest::newRow("CR LF") << QByteArray("A=news\r\nB=x\r\nC=News News\r\n") << "news" << false
                               << QList<QByteArray>{"A=news", "C=News News"};
        QTest::newRow("lone CR and LF") << QByteArray("A=n\rB=nn\nC=x") << "n" << false
                                        << QList<QByteArray>{"A=n", "B=nn"};
        QTest::newRow("LF only, hits on many lines") << QByteArray("n1\nx\nn2\nn3") << "n" << false
                                                     << QList<QByteArray>{"n1", "n2", "n3"};
        QTest::newRow("CR only, hits on many lines") << QByteArray("n1\rx\rn2\rn3\r") << "n" << false
                                                     << QList<QByteArray>{"n1", "n2", "n3"};
        QTest::newRow("last line without break") << QByteArray("x\r\nlast=n") << "N" << false
                                                 << QList<QByteArray>{"last=n"};
        QTest::newRow("first word on one line, second on the next") << QByteArray("a=x\r\nb=y\r\n") << "a b"
                                                                    << true << QList<QByteArray>{};
        QTest::newRow("words on one line") << QByteArray("a=b\r\nb=a\r\nab\r\n") << "b a" << true
                                           << QList<QByteArray>{"a=b", "b=a", "ab"};
        QTest::newRow("query with a line break finds nothing") << QByteArray("a\r\nb\r\n") << "a\nb" << false
                                                               << QList<QByteArray>{};
        QTest::newRow("duplicates each count") << QByteArray("n=1\r\nn=1\r\n") << "n" << false
                                               << QList<QByteArray>{"n=1", "n=1"};
    }
    // clang-format on

    void scansWholeText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, query);
        QFETCH(bool, wordParsing);
        QFETCH(QList<QByteArray>, lines);
        const LinkMatcher matcher(query, wordParsing);
        QList<QByteArray> found;
        QByteArray scratch;
        matcher.forEachMatch(text, scratch, [&](qsizetype start, qsizetype end) {
            found.append(text.mid(start, end - start));
        });
        QCOMPARE(found, lines);
    }
};
// clang-format on

QTEST_APPLESS_MAIN(TestWordMatch)
#include "tst_WordMatch.moc"
