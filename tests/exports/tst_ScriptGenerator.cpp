/*
 * Checks ScriptGenerator's generate, which turns each "name=url" line into one line of
 * bulletin-board code or HTML, with the link around the name or after it and a symbol, number or
 * no prefix. It also checks opensAsLink, which decides which addresses HTML may turn into anchors.
 * Data-driven slots feed the options and expected lines from their _data tables.
 */
#include "exports/ScriptGenerator.h"

#include <QTest>

using namespace ScriptGenerator;

// QFETCH needs these enums registered as meta-types.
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
        // Short names keep each data row on a single line.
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
        // The address escaped the same way: '&' and '"' become entities.
        const QString u = R"(http://a.example/?x=1&amp;y=&quot;2&quot;)";
        // Link inside: the prefix and name form the anchor text; link outside: prefix and name
        // come first, then " : " and an anchor whose text is the escaped address.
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
        // The symbol is "*" for every row; numbering writes "1. ", "2. " in place of it.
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
        // The blank after the symbol is kept even when the symbol is empty.
        QTest::newRow("empty symbol keeps its blank")
            << "a=u" << "" << Numbering::Symbol << " [url=u]a[/url]";
        // Without '=' the whole line becomes the address and the name is empty.
        QTest::newRow("line without =")
            << "just.example" << "" << Numbering::None << "[url=just.example][/url]";
        // Names are put in first: a placeholder in a name is replaced by what follows.
        QTest::newRow("%url% in a name")
            << "see %url%=u" << "" << Numbering::None << "[url=u]see u[/url]";
        // %num% becomes the whole prefix with its dot and blank, "1. ", even inside the address.
        QTest::newRow("%num% in a URL")
            << "a=u/%num%" << "" << Numbering::Number << "1. [url=u/1. ]a[/url]";
        // %name% is replaced before the address goes in, so one inside the address is never seen.
        QTest::newRow("%name% in a URL stays")
            << "a=u/%name%" << "" << Numbering::None << "[url=u/%name%]a[/url]";
        // Upper-case %NUM% is left as written while the number prefix still appears.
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
        // Every row uses bulletin-board code with the link around the name.
        QCOMPARE(generate({line}, {Code::BBCode, Format::LinkInside, numbering, symbol}),
                 QStringList{expected});
    }

    // clang-format off
    void onlyOpenableAddressesBecomeLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("link");
        QTest::newRow("http") << "http://a.example/" << true;
        QTest::newRow("upper-case https") << "HTTPS://a.example/" << true;
        QTest::newRow("ftp") << "ftp://f.example/" << true;
        QTest::newRow("file") << "file:///C:/x.txt" << true;
        QTest::newRow("mailto") << "mailto:a@b.example" << true;
        // The colon follows a slash, so there is no scheme and the address still opens as a link.
        QTest::newRow("no scheme") << "two.example/a:b" << true;
        // A scheme cannot begin with a digit, so this is read as having none.
        QTest::newRow("digit first") << "1javascript:alert(1)" << true;
        // A blank is not dropped, so "java script" is not read as a scheme.
        QTest::newRow("blank inside") << "java script:alert(1)" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // Per these rows tabs and line breaks inside the scheme and leading blanks or controls are
        // removed before the scheme is judged.
        QTest::newRow("tab inside the scheme") << "java\tscript:alert(5)" << false;
        QTest::newRow("line breaks inside") << "jav\r\nascript:alert(6)" << false;
        QTest::newRow("control character before") << "\x01javascript:alert(13)" << false;
        QTest::newRow("blanks before") << "  \x1f JavaScript:alert(7)" << false;
        // Per these three rows, schemes outside http, https, ftp, file and mailto are refused.
        QTest::newRow("vbscript") << "vbscript:msgbox(1)" << false;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("other scheme") << "x-app+v1.2:go" << false;
    }
    // clang-format on
    void onlyOpenableAddressesBecomeLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, link);
        QCOMPARE(opensAsLink(url), link);
        // HTML writes the text without an anchor; bulletin-board code is the forum's to judge.
        const QString line = QStringLiteral("n=") + url;
        // Expected HTML holds the address escaped, as generate writes it.
        const QString u = url.toHtmlEscaped();
        QCOMPARE(generate({line}, {Code::Html, Format::LinkInside, Numbering::None, {}}),
                 QStringList{link ? "<a target=\"_blank\" href=\"" + u + "\">n</a><br>"
                                  : QStringLiteral("n<br>")});
        QCOMPARE(generate({line}, {Code::Html, Format::LinkOutside, Numbering::None, {}}),
                 QStringList{link ? "n : <a href=\"" + u + "\">" + u + "</a><br>" : "n : " + u + "<br>"});
        // Bulletin-board output keeps every address unchanged, whatever opensAsLink says.
        QCOMPARE(generate({line}, {Code::BBCode, Format::LinkInside, Numbering::None, {}}),
                 QStringList{"[url=" + url + "]n[/url]"});
    }

    void numbersHaveNoLeadingZeros()
    {
        QStringList links;
        // Twelve identical links make the two-digit numbers visible.
        for (int i = 0; i < 12; ++i)
            links.append(QStringLiteral("n=u"));
        const QStringList script = generate(links, {Code::BBCode, Format::LinkInside, Numbering::Number, {}});
        // Index 8 is the ninth line; numbers are not padded to two digits, so "9." has no leading
        // zero.
        QCOMPARE(script.at(8), QStringLiteral("9. [url=u]n[/url]"));
        QCOMPARE(script.at(11), QStringLiteral("12. [url=u]n[/url]"));
        // No lines with default options give no output.
        QVERIFY(generate({}, {}).isEmpty());
    }
};

// No application object is needed: only strings are compared.
QTEST_APPLESS_MAIN(TestScriptGenerator)
#include "tst_ScriptGenerator.moc"
