/*
 * Exports link categories with MyLinksExport, opens the written HTML page in a WebView, and checks
 * what the page built by running JavaScript inside it. evaluate sends a script to the page and
 * spins a local event loop until its JSON result arrives. openExport writes the export, installs
 * an error-collecting script before navigating, and waits for the load. column reads one table
 * column through evaluate. initTestCase builds one shared page for most slots; Qt Test runs the
 * slots in declaration order, and each slot leaves its category, search text or sort on that page
 * for the next, while two slots build and open their own larger exports.
 */
#include "common/TestSupport.h"
#include "exports/MyLinksExport.h"
#include "platform/WebView.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

// Links whose names and addresses try to leave the script string, the table cell or the href. A script
// that ran marks the document (no "=" in the mark, so a name keeps the whole of it).
const QString kMark = QStringLiteral("document.documentElement.setAttribute('data-pwned',%1)");
// clang-format off
const QStringList kHostile{
    "</script><script>" + kMark.arg(1) + "</script>=http://e.example/</script><script>" + kMark.arg(2) + "</script>",
    "<b>bold</b> <i>x=<img src=x onerror=\"" + kMark.arg(3) + "\">",
    "\"+" + kMark.arg(4) + "+\"=javascript:" + kMark.arg(5),
    "apostrophes 'x'=http://e.example/' onmouseover='" + kMark.arg(6) + "' x='",
    "trailing\\=http://e.example/dir\\",
    "a*b alpha=http://e.example/*",
    QString::fromUtf16(u"line\u2028sep &amp; tab\tend=http://e.example/\u2029?a=1&b=\"2\""),
    "&lt;b&gt;not bold=http://e.example/&quot;",
    // The browser reads these schemes as "javascript:": it drops the tab and the leading control.
    "tab=java\tscript:" + kMark.arg(7),
    "control=\x01javascript:" + kMark.arg(8),
};
// clang-format on

// Runs a script in the page and returns its JSON result (the page's own world: it reads what the page
// built).
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // The callback fills result and done; result stays invalid if neither the callback nor the
    // timer ends the loop with a value.
    QVariant result;
    bool done = false;
    QEventLoop loop;
    // The script becomes the body of a function so it can use return, and its value is wrapped in
    // a one-element array before stringifying; for example "return 3;" comes back as the string
    // "[3]", which the last line turns into 3.
    view->page()->runJavaScript(QStringLiteral("JSON.stringify([(function(){") + script +
                                    QStringLiteral("})()])"),
                                [&](const QVariant& value) {
                                    result = value;
                                    done = true;
                                    loop.quit();
                                });
    // Guard timer: the loop ends after 20 seconds even if the callback never runs.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // The loop is entered only if the callback has not yet set done, so it never waits for a quit
    // that already happened.
    if (!done)
        loop.exec();
    // Wrapped in an array: a JSON document cannot be a bare value.
    return QJsonDocument::fromJson(result.toString().toUtf8()).array().first().toVariant();
}

// Exports `items` of the folder and opens the page in `web`; the page's own view. The page's errors are
// kept in window.pageErrors from before its first script on.
QWebEngineView* openExport(const TestFolder& folder, const QList<MyLinksItem>& items, const QString& temp,
                           WebView& web)
{
    // The page template is read from the source tree; a null return makes each caller's QVERIFY on
    // the view fail.
    QFile item(QStringLiteral(QUORREL_SOURCE_DIR "/resources/mylinks/MyLink.html"));
    if (!item.open(QIODevice::ReadOnly))
        return nullptr;
    // The export runs to completion in this call: the cancel flag is never raised and the progress
    // callback ignores its value.
    MyLinksExport job(LinkStore(folder.path()), items, item.readAll(), temp);
    std::atomic_bool cancel = false;
    job.run(cancel, [](int) {});
    // Injected at DocumentCreation in the main world, so it catches errors thrown by the page's
    // own first scripts and wraps console.error while still logging through the original.
    QWebEngineScript errors;
    errors.setInjectionPoint(QWebEngineScript::DocumentCreation);
    errors.setWorldId(QWebEngineScript::MainWorld);
    errors.setSourceCode(QStringLiteral(
        "window.pageErrors = [];"
        "window.addEventListener('error', function (e) { window.pageErrors.push(String(e.message)); });"
        "var logError = console.error;"
        "console.error = function () { window.pageErrors.push(Array.from(arguments).join(' '));"
        "  logError.apply(console, arguments); };"));
    // The script must be in the page's collection before navigate, so that it is injected into
    // this load.
    web.findChild<QWebEngineView*>()->page()->scripts().insert(errors);
    web.navigate(QUrl::fromLocalFile(job.outputPath()).toString());
    // Waits up to 60 seconds for the WebView to report Loaded; on a timeout the caller gets null.
    if (!QTest::qWaitFor([&] { return web.state() == WebView::State::Loaded; }, 60000))
        return nullptr;
    // The view that evaluate talks to is the QWebEngineView inside the WebView.
    return web.findChild<QWebEngineView*>();
}

