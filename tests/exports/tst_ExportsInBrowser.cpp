/*
 * Writes a bookmark file and a category page from names and URLs built to inject markup, loads
 * each into a WebView, and reads the DOM the browser built. evaluate() runs a script and waits for
 * its answer. pairs() uses it to collect text and attribute values of chosen elements through
 * JSON. noScriptRan() checks for script elements, on* attributes and window.hit. Comparing what
 * the browser parsed with the stored names and URLs shows whether any of them left its place in
 * the markup.
 */
#include "common/TestSupport.h"
#include "exports/BookmarkFile.h"
#include "exports/CategoryPage.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"
#include "store/LinkStore.h"
#include "tools/URLRoutines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Names and URLs as a page the extractor read could bring them: every one tries to run script or to
// leave its place in the markup. Each script would set window.hit.
const QString kCategory = QStringLiteral(R"(<b>News & "Views"</b><script>window.hit=1</script>)");
// Each entry is a name=URL line. The last checks that non-ASCII text, a euro sign and a no-break
// space come through unchanged.
const QStringList kLinks{
    R"(<script>window.hit=2</script>=http://a.example/)",
    R"(<img src=x onerror="window.hit=3">=http://b.example/)",
    R"(Tom & Jerry &amp; "quoted" 'single'=http://c.example/?a=1&b=<2>&c="3")",
    R"(x=http://d.example/" onmouseover="window.hit=4)",
    R"("><svg onload=window.hit=5>=http://e.example/</a><script>window.hit=6</script>)",
    R"(js=javascript:window.hit=7//http://)",
    QStringLiteral("Grüße – € 1\u00A02=http://ü.example/ä?q=€"),
};

// Loads a local file and returns what `script` gives, read in a world of its own.
QVariant evaluate(WebView& view, const QString& file, const QString& script,
                  QWebEngineScript::ScriptWorldId world)
{
    // Scripts run on the page of the QWebEngineView held inside the WebView.
    auto* engine = view.findChild<QWebEngineView*>();
    bool done = false;
    QVariant result;
    // The callback arrives asynchronously. The done flag lets qWaitFor spin the event loop until
    // it fires.
    engine->page()->runJavaScript(script, world, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // On timeout only a warning is printed, and an invalid QVariant is returned, so the caller's
    // comparison is what fails.
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("no answer from %s", qPrintable(file));
    return result;
}

void load(WebView& view, const QString& file)
{
    view.navigate(QUrl::fromLocalFile(file).toString());
    // Waits up to 60 seconds for the load to finish before any script runs.
    QTRY_VERIFY_WITH_TIMEOUT(view.state() == WebView::State::Loaded, 60000);
}

// Rows of [text, attribute value] of the elements `selector` picks; the attribute as written, not resolved.
QList<QStringList> pairs(WebView& view, const QString& file, const QString& selector,
                         const QString& attribute, const QString& text = QStringLiteral("e.textContent"))
{
    // All three values are filled in by one arg() call, so text inserted for %1 is not scanned
    // again for %2. An attribute the element lacks yields null, and null reads back as an empty
    // string; the callers use "none" for this.
    const QString script = QStringLiteral("JSON.stringify(Array.from(document.querySelectorAll('%1'))"
                                          ".map(function (e) { return [%3, e.getAttribute('%2')]; }))")
                               .arg(selector, attribute, text);
    const QVariant value = evaluate(view, file, script, QWebEngineScript::ApplicationWorld);
    QList<QStringList> rows;
    // Each JSON row is [text, attribute]. A missing or non-string cell reads as an empty string.
    for (const QJsonValue row : QJsonDocument::fromJson(value.toString().toUtf8()).array()) {
        const QJsonArray cells = row.toArray();
        rows.append({cells.at(0).toString(), cells.at(1).toString()});
    }
    return rows;
}

// Nothing the names carried ran: no script element, no handler attribute, and the page's own world
// never saw window.hit.
void noScriptRan(WebView& view, const QString& file)
{
    // Counts script elements plus every element that has any attribute whose name starts with
    // "on", in any case.
    const QString markup = QStringLiteral(
        "document.scripts.length + Array.from(document.querySelectorAll('*')).filter(function (e) {"
        "  return Array.from(e.attributes).some(function (a) { return /^on/i.test(a.name); }); }).length");
    // The DOM is read from the application world, apart from page scripts. window.hit is read in
    // the main world, where page scripts would have set it.
    QCOMPARE(evaluate(view, file, markup, QWebEngineScript::ApplicationWorld).toInt(), 0);
    QCOMPARE(
        evaluate(view, file, QStringLiteral("typeof window.hit"), QWebEngineScript::MainWorld).toString(),
        QStringLiteral("undefined"));
}

} // namespace

class TestExportsInBrowser : public QObject
{
    Q_OBJECT

private slots:
    void bookmarkFileImportsTheStoredNames()
    {
        TestFolder folder;
        BookmarkFile bookmarks;
        // One category holding every link, so all the names and URLs share one file.
        bookmarks.addCategory(kCategory, kLinks);
        const QString file = folder.file("bookmarks.html");
        TextFile::writeLines(file, bookmarks.lines());

        WebView view;
        view.resize(400, 300);
        view.show();
        load(view, file);
        QList<QStringList> expected;
        for (const QString& line : kLinks)
            expected.append({LinkLine::name(line), NormalizeURL(LinkLine::url(line))});
        QCOMPARE(pairs(view, file, "a", "href"), expected);
        // The heading shows the category name as plain text, and its add_date attribute equals
        // BookmarkFile::kStamp.
        QCOMPARE(pairs(view, file, "h3", "add_date"),
                 (QList<QStringList>{{kCategory, BookmarkFile::kStamp}}));
        noScriptRan(view, file);
    }

    void categoryPageShowsTheStoredNames()
    {
        TestFolder folder;
        const QString file = folder.file("page.html");
        TextFile::writeLines(file, CategoryPage::lines(kCategory, kLinks));

        WebView view;
        view.resize(400, 300);
        view.show();
        load(view, file);
        QList<QStringList> links;
        QList<QStringList> names;
        for (const QString& line : kLinks) {
            // The page shows the stored URL as link text and uses address() for the href.
            links.append({LinkLine::url(line), CategoryPage::address(LinkLine::url(line))});
            // Name cells have no attribute to read, so their second value is empty.
            names.append({LinkLine::name(line), QString()});
        }
        QCOMPARE(pairs(view, file, "a", "href"), links);
        // The first cell of every row below the title row.
        QCOMPARE(pairs(view, file, "tr:not(:first-child) > td:first-child", "none"), names);
        QCOMPARE(pairs(view, file, "h3", "none"), (QList<QStringList>{{kCategory, QString()}}));
        // The escaped title reads back as the plain category name after the fixed prefix.
        QCOMPARE(evaluate(view, file, "document.title", QWebEngineScript::ApplicationWorld).toString(),
                 "Quorrel - " + kCategory);
        noScriptRan(view, file);
    }
};

QTEST_MAIN(TestExportsInBrowser)
#include "tst_ExportsInBrowser.moc"
