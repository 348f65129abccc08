/*
 * End-to-end tests drive the update dialog TfrmUCheck against a local HTTP or HTTPS server and
 * check what it shows, which message dialogs it raises and which addresses it opens. TestServer
 * answers each request path with a canned reply, records request lines, and can stay silent or run
 * a hook while a request is pending. Check builds the dialog for that server with section 28,
 * current version 2016.8, a passing connection test and a short timeout, and points TMPDIR into
 * its own folder so the working copy of update.ini lands there. Other slots build the dialog
 * directly, or reach it through SupportCommands::btnUpdateClick with a Modal::Hook that inspects
 * it when it is shown.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "support/SupportCommands.h"
#include "support/UpdateCheck.h"
#include "support/UpdateChecker_Main.h"
#include "support/UpdateDownload.h"

#include <QLabel>
#include <QPushButton>
#include <QSslKey>
#include <QSslServer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QToolButton>

namespace {

// The certificate of the https test server (tests/data/tls, for 127.0.0.1) is trusted in this process.
QSslConfiguration serverTls()
{
    // A missing file gives an empty array, which in turn yields a null certificate or key.
    const auto read = [](const char* name) {
        QFile file(QStringLiteral(QUORREL_TEST_DATA "/tls/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QSslCertificate certificate(read("server.crt"));
    // Adding the certificate to the process-wide default makes every client built afterwards
    // accept the test server, the dialog's downloader included. Nothing resets it, so it holds for
    // the rest of the process.
    QSslConfiguration client = QSslConfiguration::defaultConfiguration();
    client.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(client);
    // The server side starts from the default that was just changed, then takes the certificate
    // and its elliptic-curve key as its own identity.
    QSslConfiguration server = QSslConfiguration::defaultConfiguration();
    server.setLocalCertificate(certificate);
    server.setPrivateKey(QSslKey(read("server.key"), QSsl::Ec));
    return server;
}

// A few lines of HTTP/1.1, over TLS when asked: each path gets its canned reply; a silent server reads
// and never answers.
class TestServer final : public QObject
{
public:
    struct Reply
    {
        QByteArray status;
        QByteArray headers;
        QByteArray body;
    };

    enum Scheme
    {
        Http,
        Https
    };

    explicit TestServer(Scheme scheme = Http) : m_scheme(scheme)
    {
        if (scheme == Https) {
            // QSslServer derives from QTcpServer, so the rest of the class handles both schemes
            // through m_server.
            auto* tls = new QSslServer(this);
            tls->setSslConfiguration(serverTls());
            m_server = tls;
        } else {
            m_server = new QTcpServer(this);
        }
        // No port is given, so the system picks a free one, and base() reads it back through
        // serverPort().
        m_server->listen(QHostAddress::LocalHost);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // The loop drains every connection announced by one signal. Each socket is then read
            // in answer() whenever data arrives.
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString base() const
    {
        return QStringLiteral("%1://127.0.0.1:%2")
            .arg(m_scheme == Https ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_server->serverPort());
    }

    // Replies are keyed by path, such as /update.php. A path missing from the map gets 404 Not
    // Found.
    QMap<QByteArray, Reply> replies;
    bool silent = false;
    // Only the request line of each request is kept, for example GET /update.php HTTP/1.1.
    QList<QByteArray> requests;
    // Runs when a request has come, before the reply goes out.
    std::function<void()> onRequest;

private:
    void answer(QTcpSocket* socket)
    {
        // Bytes build up per socket until the blank line that ends the headers arrives, because a
        // request can come in several reads. A request body is never waited for.
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requests.append(buffer.left(buffer.indexOf("\r\n")));
        // The second space-separated field of the request line is the path. If there is none,
        // value(1) is empty, and that falls through to the 404 reply.
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        // onRequest runs before any reply goes out, so a test can change files on disk while the
        // client is still waiting for its download.
        if (onRequest)
            onRequest();
        // A silent server leaves the connection open with no reply, so the client stops only when
        // its transfer timeout runs out.
        if (silent)
            return;
        const Reply reply = replies.value(path, Reply{"404 Not Found", {}, "Not Found"});
        // Content-Length and Connection: close tell the client where the reply ends. reply.headers
        // must end in CRLF itself, as the Location lines below do, because only one more CRLF
        // closes the header block.
        socket->write("HTTP/1.1 " + reply.status +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n" + reply.headers + "\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    Scheme m_scheme;
    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// True when the label would draw its text as markup.
bool showsMarkup(const QLabel* label)
{
    // AutoText counts as markup only when Qt::mightBeRichText guesses so from the text itself.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// This is the full failure message expected in the message dialogs. The result label shows only
// its first line, Update Check failed!
const QString kFailedText =
    QStringLiteral("Update Check failed!\n\nPlease check your Internet Connection or Choose another Server!");

} // namespace

class TestUpdateChecker : public QObject
{
    Q_OBJECT

    struct Check
    {
        explicit Check(const QString& base)
        {
            // Pointing TMPDIR into this folder puts GetTempFolder, and with it the working copy,
            // inside the test's folder. Slot 1 of updateServer is Server 2, as
            // serversAndStartState shows.
            qputenv("TMPDIR", QFile::encodeName(folder.path()));
            MakerSettings maker;
            maker.updateServer[1] = base;
            window = std::make_unique<TfrmUCheck>(nullptr, maker);
            // Tag 28 matches the [28] sections the server bodies carry, and
            // launchedFromTheMainWindow expects the same value.
            window->Tag = 28;
            window->setCurrentVersion(QStringLiteral("2016.8"));
            // The connection test is replaced so that no real probe runs. noConnection swaps in
            // one that fails.
            window->setConnectionTest([] { return true; });
            // A short timeout keeps the silent-server row quick. redirects raises it to allow for
            // the first TLS handshake.
            window->setTransferTimeout(300);
        }
        // The assertions right after run() expect the whole check, server replies included, to be
        // finished when click() returns, so the dialog must process events while it waits.
        void run() { child<QPushButton>(window.get(), QStringLiteral("BitBtn1"))->click(); }
        // The working copy, in the program's own temporary folder inside the test's.
        QString workingCopy() const { return UpdateCheck::GetTempFolder() + QStringLiteral("update.ini"); }
        QByteArray readWorkingCopy() const
        {
            QFile file(workingCopy());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }
        QString result() const { return child<QLabel>(window.get(), QStringLiteral("lblRes"))->text(); }
        QString latest() const { return child<QLabel>(window.get(), QStringLiteral("lblLatest"))->text(); }
        QColor colour() const
        {
            return child<QLabel>(window.get(), QStringLiteral("lblRes"))
                ->palette()
                .color(QPalette::WindowText);
        }

        // Members are destroyed in reverse order, so the window goes first and the folder holding
        // the working copy goes last.
        TestFolder folder;
        Dialogs::Responder dialogs;
        Shell::Recorder shell;
        std::unique_ptr<TfrmUCheck> window;
    };

private slots:
    // clang-format off
    void outcomes_data()
    {
        // Each row gives the server's status and body and whether it stays silent. Then come the
        // expected result text, latest-version text, result colour, error messages, and the
        // addresses opened by clicking the result.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("opened");
        // Green marks a newer version, blue means nothing newer, and red means failure.
        const QColor green(0, 128, 0), blue(0, 0, 255), red(255, 0, 0);
        const QString newer = QStringLiteral("NEW Updates Available, Click here to Download!");
        const QString notNewer = QStringLiteral("NO Updates Available");
        const QString failed = QStringLiteral("Update Check failed!");
        // clang-format off
        QTest::newRow("newer with link") << QByteArray("200 OK")
            << QByteArray("[28]\r\nVersion=2016.9\r\nDLink=https://dl.example/quorrel\r\n") << false
            << newer << "2016.9" << green << QStringList{} << QStringList{"https://dl.example/quorrel"};
        QTest::newRow("equal version") << QByteArray("200 OK") << QByteArray("[28]\r\nVersion=2016.8.0\r\n") << false
            << notNewer << "2016.8.0" << blue << QStringList{} << QStringList{};
        QTest::newRow("older version") << QByteArray("200 OK") << QByteArray("[28]\r\nVersion=2015.1\r\n") << false
            << notNewer << "2015.1" << blue << QStringList{} << QStringList{};
        // A file holding only another program's section is a failed check, not "no update".
        QTest::newRow("other program only") << QByteArray("200 OK") << QByteArray("[27]\r\nVersion=2099\r\n") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        // The 404 status fails the check even though the body holds a valid section 28.
        QTest::newRow("no file") << QByteArray("404 Not Found") << QByteArray("[28]\r\nVersion=2099\r\n") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("not an ini file") << QByteArray("200 OK") << QByteArray("<html>maintenance</html>") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("never answers") << QByteArray("200 OK") << QByteArray("[28]\r\nVersion=2099\r\n") << true
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        // The semicolon turns the kMaxSize filler bytes into an ini comment, so the content would
        // parse. Only the total size, which is above the downloader's limit, makes this row fail.
        QTest::newRow("reply too large to be the file") << QByteArray("200 OK")
            << QByteArray("[28]\r\nVersion=2099\r\n;") + QByteArray(UpdateDownloader::kMaxSize, 'x') << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        // A newer version still shows green with the newer text, but the file link is dropped, so
        // clicking opens nothing.
        QTest::newRow("newer, link not a web address") << QByteArray("200 OK")
            << QByteArray("[28]\r\nVersion=2017\r\nDLink=file:///usr/bin/xterm\r\n") << false
            << newer << "2017" << green << QStringList{} << QStringList{};
        // clang-format on
    }
    // clang-format on
    void outcomes()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(QString, result);
        QFETCH(QString, latest);
        QFETCH(QColor, colour);
        QFETCH(QStringList, errors);
        QFETCH(QStringList, opened);
        TestServer server;
        server.replies.insert("/update.php", {status, {}, body});
        server.silent = silent;
        Check check(server.base());
        check.run();
        // Each check makes exactly one request, to update.php on the configured server.
        QCOMPARE(server.requests, QList<QByteArray>{"GET /update.php HTTP/1.1"});
        QCOMPARE(check.result(), result);
        // isVisibleTo is used because the window itself is never shown in this test.
        QVERIFY(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->isVisibleTo(check.window.get()));
        QCOMPARE(check.latest(), latest);
        QCOMPARE(check.colour(), colour);
        QCOMPARE(check.dialogs.errors(), errors);
        QVERIFY(check.dialogs.plains().isEmpty());
        // Clicking the result label is what opens the download link, so rows without a usable link
        // expect no address.
        QTest::mouseClick(child<QLabel>(check.window.get(), QStringLiteral("lblRes")), Qt::LeftButton);
        QCOMPARE(check.shell.addresses(), opened);
    }

    // Every redirect is followed except one from https down to http.
    void redirects_data()
    {
        QTest::addColumn<bool>("fromHttps");
        QTest::addColumn<bool>("toHttps");
        QTest::addColumn<bool>("followed");
        QTest::newRow("http to http") << false << false << true;
        QTest::newRow("http to https") << false << true << true;
        QTest::newRow("https to https") << true << true << true;
        QTest::newRow("https to http") << true << false << false;
    }
    void redirects()
    {
        QFETCH(bool, fromHttps);
        QFETCH(bool, toHttps);
        QFETCH(bool, followed);
        TestServer first(fromHttps ? TestServer::Https : TestServer::Http);
        TestServer moved(toHttps ? TestServer::Https : TestServer::Http);
        // Location holds an absolute URL to the second server, whose scheme each row chooses.
        first.replies.insert("/update.php",
                             {"302 Found", "Location: " + moved.base().toLatin1() + "/moved.ini\r\n", {}});
        moved.replies.insert("/moved.ini", {"200 OK", {}, "[28]\r\nVersion=2016.9\r\n"});
        Check check(first.base());
        // The first TLS connection of the process loads the system's certificates.
        check.window->setTransferTimeout(10000);
        check.run();
        // The first server is asked exactly once. When the redirect is refused, the second server
        // sees no request and the failure dialog appears.
        QCOMPARE(first.requests.size(), 1);
        QCOMPARE(check.latest(), followed ? QStringLiteral("2016.9") : QStringLiteral("-"));
        QCOMPARE(moved.requests.size(), followed ? 1 : 0);
        QCOMPARE(check.dialogs.errors(), followed ? QStringList{} : QStringList{kFailedText});
    }

    void redirectToAnotherSchemeFails()
    {
        TestServer server;
        // A redirect to an ftp address fails the check even when it comes from a plain http
        // server.
        server.replies.insert("/update.php", {"302 Found", "Location: ftp://127.0.0.1/update.ini\r\n", {}});
        Check check(server.base());
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.dialogs.errors(), QStringList{kFailedText});
    }

    void serverTextIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("bold") << QStringLiteral("<b>2017</b>");
        QTest::newRow("picture") << QStringLiteral("<img src=\"/a.png\">");
    }
    void serverTextIsShownAsWritten()
    {
        QFETCH(QString, version);
        TestServer server;
        // The version is markup, and it must come back unchanged in lblLatest. None of the three
        // labels may render markup.
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=" + version.toUtf8() + "\r\n"});
        Check check(server.base());
        check.run();
        QCOMPARE(check.latest(), version);
        for (const char* name : {"lblLatest", "lblCurrent", "lblRes"})
            QVERIFY2(!showsMarkup(child<QLabel>(check.window.get(), QLatin1String(name))), name);
    }

    void serverHintShowsTheSettingAsWritten()
    {
        MakerSettings maker;
        // The angle brackets in the configured address must reach the tooltip as visible
        // characters.
        maker.updateServer[1] = QStringLiteral("https://<b>updates</b>.example");
        TfrmUCheck window(nullptr, maker);
        // The hint is markup that draws the setting's own characters.
        QTextDocument hint;
        // Parsing the tooltip as HTML and taking its plain text gives what the user sees, so the
        // tooltip has to escape the setting.
        hint.setHtml(child<QToolButton>(&window, QStringLiteral("srv2"))->toolTip());
        QCOMPARE(hint.toPlainText(), QStringLiteral("Server 2 : https://<b>updates</b>.example"));
    }

    void longVersionStaysInsideTheWindow()
    {
        TestServer server;
        // The version is 300000 sevens, far wider than any window.
        const QByteArray version(300000, '7');
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=" + version + "\r\n"});
        Check check(server.base());
        check.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(check.window.get()));
        // The width is taken after the window is exposed and before the check, so any growth
        // caused by the long version would show.
        const int width = check.window->width();
        check.run();
        QCoreApplication::processEvents();
        QCOMPARE(check.window->width(), width);
        QVERIFY(check.latest().startsWith(QLatin1String("777")));
        // The long version is cut off with an ellipsis, U+2026, instead of widening the window.
        QVERIFY(check.latest().endsWith(QChar(0x2026)));
        QVERIFY(check.window->sizeHint().width() <= width);
        // Not a number, so it compares as 0.0.0: the check reads it, it is not newer.
        QCOMPARE(check.result(), QStringLiteral("NO Updates Available"));
    }

    void staleFileIsNeverRead()
    {
        TestServer server;
        // No reply is registered, so update.php gets a 404.
        Check check(server.base());
        QFile stale(check.workingCopy());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        // This stale file, with a newer version and its own link, must be neither read nor kept.
        stale.write("[28]\r\nVersion=2099\r\nDLink=https://old.example/\r\n");
        stale.close();
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.latest(), QStringLiteral("-"));
        QVERIFY(!QFileInfo::exists(check.workingCopy()));
    }

    void workingCopyThatCannotBeReplaced()
    {
        TestServer server;
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=2099\r\n"});
        Check check(server.base());
        // A folder in the way cannot be deleted: the download stage fails and says so, then the
        // missing version is reported as well.
        QVERIFY(QDir().mkpath(check.workingCopy() + QStringLiteral("/x")));
        check.run();
        // The failure comes before the download, so no request ever reaches the server.
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(check.dialogs.plains(), QStringList{kFailedText});
        QCOMPARE(check.dialogs.errors(), QStringList{kFailedText});
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.latest(), QStringLiteral("-"));
    }

    void replyIsKeptAsTheWorkingCopy()
    {
        TestServer server;
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=2016.9\r\n"});
        Check check(server.base());
        check.run();
        // The reply bytes are kept unchanged as the working copy after the check.
        QCOMPARE(check.readWorkingCopy(), QByteArray("[28]\r\nVersion=2016.9\r\n"));
    }

    // A link planted under update.ini, in the shared temporary folder or in the program's own, before the
    // check or while the reply is on its way, never gets the reply written through it.
    void replyIsNeverWrittenThroughALink_data()
    {
        QTest::addColumn<bool>("duringTheDownload");
        QTest::newRow("planted before") << false;
        QTest::newRow("planted during the download") << true;
    }
    void replyIsNeverWrittenThroughALink()
    {
        QFETCH(bool, duringTheDownload);
        TestServer server;
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=2016.9\r\n"});
        Check check(server.base());
        TestFolder victim;
        victim.write(QStringLiteral("precious.txt"), "precious");
        const auto plant = [&] {
            // Both the update.ini in the shared temporary folder and the program's own working
            // copy become links to the victim file.
            for (const QString& at : {check.folder.file(QStringLiteral("update.ini")), check.workingCopy()}) {
                QFile::remove(at);
                QVERIFY(QFile::link(victim.file(QStringLiteral("precious.txt")), at));
            }
        };
        // When planted from onRequest, the links appear after the request arrives and before the
        // reply does, so a check made before sending the request would not catch them.
        if (duringTheDownload)
            server.onRequest = plant;
        else
            plant();
        check.run();
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(check.latest(), QStringLiteral("2016.9"));
        // The victim keeps its content, and the working copy ends up as a regular file that holds
        // the reply.
        QCOMPARE(victim.read(QStringLiteral("precious.txt")), QByteArray("precious"));
        QVERIFY(!QFileInfo(check.workingCopy()).isSymLink());
        QCOMPARE(check.readWorkingCopy(), QByteArray("[28]\r\nVersion=2016.9\r\n"));
    }

    void noConnection()
    {
        TestServer server;
        Check check(server.base());
        // A failing connection test stops the check before any request and raises its own message.
        check.window->setConnectionTest([] { return false; });
        check.run();
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.latest(), QStringLiteral("-"));
        QCOMPARE(check.dialogs.errors(), QStringList{QStringLiteral("You're not Connected to Internet!")});
    }

    void failedCheckAfterNewerDropsTheLink()
    {
        TestServer server;
        server.replies.insert("/update.php",
                              {"200 OK", {}, "[28]\r\nVersion=2017\r\nDLink=https://dl.example/\r\n"});
        Check check(server.base());
        check.run();
        // A newer version with a link turns the result label into a clickable pointing hand.
        QCOMPARE(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->cursor().shape(),
                 Qt::PointingHandCursor);
        // Without a connection the result turns to failure before the cursor is reconsidered.
        check.window->setConnectionTest([] { return false; });
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->cursor().shape(),
                 Qt::PointingHandCursor);
        // Even though the hand cursor remains, the click after the failed check must open nothing,
        // so the earlier link must not survive the failure.
        QTest::mouseClick(child<QLabel>(check.window.get(), QStringLiteral("lblRes")), Qt::LeftButton);
        QVERIFY(check.shell.addresses().isEmpty());
    }

    void serversAndStartState()
    {
        MakerSettings maker;
        maker.updateServer[1] = QStringLiteral("https://updates.example");
        TfrmUCheck window(nullptr, maker);
        QCOMPARE(window.windowTitle(), QStringLiteral("Update Checker"));
        // updateURL appends /update.php to the configured server address.
        QCOMPARE(window.updateURL(), QStringLiteral("https://updates.example/update.php"));
        QVERIFY(child<QToolButton>(&window, QStringLiteral("srv2"))->isChecked());
        // srv1 and srv4 have no address, so they are disabled and their tooltips end in (DEAD).
        // Server 2 starts checked.
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("srv1"))->isEnabled());
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("srv4"))->isEnabled());
        QCOMPARE(child<QToolButton>(&window, QStringLiteral("srv2"))->toolTip(),
                 QStringLiteral("Server 2 : https://updates.example"));
        QVERIFY(child<QToolButton>(&window, QStringLiteral("srv1"))
                    ->toolTip()
                    .endsWith(QStringLiteral(" (DEAD)")));
        QVERIFY(child<QToolButton>(&window, QStringLiteral("srv4"))
                    ->toolTip()
                    .endsWith(QStringLiteral(" (DEAD)")));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("lblLatest"))->text(), QStringLiteral("-"));
        QVERIFY(!child<QLabel>(&window, QStringLiteral("lblRes"))->isVisibleTo(&window));
        // With a server set, the check button starts enabled.
        QVERIFY(child<QPushButton>(&window, QStringLiteral("BitBtn1"))->isEnabled());
    }

    void launchedFromTheMainWindow()
    {
        int shown = 0;
        // The hook receives the dialog when btnUpdateClick shows it modally. The static_cast
        // assumes that dialog is a TfrmUCheck.
        Modal::Hook hook([&](QDialog& dialog) {
            ++shown;
            auto& window = static_cast<TfrmUCheck&>(dialog);
            QCOMPARE(window.Tag, 28);
            QCOMPARE(child<QLabel>(&window, QStringLiteral("lblCurrent"))->text(), QStringLiteral("2016.8"));
            const QWidget* header = child<QWidget>(&window, QStringLiteral("Shape1"));
            QCOMPARE(header->palette().color(QPalette::Window), QColor(40, 85, 156));
        });
        // The whitespace around the passed version must be trimmed before it appears in
        // lblCurrent.
        SupportCommands::btnUpdateClick(nullptr, QStringLiteral(" 2016.8\t"));
        QCOMPARE(shown, 1);
    }

    void serverFromTheProgramFolder()
    {
        TestFolder folder;
        folder.write(QStringLiteral("maker.ini"), "[Update]\r\nServer2=https://updates.moved.example\r\n");
        // The override makes the program folder the test folder, so its maker.ini supplies Server2
        // and that address is used in place of any other.
        const SettingsFiles::FolderOverride programFolder(folder.path());
        Modal::Hook hook([&](QDialog& dialog) {
            auto& window = static_cast<TfrmUCheck&>(dialog);
            QCOMPARE(window.updateURL(), QStringLiteral("https://updates.moved.example/update.php"));
            QVERIFY(child<QPushButton>(&window, QStringLiteral("BitBtn1"))->isEnabled());
        });
        SupportCommands::btnUpdateClick(nullptr, QStringLiteral("2016.8"));
        // The hook must have run exactly once, or its checks never happened.
        QCOMPARE(hook.count(), 1);
    }

    void withoutServerTheCheckIsOff()
    {
        // Empty settings leave every server slot blank, so the check cannot start.
        TfrmUCheck window(nullptr, MakerSettings{});
        QVERIFY(!child<QPushButton>(&window, QStringLiteral("BitBtn1"))->isEnabled());
        // The hint says where the server is set.
        const QString hint = child<QPushButton>(&window, QStringLiteral("BitBtn1"))->toolTip();
        // The tooltip tells the user to set Server2 in maker.ini.
        QVERIFY2(hint.contains(QLatin1String("Server2")) && hint.contains(QLatin1String("maker.ini")),
                 qPrintable(hint));
    }

    void escapeCloses()
    {
        TfrmUCheck window(nullptr, MakerSettings{});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Escape sent to the button reaches the dialog and hides it.
        QTest::keyClick(child<QPushButton>(&window, QStringLiteral("BitBtn1")), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestUpdateChecker)
#include "tst_UpdateChecker.moc"