// One entry per row that exists in the table body, in DOM order, holding the text of cell col; in
// a long list this covers only the rows currently drawn.
QStringList column(QWebEngineView* view, int col)
{
    return evaluate(view, QStringLiteral("return Array.from(document.querySelectorAll('#table tbody tr'))"
                                         ".map(function (r) { return r.cells[%1].textContent; });")
                              .arg(col))
        .toStringList();
}

} // namespace

// An exported page opened in the web view: read back through its own DOM.
class TestMyLinksWebPage : public QObject
{
    Q_OBJECT
private slots:
    // "R&D 'Team'" holds the ten hostile lines and the other category holds two plain lines, 12
    // links in all, which the info line later reports.
    void initTestCase()
    {
        m_folder.writeLines(QStringLiteral("Link/R&D 'Team'.dat"), kHostile);
        m_folder.writeLines(QStringLiteral("Link/Caf\u00e9 \u2713.dat"),
                            {"Word Alpha two=http://a2.example/", "other=http://o.example/"});
        const QList<MyLinksItem> items{{QStringLiteral("Caf\u00e9 \u2713"), true},
                                       {QStringLiteral("R&D 'Team'"), true}};
        // A shown window at a fixed size gives the page a real layout, which the row and focus
        // checks depend on.
        m_web = std::make_unique<WebView>();
        m_web->resize(1000, 700);
        m_web->show();
        m_view = openExport(m_folder, items, m_temp.path(), *m_web);
        QVERIFY(m_view);
        // Three nodes (ROOT plus both categories) show that the page's script has built the tree,
        // which is the condition every later slot needs.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(m_view, QStringLiteral("return document.querySelectorAll('#tree .node').length;"))
                .toInt(),
            3, 20000);
    }

    // At the root the table lists the categories as rows; the info text runs "Links" and
    // "Generated" together because textContent joins child elements without spaces.
    void treeHoldsTheCategoriesUnderAnOpenActiveRoot()
    {
        QCOMPARE(evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#tree .node'))"
                                                 ".map(function (n) { return n.textContent; });"))
                     .toStringList(),
                 (QStringList{"ROOT", QStringLiteral("Caf\u00e9 \u2713"), "R&D 'Team'"}));
        QCOMPARE(evaluate(m_view,
                          QStringLiteral("return document.querySelector('#tree .node.active').textContent;"))
                     .toString(),
                 QStringLiteral("ROOT"));
        // The "Loading..." element is removed once the page has drawn.
        QVERIFY(!evaluate(m_view, QStringLiteral("return !!document.getElementById('loading');")).toBool());
        QVERIFY(evaluate(m_view, QStringLiteral("return document.getElementById('info').textContent;"))
                    .toString()
                    .startsWith(QStringLiteral("12 Links in 2 CategoriesGenerated ")));
        QCOMPARE(column(m_view, 0), (QStringList{QStringLiteral("Caf\u00e9 \u2713"), "R&D 'Team'"}));
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.documentElement.lang;")).toString(),
                 QStringLiteral("en"));
        // No home page is set: the header names the program without a link.
        QVERIFY(!evaluate(m_view,
                          QStringLiteral("return document.querySelector('#info a').hasAttribute('href');"))
                     .toBool());
    }

    // A library of more categories than the list shows at once: every row in view is drawn as the page
    // opens (the list is sized after the "Loading..." box has gone), and the page reports no error.
    void everyRowInViewDrawnAtOpen()
    {
        // Forty categories of one link each, named with two-digit numbers (n = 7 gives "Category
        // 07"); that is more rows than the box shows.
        TestFolder folder;
        QTemporaryDir temp;
        QList<MyLinksItem> items;
        for (int n = 1; n <= 40; ++n) {
            const QString name = QStringLiteral("Category %1").arg(n, 2, 10, QLatin1Char('0'));
            folder.writeLines(QStringLiteral("Link/%1.dat").arg(name),
                              {QStringLiteral("a=http://a.example/")});
            items.append({name, true});
        }
        WebView web;
        web.resize(1000, 700);
        web.show();
        QWebEngineView* view = openExport(folder, items, temp.path(), web);
        QVERIFY(view);
        // The list is sized only after the loading box has gone, so the check waits for that
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(
            !evaluate(view, QStringLiteral("return !!document.getElementById('loading');")).toBool(), 20000);
        // Two frames after the open, for anything the page still draws.
        QVariant framesDone;
        // Each poll that still finds framesSeen unset or zero schedules two nested animation
        // frames; the inner one sets it to 2, which ends the wait.
        QTRY_VERIFY(
            evaluate(view, QStringLiteral("if (!window.framesSeen) { window.framesSeen = 0;"
                                          "  requestAnimationFrame(function () {"
                                          "    requestAnimationFrame(function () { window.framesSeen = 2; });"
                                          "  }); }"
                                          "return window.framesSeen === 2;"))
                .toBool());
        // Returns the count of rows that overlap the box and have a non-empty first cell, the
        // rounded bottom of the last such row, the bottom of the box's client area, and whether
        // the content overflows the box.
        const QVariantList drawn =
            evaluate(view,
                     QStringLiteral("var box = document.getElementById('rows');"
                                    "var view = box.getBoundingClientRect();"
                                    "var rows = Array.from(document.querySelectorAll('#table tbody tr'));"
                                    "var filled = rows.filter(function (r) {"
                                    "  var b = r.getBoundingClientRect();"
                                    "  return b.bottom > view.top && b.top < view.bottom"
                                    "    && r.cells[0].textContent !== ''; });"
                                    "var last = filled.length ? filled[filled.length - 1]"
                                    "  .getBoundingClientRect().bottom : 0;"
                                    "return [filled.length, Math.round(last), Math.round(view.top + "
                                    "  box.clientHeight), box.scrollHeight > box.clientHeight];"))
                .toList();
        // Without overflow the bottom check below would prove nothing about drawing rows in view.
        QVERIFY2(drawn.value(3).toBool(), "the list is longer than its box");
        // The drawn rows reach the bottom of the box.
        QVERIFY2(drawn.value(1).toInt() >= drawn.value(2).toInt(),
                 qPrintable(QStringLiteral("%1 rows drawn, down to %2 of %3")
                                .arg(drawn.value(0).toInt())
                                .arg(drawn.value(1).toInt())
                                .arg(drawn.value(2).toInt())));
        // Collected by the script that openExport injects at document creation.
        const QStringList errors = evaluate(view, QStringLiteral("return window.pageErrors;")).toStringList();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }

    // Node 2 is "R&D 'Team'", whose rows are the ten hostile lines in file order.
    void linksShowExactlyAsStored()
    {
        evaluate(m_view, QStringLiteral("document.querySelectorAll('#tree .node')[2].click(); return 0;"));
        QStringList names;
        QStringList urls;
        for (const QString& line : kHostile) {
            // The expected text is the parsed name and address with each '*' shown as '^', as the
            // page displays it.
            names << LinkLine::name(line).replace(u'*', u'^');
            urls << LinkLine::url(line).replace(u'*', u'^');
        }
        QCOMPARE(column(m_view, 0), names);
        QCOMPARE(column(m_view, 1), urls);
        // Ten links, one per hostile line.
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.getElementById('count').textContent;"))
                     .toString(),
                 QStringLiteral("10 Links "));
        // The path is ROOT followed by the category name, with no separator in textContent.
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.getElementById('path').textContent;"))
                     .toString(),
                 QStringLiteral("ROOTR&D 'Team'"));
        // Each address is an anchor to itself, except those that would run a script.
        const QStringList hrefs =
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#table tbody a'))"
                                            ".map(function (a) { return a.getAttribute('href'); });"))
                .toStringList();
        // Entries 2, 8 and 9 are the addresses that begin with "javascript:" once the browser
        // drops the tab or leading control; their anchors carry no href and come back empty, while
        // the other seven keep their address exactly.
        QStringList expected = urls;
        for (const int k : {2, 8, 9})
            expected[k] = QString();
        QCOMPARE(hrefs, expected);
        // Any anchor that does carry an href must resolve to one of these five protocols.
        QVERIFY(
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#table a[href]'))"
                                            ".every(function (a) { return /^(https?|ftp|file|mailto):$/"
                                            ".test(a.protocol); });"))
                .toBool());
    }

    // The search runs after a pause, so the first check, made right after the input event, must
    // still see no search heading.
    void searchCountsAfterThePause()
    {
        // Nothing happens at the key itself.
        QVERIFY(!evaluate(m_view,
                          QStringLiteral(
                              "var s = document.getElementById('search'); s.value = 'ALPHA';"
                              "s.dispatchEvent(new Event('input'));"
                              "return document.getElementById('path').textContent.indexOf('Search') >= 0;"))
                     .toBool());
        // QTRY waits out the pause; the heading's markup shows that only the arrows are bold and
        // escaped.
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return document.getElementById('path').innerHTML;")).toString(),
            QStringLiteral("<b>&gt;&gt;</b> Search results:"));
        // "ALPHA" matches both "Word Alpha two" and "a*b alpha" regardless of case, and no
        // category name.
        QCOMPARE(evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                                 ".map(function (d) { return d.textContent; });"))
                     .toStringList(),
                 (QStringList{"0 Categories", "2 Links "}));
        QCOMPARE(column(m_view, 0), (QStringList{"Word Alpha two", "a^b alpha"}));
        // In search results the second column holds the category path, joined with a backslash.
        QCOMPARE(column(m_view, 1),
                 (QStringList{QStringLiteral("ROOT\\Caf\u00e9 \u2713"), "ROOT\\R&D 'Team'"}));

        // "'team'" matches the category "R&D 'Team'" regardless of case, and none of the twelve
        // links.
        evaluate(m_view, QStringLiteral("var s = document.getElementById('search'); s.value = \"'team'\";"
                                        "s.dispatchEvent(new Event('input')); return 0;"));
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                            ".map(function (d) { return d.textContent; });"))
                .toStringList(),
            (QStringList{"1 Category", "0 Links "}));

        // A search for '*' reports both categories and all 12 links.
        evaluate(m_view, QStringLiteral("var s = document.getElementById('search'); s.value = '*';"
                                        "s.dispatchEvent(new Event('input')); return 0;"));
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                            ".map(function (d) { return d.textContent; });"))
                .toStringList(),
            (QStringList{"2 Categories", "12 Links "}));
    }

    // Node 1 is the category holding "Word Alpha two" and "other".
    void headersSortDescendingFirst()
    {
        evaluate(m_view, QStringLiteral("document.querySelectorAll('#tree .node')[1].click(); return 0;"));
        evaluate(m_view, QStringLiteral("document.querySelector('#table th').click(); return 0;"));
        // The first click sorts descending and ignores case: 'w' comes after 'o', so "Word Alpha
        // two" leads, although 'W' sorts before 'o' by code point.
        QCOMPARE(column(m_view, 0), (QStringList{"Word Alpha two", "other"}));
        const QString sortState =
            QStringLiteral("return Array.from(document.querySelectorAll('#table th')).map(function (th) {"
                           "  return th.firstChild.tagName + ' ' + th.getAttribute('aria-sort'); });");
        // Each header holds a button; only the sorted column carries aria-sort, so the other reads
        // null.
        QCOMPARE(evaluate(m_view, sortState).toStringList(),
                 (QStringList{"BUTTON descending", "BUTTON null"}));
        evaluate(m_view, QStringLiteral("document.querySelector('#table th').click(); return 0;"));
        // A second click on the same header turns the order to ascending.
        QCOMPARE(column(m_view, 0), (QStringList{"other", "Word Alpha two"}));
        QCOMPARE(evaluate(m_view, sortState).toStringList(),
                 (QStringList{"BUTTON ascending", "BUTTON null"}));
    }

    // The tree pattern: one focusable item, arrows move, open and close, Enter shows the category; the
    // root never closes.
    void treeFollowsTheKeyboard()
    {
        // Returns to ROOT and focuses its tree item so the key events start from the top.
        evaluate(m_view, QStringLiteral("document.querySelector('#tree .node').click();"
                                        "document.querySelector('#tree li').focus(); return 0;"));
        // Sends one key to the focused element and returns the focused item's label, the active
        // node's label, how many tree elements have tabindex 0, and the focused element's role.
        const QString press = QStringLiteral(
            "document.activeElement.dispatchEvent(new KeyboardEvent('keydown',"
            "  {key: '%1', bubbles: true, cancelable: true}));"
            "var li = document.activeElement;"
            "return [li.firstChild.textContent, document.querySelector('#tree .node.active').textContent,"
            "  document.querySelectorAll('#tree [tabindex=\"0\"]').length, li.getAttribute('role')];");
        const QString root = QStringLiteral("ROOT");
        const QString cafe = QStringLiteral("Caf\u00e9 \u2713");
        const QString team = QStringLiteral("R&D 'Team'");
        // Each step is key, expected focused item, expected active item; ArrowDown at the last
        // item and ArrowLeft at the root leave focus in place, and only Enter changes the active
        // category.
        const QList<QStringList> steps{
            {"ArrowDown", cafe, root},  {"ArrowDown", team, root}, {"ArrowDown", team, root},
            {"Home", root, root},       {"End", team, root},       {"ArrowUp", cafe, root},
            {"Enter", cafe, cafe},      {"ArrowLeft", root, cafe}, {"ArrowLeft", root, cafe},
            {"ArrowRight", cafe, cafe},
        };
        for (const QStringList& step : steps) {
            const QVariantList r = evaluate(m_view, press.arg(step[0])).toList();
            QCOMPARE((QStringList{r.value(0).toString(), r.value(1).toString()}), step.mid(1));
            // Exactly one tree element is in the tab order after every key.
            QCOMPARE(r.value(2).toInt(), 1);
            QCOMPARE(r.value(3).toString(), QStringLiteral("treeitem"));
        }
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.getElementById('path').textContent;"))
                     .toString(),
                 QStringLiteral("ROOT") + cafe);
        // A double click closes no root: every category stays in view.
        evaluate(m_view, QStringLiteral("document.querySelector('#tree .node').dispatchEvent("
                                        "new MouseEvent('dblclick', {bubbles: true})); return 0;"));
        // After the double click the root still reports aria-expanded "true", and all three nodes
        // still have an offsetParent, so none is hidden.
        QCOMPARE(evaluate(m_view, QStringLiteral("return [document.querySelector('#tree li')"
                                                 ".getAttribute('aria-expanded'), Array.from("
                                                 "document.querySelectorAll('#tree .node')).filter("
                                                 "function (n) { return n.offsetParent; }).length];"))
                     .toList(),
                 (QVariantList{QStringLiteral("true"), 3}));
    }

    // A long list draws only the rows in view, yet every row is reachable by scrolling, the sort reaches
    // every row, and the printed page holds them all.
    void longListShowsRowsInViewAndPrintsWhole()
    {
        TestFolder folder;
        QTemporaryDir temp;
        QStringList lines;
        // One category of 3000 links, numbered 1 to 3000 in name and address.
        for (int n = 1; n <= 3000; ++n)
            lines << QStringLiteral("link %1=http://n.example/%1").arg(n);
        folder.writeLines(QStringLiteral("Link/Many.dat"), lines);
        WebView web;
        web.resize(800, 600);
        web.show();
        QWebEngineView* view = openExport(folder, {{QStringLiteral("Many"), true}}, temp.path(), web);
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(
            !evaluate(view, QStringLiteral("return !!document.getElementById('loading');")).toBool(), 20000);
        evaluate(view, QStringLiteral("document.querySelectorAll('#tree .node')[1].click(); return 0;"));
        const QString drawn = QStringLiteral("return [document.querySelectorAll('#table tbody tr').length,"
                                             "  document.getElementById('rows').scrollHeight];");
        QVariantList r = evaluate(view, drawn).toList();
        // Only a window of rows exists in the DOM, between 10 and 100 of the 3000.
        QVERIFY2(r.value(0).toInt() > 10 && r.value(0).toInt() < 100, qPrintable(r.value(0).toString()));
        // The box's scroll height still covers every row, at least 22 pixels each: 3000 × 22 =
        // 66000.
        QVERIFY(r.value(1).toInt() >= 3000 * 22);
        QCOMPARE(column(view, 0).first(), QStringLiteral("link 1"));

        evaluate(view, QStringLiteral("var b = document.getElementById('rows'); b.scrollTop = b.scrollHeight;"
                                      "return 0;"));
        // Rows are redrawn after the scroll, so QTRY waits until the last drawn row is the last
        // link.
        QTRY_COMPARE(column(view, 0).last(), QStringLiteral("link 3000"));
        QCOMPARE(column(view, 1).last(), QStringLiteral("http://n.example/3000"));

        evaluate(view, QStringLiteral("document.getElementById('rows').scrollTop = 0;"
                                      "document.querySelector('#table th').click(); return 0;"));
        // The descending sort compares the numbers inside the names: by plain text "link 999"
        // would precede "link 3000".
        QTRY_COMPARE(column(view, 0).first(), QStringLiteral("link 3000"));

        const QString printed = QStringLiteral(
            "return Array.from(document.querySelectorAll('#print tbody tr')).map(function (r) {"
            "  return r.cells[0].textContent; });");
        // beforeprint fills the #print table with every row in the current sort order; afterprint
        // empties it again.
        evaluate(view, QStringLiteral("window.dispatchEvent(new Event('beforeprint')); return 0;"));
        QStringList expected;
        for (int n = 3000; n >= 1; --n)
            expected << QStringLiteral("link %1").arg(n);
        QCOMPARE(evaluate(view, printed).toStringList(), expected);
        evaluate(view, QStringLiteral("window.dispatchEvent(new Event('afterprint')); return 0;"));
        QVERIFY(evaluate(view, printed).toStringList().isEmpty());

        // Printed by the browser itself: far more pages than the one screen of rows the list draws.
        const QString pdf = temp.filePath(QStringLiteral("list.pdf"));
        bool printedOk = false;
        // A single-shot connection records whether the browser's own PDF print succeeded.
        connect(
            view->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [&](const QString&, bool ok) { printedOk = ok; }, Qt::SingleShotConnection);
        view->page()->printToPdf(pdf);
        QTRY_VERIFY_WITH_TIMEOUT(printedOk, 60000);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // "/Type /Page" also matches inside "/Type /Pages", so those are subtracted; 40 page
        // objects and 1 page tree give 41 − 1 = 40.
        const qsizetype pages = bytes.count("/Type /Page") - bytes.count("/Type /Pages");
        // More than 30 pages shows that the whole list was printed, not only the rows drawn on
        // screen.
        QVERIFY2(pages > 30, qPrintable(QString::number(pages)));
    }

    // Anchors get the mouseover but are not clicked, since a click on one could leave the page.
    void noScriptFromTheDataRan()
    {
        // Hover and click every cell and anchor as a user might.
        evaluate(m_view,
                 QStringLiteral("document.querySelectorAll('#tree .node')[2].click();"
                                "document.querySelectorAll('#table td, #table a').forEach(function (e) {"
                                "  e.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));"
                                "  if (e.tagName !== 'A') e.click(); });"
                                "window.framePassed = false;"
                                "requestAnimationFrame(function () {"
                                "  setTimeout(function () { window.framePassed = true; }, 0); });"
                                "return 0;"));
        // Handlers ran while the events were dispatched; what they queued (a redraw) has run once a
        // frame has passed. A picture's error handler would come later still: no such picture may exist.
        QTRY_VERIFY(evaluate(m_view, QStringLiteral("return window.framePassed;")).toBool());
        // Any hostile line that ran as script would have set data-pwned through its mark.
        QVERIFY(
            !evaluate(m_view, QStringLiteral("return document.documentElement.hasAttribute('data-pwned');"))
                 .toBool());
        // Neither the image from the second hostile line nor a script element may exist anywhere
        // in the table.
        QCOMPARE(
            evaluate(m_view,
                     QStringLiteral("return document.querySelectorAll('img[src=x], #table script').length;"))
                .toInt(),
            0);
    }

    void cleanupTestCase()
    {
        // The raw pointer is cleared before the WebView that holds its view is destroyed.
        m_view = nullptr;
        m_web.reset();
    }

private:
    // Holds the two categories' .dat files that the shared export reads.
    TestFolder m_folder;
    // The export writes its page into this directory.
    QTemporaryDir m_temp;
    std::unique_ptr<WebView> m_web;
    // The page view inside m_web, shared by most slots.
    QWebEngineView* m_view = nullptr;
};

// A full application object is needed, since these tests show widgets and a web view.
QTEST_MAIN(TestMyLinksWebPage)
#include "tst_MyLinksWebPage.moc"
