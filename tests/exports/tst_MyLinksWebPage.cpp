#include "common/TestSupport.h"
#include "exports/MyLinksExport.h"
#include "platform/WebView.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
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
};
// clang-format on

// Runs a script in the page and returns its JSON result (the page's own world: it reads what the page
// built).
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    QEventLoop loop;
    view->page()->runJavaScript(QStringLiteral("JSON.stringify([(function(){") + script +
                                    QStringLiteral("})()])"),
                                [&](const QVariant& value) {
                                    result = value;
                                    done = true;
                                    loop.quit();
                                });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!done)
        loop.exec();
    // Wrapped in an array: a JSON document cannot be a bare value.
    return QJsonDocument::fromJson(result.toString().toUtf8()).array().first().toVariant();
}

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
    void initTestCase()
    {
        QFile item(QStringLiteral(QUORREL_SOURCE_DIR "/resources/mylinks/MyLink.html"));
        QVERIFY(item.open(QIODevice::ReadOnly));
        m_folder.writeLines(QStringLiteral("Link/R&D 'Team'.dat"), kHostile);
        m_folder.writeLines(QStringLiteral("Link/Caf\u00e9 \u2713.dat"),
                            {"Word Alpha two=http://a2.example/", "other=http://o.example/"});
        const QList<MyLinksItem> items{{QStringLiteral("Caf\u00e9 \u2713"), true},
                                       {QStringLiteral("R&D 'Team'"), true}};
        MyLinksExport job(LinkStore(m_folder.path()), items, item.readAll(), m_temp.path());
        std::atomic_bool cancel = false;
        QVERIFY(!job.run(cancel, [](int) {}));

        m_web = std::make_unique<WebView>();
        m_web->resize(1000, 700);
        m_web->show();
        m_web->navigate(QUrl::fromLocalFile(job.outputPath()).toString());
        QTRY_VERIFY_WITH_TIMEOUT(m_web->state() == WebView::State::Loaded, 60000);
        m_view = m_web->findChild<QWebEngineView*>();
        QVERIFY(m_view);
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(m_view, QStringLiteral("return document.querySelectorAll('#tree .node').length;"))
                .toInt(),
            3, 20000);
    }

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
        QVERIFY(!evaluate(m_view, QStringLiteral("return !!document.getElementById('loading');")).toBool());
        QVERIFY(evaluate(m_view, QStringLiteral("return document.getElementById('info').textContent;"))
                    .toString()
                    .startsWith(QStringLiteral("10 Links in 2 CategoriesGenerated ")));
        QCOMPARE(column(m_view, 0), (QStringList{QStringLiteral("Caf\u00e9 \u2713"), "R&D 'Team'"}));
    }

    void linksShowExactlyAsStored()
    {
        evaluate(m_view, QStringLiteral("document.querySelectorAll('#tree .node')[2].click(); return 0;"));
        QStringList names;
        QStringList urls;
        for (const QString& line : kHostile) {
            names << LinkLine::name(line).replace(u'*', u'^');
            urls << LinkLine::url(line).replace(u'*', u'^');
        }
        QCOMPARE(column(m_view, 0), names);
        QCOMPARE(column(m_view, 1), urls);
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.getElementById('count').textContent;"))
                     .toString(),
                 QStringLiteral("8 Links "));
        QCOMPARE(evaluate(m_view, QStringLiteral("return document.getElementById('path').textContent;"))
                     .toString(),
                 QStringLiteral("ROOTR&D 'Team'"));
        // Each address is an anchor to itself, except one that would run a script.
        const QStringList hrefs =
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#table tbody a'))"
                                            ".map(function (a) { return a.getAttribute('href'); });"))
                .toStringList();
        QStringList expected = urls;
        expected[2] = QString();
        QCOMPARE(hrefs, expected);
    }

    void searchCountsAfterThePause()
    {
        // Nothing happens at the key itself.
        QVERIFY(!evaluate(m_view,
                          QStringLiteral(
                              "var s = document.getElementById('search'); s.value = 'ALPHA';"
                              "s.dispatchEvent(new Event('input'));"
                              "return document.getElementById('path').textContent.indexOf('Search') >= 0;"))
                     .toBool());
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return document.getElementById('path').innerHTML;")).toString(),
            QStringLiteral("<b>&gt;&gt;</b> Search results:"));
        QCOMPARE(evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                                 ".map(function (d) { return d.textContent; });"))
                     .toStringList(),
                 (QStringList{"0 Categories", "2 Links "}));
        QCOMPARE(column(m_view, 0), (QStringList{"Word Alpha two", "a^b alpha"}));
        QCOMPARE(column(m_view, 1),
                 (QStringList{QStringLiteral("ROOT\\Caf\u00e9 \u2713"), "ROOT\\R&D 'Team'"}));

        evaluate(m_view, QStringLiteral("var s = document.getElementById('search'); s.value = \"'team'\";"
                                        "s.dispatchEvent(new Event('input')); return 0;"));
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                            ".map(function (d) { return d.textContent; });"))
                .toStringList(),
            (QStringList{"1 Category", "0 Links "}));

        evaluate(m_view, QStringLiteral("var s = document.getElementById('search'); s.value = '*';"
                                        "s.dispatchEvent(new Event('input')); return 0;"));
        QTRY_COMPARE(
            evaluate(m_view, QStringLiteral("return Array.from(document.querySelectorAll('#count div'))"
                                            ".map(function (d) { return d.textContent; });"))
                .toStringList(),
            (QStringList{"2 Categories", "10 Links "}));
    }

    void headersSortDescendingFirst()
    {
        evaluate(m_view, QStringLiteral("document.querySelectorAll('#tree .node')[1].click(); return 0;"));
        evaluate(m_view, QStringLiteral("document.querySelector('#table th').click(); return 0;"));
        QCOMPARE(column(m_view, 0), (QStringList{"Word Alpha two", "other"}));
        evaluate(m_view, QStringLiteral("document.querySelector('#table th').click(); return 0;"));
        QCOMPARE(column(m_view, 0), (QStringList{"other", "Word Alpha two"}));
    }

    void noScriptFromTheDataRan()
    {
        // Hover and click every cell and anchor as a user might.
        evaluate(m_view,
                 QStringLiteral("document.querySelectorAll('#tree .node')[2].click();"
                                "document.querySelectorAll('#table td, #table a').forEach(function (e) {"
                                "  e.dispatchEvent(new MouseEvent('mouseover', {bubbles: true}));"
                                "  if (e.tagName !== 'A') e.click(); });"
                                "return 0;"));
        QTest::qWait(100);
        QVERIFY(
            !evaluate(m_view, QStringLiteral("return document.documentElement.hasAttribute('data-pwned');"))
                 .toBool());
        QCOMPARE(
            evaluate(m_view,
                     QStringLiteral("return document.querySelectorAll('img[src=x], #table script').length;"))
                .toInt(),
            0);
    }

    void cleanupTestCase()
    {
        m_view = nullptr;
        m_web.reset();
    }

private:
    TestFolder m_folder;
    QTemporaryDir m_temp;
    std::unique_ptr<WebView> m_web;
    QWebEngineView* m_view = nullptr;
};

QTEST_MAIN(TestMyLinksWebPage)
#include "tst_MyLinksWebPage.moc"
