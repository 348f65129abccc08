#include "common/TestSupport.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QUrl>

// The web view's answers that a caller waits for: the document's source, its links, scripts and HTML
// text shown in the view. Headless, on local pages only.
class TestWebViewDocument : public QObject
{
    Q_OBJECT

    static void loadFile(WebView& view, const TestFolder& folder, const QString& name, const QByteArray& html)
    {
        folder.write(name, html);
        view.navigate(QUrl::fromLocalFile(folder.file(name)).toString());
        QTRY_VERIFY_WITH_TIMEOUT(view.state() == WebView::State::Loaded, 60000);
    }

private slots:
    void withoutDocumentNothingIsAnswered()
    {
        WebView view;
        QCOMPARE(view.state(), WebView::State::Empty);
        QCOMPARE(view.GetDocumentHTML(), QString());
        QCOMPARE(view.GetDocumentLinks(), QStringList());
        view.ExecScript(QStringLiteral("document.title = 'ran'"), QStringLiteral("javascript"));
        QCOMPARE(view.state(), WebView::State::Empty);
    }

    // The text is the document as soon as the call returns; a second text replaces the first.
    void htmlTextIsTheDocumentOnReturn()
    {
        WebView view;
        view.LoadHTMLString(QStringLiteral("<p id=\"first\">one</p>"));
        view.LoadHTMLString(
            QStringLiteral("<b>Fish &amp; \"Chips\"</b><br><a href=\"http://a.example/x\">x</a>"));
        QCOMPARE(view.state(), WebView::State::Loaded);
        const QString html = view.GetDocumentHTML();
        QVERIFY2(html.startsWith(QLatin1String("<html>")), qPrintable(html));
        QVERIFY2(html.endsWith(QLatin1String("</html>")), qPrintable(html));
        QVERIFY2(html.contains(QLatin1String("<b>Fish &amp; \"Chips\"</b>")), qPrintable(html));
        QVERIFY(!html.contains(QLatin1String("first")));
        QCOMPARE(view.GetDocumentLinks(), QStringList{QStringLiteral("http://a.example/x")});
    }

    // clang-format off
    void scriptsRunInTheDocument_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("runs");
        QTest::newRow("javascript") << "javascript" << true;
        QTest::newRow("JScript") << "JScript" << true;
        QTest::newRow("another language") << "vbscript" << false;
    }
    // clang-format on
    void scriptsRunInTheDocument()
    {
        QFETCH(QString, language);
        QFETCH(bool, runs);
        WebView view;
        view.LoadHTMLString(QStringLiteral("<p>text</p>"));
        // The page's own world: a variable the page set is seen by the script.
        view.ExecScript(QStringLiteral("window.mark = 'seen'"), QStringLiteral("javascript"));
        view.ExecScript(
            QStringLiteral("javascript:document.body.setAttribute('data-mark', window.mark); void 0"),
            language);
        QCOMPARE(view.GetDocumentHTML().contains(QLatin1String("data-mark=\"seen\"")), runs);
    }

    void pagesGetNoNewWindow()
    {
        WebView view;
        const qsizetype windows = QApplication::topLevelWidgets().size();
        view.LoadHTMLString(QStringLiteral(
            "<script>document.documentElement.setAttribute('data-w', window.open('about:blank') ? 'opened' : "
            "'refused');</script><p>x</p>"));
        const QString html = view.GetDocumentHTML();
        QVERIFY2(html.contains(QLatin1String("data-w=\"refused\"")), qPrintable(html));
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }

    // The agent goes with the next page that loads, and only in the view it was set for.
    void userAgentOfTheNextNavigationOfThisView()
    {
        TestFolder folder;
        const QByteArray page = "<html><body><p id=\"ua\"></p><script>"
                                "document.getElementById('ua').textContent = navigator.userAgent;"
                                "</script></body></html>";
        WebView mine;
        WebView other;
        const QString before = other.userAgent();
        mine.setUserAgent(QStringLiteral("Quorrel-Test/1.0 (agent)"));
        QCOMPARE(mine.userAgent(), QStringLiteral("Quorrel-Test/1.0 (agent)"));
        loadFile(mine, folder, QStringLiteral("ua.html"), page);
        loadFile(other, folder, QStringLiteral("ua.html"), page);
        QVERIFY(mine.GetDocumentHTML().contains(QLatin1String("<p id=\"ua\">Quorrel-Test/1.0 (agent)</p>")));
        QCOMPARE(other.userAgent(), before);
        QVERIFY(!other.GetDocumentHTML().contains(QLatin1String("Quorrel-Test")));
    }
};

QTEST_MAIN(TestWebViewDocument)
#include "tst_WebViewDocument.moc"
