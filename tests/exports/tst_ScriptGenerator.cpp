#include "exports/ScriptGenerator.h"

#include <QTest>

using namespace ScriptGenerator;

Q_DECLARE_METATYPE(ScriptGenerator::Code)
Q_DECLARE_METATYPE(ScriptGenerator::Format)
Q_DECLARE_METATYPE(ScriptGenerator::Numbering)

namespace {

// The first link holds every character HTML must escape; bulletin-board code takes it as it is.
const QStringList kLinks{R"(A&B <"c">=http://a.example/?x=1&y="2")", "Two=two.example"};

} // namespace

class TestScriptGenerator : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void templatesAndNumbering_data()
    {
        QTest::addColumn<Code>("code");
        QTest::addColumn<Format>("format");
        QTest::addColumn<Numbering>("numbering");
        QTest::addColumn<QStringList>("script");
        const auto bb = Code::BBCode;
        const auto html = Code::Html;
        const auto in = Format::LinkInside;
        const auto out = Format::LinkOutside;
        // clang-format off
        QTest::newRow("BB inside, symbol") << bb << in << Numbering::Symbol << QStringList{
            R"(* [url=http://a.example/?x=1&y="2"]A&B <"c">[/url])",
            "* [url=two.example]Two[/url]"};
        QTest::newRow("BB inside, number") << bb << in << Numbering::Number << QStringList{
            R"(1. [url=http://a.example/?x=1&y="2"]A&B <"c">[/url])",
            "2. [url=two.example]Two[/url]"};
        QTest::newRow("BB inside, none") << bb << in << Numbering::None << QStringList{
            R"([url=http://a.example/?x=1&y="2"]A&B <"c">[/url])",
            "[url=two.example]Two[/url]"};
        QTest::newRow("BB outside, symbol") << bb << out << Numbering::Symbol << QStringList{
            R"(* A&B <"c"> : [url]http://a.example/?x=1&y="2"[/url])",
            "* Two : [url]two.example[/url]"};
        QTest::newRow("BB outside, number") << bb << out << Numbering::Number << QStringList{
            R"(1. A&B <"c"> : [url]http://a.example/?x=1&y="2"[/url])",
            "2. Two : [url]two.example[/url]"};
        QTest::newRow("BB outside, none") << bb << out << Numbering::None << QStringList{
            R"(A&B <"c"> : [url]http://a.example/?x=1&y="2"[/url])",
            "Two : [url]two.example[/url]"};
        // The first link escaped: name and URL.
        const QString n = R"(A&amp;B &lt;&quot;c&quot;&gt;)";
        const QString u = R"(http://a.example/?x=1&amp;y=&quot;2&quot;)";
        QTest::newRow("HTML inside, symbol") << html << in << Numbering::Symbol << QStringList{
            "<a target=\"_blank\" href=\"" + u + "\">* " + n + "</a><br>",
            R"(<a target="_blank" href="two.example">* Two</a><br>)"};
        QTest::newRow("HTML inside, number") << html << in << Numbering::Number << QStringList{
            "<a target=\"_blank\" href=\"" + u + "\">1. " + n + "</a><br>",
            R"(<a target="_blank" href="two.example">2. Two</a><br>)"};
        QTest::newRow("HTML inside, none") << html << in << Numbering::None << QStringList{
            "<a target=\"_blank\" href=\"" + u + "\">" + n + "</a><br>",
            R"(<a target="_blank" href="two.example">Two</a><br>)"};
        QTest::newRow("HTML outside, symbol") << html << out << Numbering::Symbol << QStringList{
            "* " + n + " : <a href=\"" + u + "\">" + u + "</a><br>",
            R"(* Two : <a href="two.example">two.example</a><br>)"};
        QTest::newRow("HTML outside, number") << html << out << Numbering::Number << QStringList{
            "1. " + n + " : <a href=\"" + u + "\">" + u + "</a><br>",
            R"(2. Two : <a href="two.example">two.example</a><br>)"};
        QTest::newRow("HTML outside, none") << html << out << Numbering::None << QStringList{
            n + " : <a href=\"" + u + "\">" + u + "</a><br>",
            R"(Two : <a href="two.example">two.example</a><br>)"};
        // clang-format on
    }
    // clang-format on
    void templatesAndNumbering()
    {
        QFETCH(Code, code);
        QFETCH(Format, format);
        QFETCH(Numbering, numbering);
        QFETCH(QStringList, script);
        QCOMPARE(generate(kLinks, {code, format, numbering, QStringLiteral("*")}), script);
    }

    // clang-format off
    void placeholdersInLinks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Numbering>("numbering");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("several-character symbol")
            << "a=u" << "-->" << Numbering::Symbol << "--> [url=u]a[/url]";
        QTest::newRow("empty symbol keeps its blank")
            << "a=u" << "" << Numbering::Symbol << " [url=u]a[/url]";
        QTest::newRow("line without =")
            << "just.example" << "" << Numbering::None << "[url=just.example][/url]";
        // Names are put in first: a placeholder in a name is replaced by what follows.
        QTest::newRow("%url% in a name")
            << "see %url%=u" << "" << Numbering::None << "[url=u]see u[/url]";
        QTest::newRow("%num% in a URL")
            << "a=u/%num%" << "" << Numbering::Number << "1. [url=u/1. ]a[/url]";
        QTest::newRow("%name% in a URL stays")
            << "a=u/%name%" << "" << Numbering::None << "[url=u/%name%]a[/url]";
        QTest::newRow("placeholders are case-sensitive")
            << "%NUM%=u" << "" << Numbering::Number << "1. [url=u]%NUM%[/url]";
        // clang-format on
    }
    // clang-format on
    void placeholdersInLinks()
    {
        QFETCH(QString, line);
        QFETCH(QString, symbol);
        QFETCH(Numbering, numbering);
        QFETCH(QString, expected);
        QCOMPARE(generate({line}, {Code::BBCode, Format::LinkInside, numbering, symbol}),
                 QStringList{expected});
    }

    void numbersHaveNoLeadingZeros()
    {
        QStringList links;
        for (int i = 0; i < 12; ++i)
            links.append(QStringLiteral("n=u"));
        const QStringList script = generate(links, {Code::BBCode, Format::LinkInside, Numbering::Number, {}});
        QCOMPARE(script.at(8), QStringLiteral("9. [url=u]n[/url]"));
        QCOMPARE(script.at(11), QStringLiteral("12. [url=u]n[/url]"));
        QVERIFY(generate({}, {}).isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestScriptGenerator)
#include "tst_ScriptGenerator.moc"
