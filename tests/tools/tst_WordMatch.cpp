/*
 * Tests the link matcher's two query modes against picked cases and against a plain reference.
 * SubstringMatch and WordMatch take a QString line, while LinkMatcher is the prepared form that
 * works on UTF-8 bytes. LinkMatcher's forEachMatch reports the start and end byte offsets of each
 * matching line in a whole text. Substring mode folds only ASCII A–Z and takes the query as it
 * stands. Word mode trims bytes up to 32 at both ends, splits on single blanks and needs every
 * word on one line; plainMatches restates these rules so random texts can be checked.
 */
#include "tools/LinkMatch.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Only A–Z move, by 32: 'N' (78) becomes 'n' (110). Every other byte stays, including those of
// UTF-8 accented letters, so É never folds to é.
QByteArray foldedAZ(QByteArray text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return text;
}

// The matching lines of a text, worked out the plain way: split into lines, fold, look for each word.
QList<QByteArray> plainMatches(const QByteArray& text, const QByteArray& query, bool wordParsing)
{
    // In substring mode the whole folded query is one needle, blanks included.
    QList<QByteArray> needles{foldedAZ(query)};
    if (wordParsing) {
        QByteArray trimmed = needles.first();
        // The unsigned cast keeps UTF-8 bytes above 127 from reading as negative and being trimmed
        // as if they were blanks.
        while (!trimmed.isEmpty() && static_cast<unsigned char>(trimmed.front()) <= 32)
            trimmed.remove(0, 1);
        while (!trimmed.isEmpty() && static_cast<unsigned char>(trimmed.back()) <= 32)
            trimmed.chop(1);
        // Splitting on single spaces leaves an empty word between two blanks, as in "news  daily".
        // The empty-needle test below then fails every line.
        needles = trimmed.split(' ');
    }
    QList<QByteArray> found;
    QByteArray line;
    // Lines are tested folded but stored as read, so a match returns the original capitals.
    const auto endLine = [&] {
        const QByteArray folded = foldedAZ(line);
        bool all = true;
        for (const QByteArray& needle : needles)
            all = all && !needle.isEmpty() && folded.contains(needle);
        if (all)
            found.append(line);
        line.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // CR, LF and CR LF each end one line; for example "A=n\rB=nn\nC=x" gives the three lines
        // A=n, B=nn and C=x.
        if (text[i] == '\n' || text[i] == '\r') {
            endLine();
            // The LF after a CR is skipped so that CR LF does not make an extra empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.append(text[i]);
        }
    }
    // A last line without a break still counts, while an empty tail after a final break adds
    // nothing.
    if (!line.isEmpty())
        endLine();
    return found;
}

} // namespace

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
        // É and é differ in their UTF-8 bytes, and none of those bytes lies in A–Z, so no case
        // folding joins them.
        QTest::newRow("accented capital is not folded") << QString::fromUtf8("É") << QString::fromUtf8("café=x")
                                                        << false;
        QTest::newRow("accented small is not folded") << QString::fromUtf8("é") << QString::fromUtf8("CAFÉ=x")
                                                      << false;
        QTest::newRow("accented letter as typed") << QString::fromUtf8("É") << QString::fromUtf8("CAFÉ=x") << true;
        // " news" is found because a blank stands before News in the line.
        QTest::newRow("leading blank must stand before the rest") << " news" << "Daily News=x" << true;
        // Daily opens the line, so no blank precedes it.
        QTest::newRow("leading blank not at line start") << " daily" << "Daily News=x" << false;
        QTest::newRow("blanks are not trimmed") << "news " << "Daily News=x" << false;
        QTest::newRow("blanks only find a run of blanks") << "  " << "a  b=x" << true;
        QTest::newRow("blanks only without the run") << "  " << "a b=x" << false;
        QTest::newRow("words are not split") << "news daily" << "Daily News=x" << false;
        QTest::newRow("empty line never matches") << "a" << "" << false;
        QTest::newRow("empty query finds nothing") << "" << "a=b" << false;
        QTest::newRow("longer than the line") << "abcdef" << "abc" << false;
        // "ID" folds to "id", while ?, = and 7 must match exactly.
        QTest::newRow("digits and punctuation exact") << "?ID=7" << "x=http://h/?id=7" << true;
        // '[' is 91 and '{' is 123, which is 91 + 32, but only A–Z are folded, so the two stay
        // different.
        QTest::newRow("non-letters do not fold") << "[" << "{=x" << false;
    }

    void substring()
    {
        QFETCH(QString, query);
        QFETCH(QString, line);
        QFETCH(bool, found);
        // The QString entry point and the prepared byte form must give the same answer.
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
        // The double blank leaves an empty word, which can never be found.
        QTest::newRow("two blanks leave an empty word") << "news  daily" << "Daily News=x" << false;
        QTest::newRow("blanks only") << "   " << "a   b=x" << false;
        QTest::newRow("empty query") << "" << "a=b" << false;
        QTest::newRow("ends trimmed") << "  news daily  " << "Daily News=x" << true;
        QTest::newRow("control characters trimmed") << "\tnews\r\n" << "Daily News=x" << true;
        QTest::newRow("a tab inside stays in the word") << "daily\tnews" << "Daily News=x" << false;
        // "ail" and "dai" share bytes of "Daily"; each word is sought on its own, so the overlap
        // is allowed.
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
        // end is exclusive and comes before the line break, so mid yields the bare line.
        const LinkMatcher matcher(query, wordParsing);
        QList<QByteArray> found;
        matcher.forEachMatch(
            text, [&](qsizetype start, qsizetype end) { found.append(text.mid(start, end - start)); });
        QCOMPARE(found, lines);
    }

    // Texts and queries drawn from a few letters in both cases, blanks and line breaks, with lines shorter
    // and longer than the sixteen bytes sifted at a time: every answer equals the plain one.
    void agreesWithThePlainWayOnRandomTexts()
    {
        // A fixed seed makes every failing round repeatable.
        QRandomGenerator random(20261216);
        const QByteArray letters = "aAbB= ";
        // Letters appear twice to weigh them more heavily. CR, LF and the two UTF-8 bytes of é
        // test line ends and bytes above 127.
        const QByteArray textBytes = "aAbBaAbB= \r\n\xC3\xA9";
        for (int round = 0; round < 3000; ++round) {
            QByteArray text;
            // Every tenth round draws up to 599 bytes, giving lines well past the 16-byte blocks;
            // other rounds stay under 120.
            const int length = random.bounded(round % 10 == 0 ? 600 : 120);
            for (int i = 0; i < length; ++i)
                text.append(textBytes[random.bounded(textBytes.size())]);
            QByteArray query;
            // The query has 1–24 bytes on every seventh round and 1–4 otherwise; it never holds a
            // line break.
            const int queryLength = 1 + random.bounded(round % 7 == 0 ? 24 : 4);
            for (int i = 0; i < queryLength; ++i)
                query.append(letters[random.bounded(letters.size())]);
            // Rounds alternate between the modes, with odd rounds using words.
            const bool wordParsing = round % 2 == 1;
            QList<QByteArray> found;
            LinkMatcher(QString::fromLatin1(query), wordParsing)
                .forEachMatch(text, [&](qsizetype start, qsizetype end) {
                    found.append(text.mid(start, end - start));
                });
            const QList<QByteArray> expected = plainMatches(text, query, wordParsing);
            // The inputs are printed first, because QCOMPARE shows only the two lists and not the
            // text and query that produced them.
            if (found != expected)
                qWarning() << "text" << text << "query" << query << "words" << wordParsing;
            QCOMPARE(found, expected);
        }
    }
};
// clang-format on

QTEST_APPLESS_MAIN(TestWordMatch)
#include "tst_WordMatch.moc"
