/*
 * Drives the link extractor's URL path from start to end. A LinkExtractorPage set to the URL
 * source opens a modal dialog that holds a WebView. Modal::Hook lets each test act inside that
 * dialog while the Extract click has not yet returned. Dialogs::Responder records the texts of
 * error boxes, which the tests read through errors(). The window TQrelWB is also built directly,
 * so a test can drive it without the modal loop and check the failed-load, still-loading and
 * closed-dialog paths.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/WebView.h"
#include "tools/LinkExtractorPage.h"
#include "tools/Quorrex_WB.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The extractor's web view, headless, on local pages.
class TestWebView : public QObject
{
    Q_OBJECT

    static QString dataFile(const char* name)
    {
        // The data folder is a string-literal macro, so it joins with "/" at compile time.
        return QStringLiteral(QUORREL_TEST_DATA "/") + QLatin1String(name);
    }

private slots:
    void copiesTheResolvedLinksInDocumentOrder()
    {
        LinkExtractorPage page;
        // A stale line is placed before the run; the expected result below does not hold it, so
        // the run replaces the result instead of adding to it.
        page.appendResult({QStringLiteral("left from an earlier run")});
        // This radio button selects the URL source that leURL feeds, which is the source whose
        // Extract opens the web dialog.
        child<QRadioButton>(&page, QStringLiteral("RadioButton3"))->click();
        const QUrl url = QUrl::fromLocalFile(dataFile("extract_links.html"));
        child<QLineEdit>(&page, QStringLiteral("leURL"))->setText(url.toString());

        Dialogs::Responder responder;
        QString caption;
        // The hook runs while the dialog is shown, which is inside the Extract click; caption is
        // therefore set by the time the checks after that click run.
        Modal::Hook hook([&](QDialog& dialog) {
            auto* view = child<WebView>(&dialog, QStringLiteral("WebBrowser1"));
            caption = dialog.windowTitle();
            // Button1 is pressed only once the document is loaded; the long timeout allows for a
            // slow start of the headless engine.
            QTRY_VERIFY_WITH_TIMEOUT(view->state() == WebView::State::Loaded, 60000);
            child<QPushButton>(&dialog, QStringLiteral("Button1"))->click();
            // The hook returns only after the dialog has hidden itself, which happens once the
            // links have been taken.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
        });
        child<QPushButton>(&page, QStringLiteral("Extract"))->click();

        // Exactly one modal dialog was opened by the single Extract click.
        QCOMPARE(hook.count(), 1);
        QVERIFY2(responder.errors().isEmpty(), qPrintable(responder.errors().join(QLatin1Char('\n'))));
        QCOMPARE(caption, QStringLiteral("Quorrel - Extract Link from URL"));
        const QString base = url.adjusted(QUrl::RemoveFilename).toString();
        const QString parent = QUrl(base).resolved(QUrl(QStringLiteral(".."))).toString();
        // Links come in document order, and the repeated page2.html is kept. Relative links are
        // resolved against base or parent, while the mailto and https links stay as written.
        QCOMPARE(page.resultLines(),
                 (QStringList{base + "page2.html", base + "sub/three.html?a=1&b=2", parent + "area.html",
                              base + "page2.html", "mailto:me@example.org", "https://example.org/abs"}));
        // LN shows the result count in brackets; six lines give "[ 6 ]".
        QCOMPARE(child<QLabel>(&page, QStringLiteral("LN"))->text(), QStringLiteral("[ 6 ]"));
        // The URL source leaves the button enabled.
        QVERIFY(child<QPushButton>(&page, QStringLiteral("Extract"))->isEnabled());
    }

    // Used before the document can be read: the error box, and the window stays open for another try.
    // clang-format off
    void unreadableDocumentKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("error");
        // Without navigation the view stays Empty, so the not-loaded message is expected.
        QTest::newRow("nothing loaded") << QString() << "The page is not loaded yet.";
        const QString missing = QUrl::fromLocalFile(dataFile("no-such-page.html")).toString();
        // A missing file makes the load fail, and the message carries the address that was tried.
        QTest::newRow("load failed") << missing << "The page could not be loaded: " + missing;
    }
    // clang-format on
    void unreadableDocumentKeepsTheWindowOpen()
    {
        QFETCH(QString, address);
        QFETCH(QString, error);
        LinkExtractorPage page;
        // The window is built directly on the page, so nothing blocks in a modal loop.
        TQrelWB window(page);
        WebView* view = window.WebBrowser1();
        if (!address.isEmpty()) {
            view->navigate(address);
            // The click comes only after the engine has given up, so the failure text is expected
            // and not the not-loaded one.
            QTRY_VERIFY_WITH_TIMEOUT(view->state() == WebView::State::Failed, 60000);
        }
        window.show();
        Dialogs::Responder responder;
        auto* button = child<QPushButton>(&window, QStringLiteral("Button1"));
        button->click();
        // Polled, because the error box may appear only after the click has returned.
        QTRY_COMPARE_WITH_TIMEOUT(responder.errors(), QStringList{error}, 20000);
        QVERIFY(window.isVisible());
        QVERIFY(button->isEnabled());
        QVERIFY(page.resultLines().isEmpty());
    }

    // A page whose document is parsed but whose picture never arrives is read all the same.
    void readsTheLinksOnceTheDocumentIsParsed()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Sockets are kept so the unanswered image request stays open until the end, when they are
        // deleted.
        QList<QTcpSocket*> open;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                open.append(socket);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    // Only the document request is answered, which keeps the view in the Loading
                    // state for good.
                    if (!socket->readAll().startsWith("GET / "))
                        return; // the picture: never answered
                    // The trailing blanks bring the body to the 73 bytes declared in
                    // Content-Length.
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 73\r\n\r\n"
                        "<html><body><a href=\"/a\">a</a><img src=\"/slow.png\"></body></html>        ");
                });
            }
        });
        LinkExtractorPage page;
        TQrelWB window(page);
        WebView* view = window.WebBrowser1();
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        view->navigate(base);
        window.show();
        Dialogs::Responder responder;
        auto* button = child<QPushButton>(&window, QStringLiteral("Button1"));
        // Until the document is there the box says so; then the links come although the load goes on.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // A disabled button means a read is under way. A hidden window means the links
                // were taken. Otherwise the button is clicked again, and each early click may
                // leave a not-loaded error, which the loop below allows.
                if (!button->isEnabled())
                    return false;
                if (!window.isVisible())
                    return true;
                button->click();
                return false;
            }(),
            60000);
        // Still Loading shows that the links were read before the load ended.
        QCOMPARE(view->state(), WebView::State::Loading);
        QCOMPARE(page.resultLines(), QStringList{base + "a"});
        for (const QString& e : responder.errors())
            QCOMPARE(e, QStringLiteral("The page is not loaded yet."));
        // The load is stopped before the sockets it waits on are deleted.
        view->stop();
        qDeleteAll(open);
    }

    // The answer of the page may come after the window is gone: it must land nowhere.
    void closedWhileTheLinksAreAskedFor()
    {
        LinkExtractorPage page;
        child<QRadioButton>(&page, QStringLiteral("RadioButton3"))->click();
        child<QLineEdit>(&page, QStringLiteral("leURL"))
            ->setText(QUrl::fromLocalFile(dataFile("extract_links.html")).toString());
        // Button1 is clicked and the dialog rejected at once, so any answer about the links can
        // only arrive after the dialog is closed.
        Modal::Hook hook([](QDialog& dialog) {
            auto* view = child<WebView>(&dialog, QStringLiteral("WebBrowser1"));
            QTRY_VERIFY_WITH_TIMEOUT(view->state() == WebView::State::Loaded, 60000);
            child<QPushButton>(&dialog, QStringLiteral("Button1"))->click();
            dialog.reject();
        });
        // The dialog and its page are gone when the click returns, and a page answers every question at
        // the latest while it goes: whatever the answer was, it has come.
        child<QPushButton>(&page, QStringLiteral("Extract"))->click();
        // Nothing reaches the result after the dialog is gone, and the count reads zero.
        QVERIFY(page.resultLines().isEmpty());
        QCOMPARE(child<QLabel>(&page, QStringLiteral("LN"))->text(), QStringLiteral("[ 0 ]"));
    }

    // Rejecting the dialog without pressing Button1 still clears the earlier "old" line.
    void closedWithoutTheButtonLeavesAnEmptyResult()
    {
        LinkExtractorPage page;
        page.appendResult({QStringLiteral("old")});
        child<QRadioButton>(&page, QStringLiteral("RadioButton3"))->click();
        child<QLineEdit>(&page, QStringLiteral("leURL"))->setText(QStringLiteral("about:blank"));
        Modal::Hook hook([](QDialog& dialog) { dialog.reject(); });
        child<QPushButton>(&page, QStringLiteral("Extract"))->click();
        QCOMPARE(hook.count(), 1);
        QVERIFY(page.resultLines().isEmpty());
        QCOMPARE(child<QLabel>(&page, QStringLiteral("LN"))->text(), QStringLiteral("[ 0 ]"));
    }
};

// QTEST_MAIN with QApplication included builds a full widget application, which the dialogs and
// web views need.
QTEST_MAIN(TestWebView)
#include "tst_WebView.moc"
