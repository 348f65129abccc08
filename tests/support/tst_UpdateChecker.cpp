#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "support/SupportCommands.h"
#include "support/UpdateChecker_Main.h"
#include "support/UpdateDownload.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>

namespace {

// A few lines of HTTP/1.1: each path gets its canned reply; a silent server reads and never answers.
class TestServer final : public QTcpServer
{
public:
    struct Reply
    {
        QByteArray status;
        QByteArray headers;
        QByteArray body;
    };

    TestServer()
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    QMap<QByteArray, Reply> replies;
    bool silent = false;
    QList<QByteArray> requests;

private:
    void answer(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requests.append(buffer.left(buffer.indexOf("\r\n")));
        const QByteArray path = buffer.split(' ').value(1);
        buffer.clear();
        if (silent)
            return;
        const Reply reply = replies.value(path, Reply{"404 Not Found", {}, "Not Found"});
        socket->write("HTTP/1.1 " + reply.status +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n" + reply.headers + "\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QHash<QTcpSocket*, QByteArray> m_buffers;
};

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
            qputenv("TMPDIR", QFile::encodeName(folder.path()));
            MakerSettings maker;
            maker.updateServer[1] = base;
            window = std::make_unique<TfrmUCheck>(nullptr, maker);
            window->Tag = 28;
            window->setCurrentVersion(QStringLiteral("2016.8"));
            window->setConnectionTest([] { return true; });
            window->setTransferTimeout(300);
        }
        void run() { child<QPushButton>(window.get(), QStringLiteral("BitBtn1"))->click(); }
        QString result() const { return child<QLabel>(window.get(), QStringLiteral("lblRes"))->text(); }
        QString latest() const { return child<QLabel>(window.get(), QStringLiteral("lblLatest"))->text(); }
        QColor colour() const
        {
            return child<QLabel>(window.get(), QStringLiteral("lblRes"))
                ->palette()
                .color(QPalette::WindowText);
        }

        TestFolder folder;
        Dialogs::Responder dialogs;
        Shell::Recorder shell;
        std::unique_ptr<TfrmUCheck> window;
    };

private slots:
    // clang-format off
    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QStringList>("opened");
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
        QTest::newRow("other program only") << QByteArray("200 OK") << QByteArray("[27]\r\nVersion=2099\r\n") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("no file") << QByteArray("404 Not Found") << QByteArray("[28]\r\nVersion=2099\r\n") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("not an ini file") << QByteArray("200 OK") << QByteArray("<html>maintenance</html>") << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("never answers") << QByteArray("200 OK") << QByteArray("[28]\r\nVersion=2099\r\n") << true
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
        QTest::newRow("reply too large to be the file") << QByteArray("200 OK")
            << QByteArray("[28]\r\nVersion=2099\r\n;") + QByteArray(UpdateDownloader::kMaxSize, 'x') << false
            << failed << "-" << red << QStringList{kFailedText} << QStringList{};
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
        QCOMPARE(server.requests, QList<QByteArray>{"GET /update.php HTTP/1.1"});
        QCOMPARE(check.result(), result);
        QVERIFY(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->isVisibleTo(check.window.get()));
        QCOMPARE(check.latest(), latest);
        QCOMPARE(check.colour(), colour);
        QCOMPARE(check.dialogs.errors(), errors);
        QVERIFY(check.dialogs.informations().isEmpty());
        QTest::mouseClick(child<QLabel>(check.window.get(), QStringLiteral("lblRes")), Qt::LeftButton);
        QCOMPARE(check.shell.addresses(), opened);
    }

    void redirectWithinTheSchemeIsFollowed()
    {
        TestServer server;
        server.replies.insert("/update.php", {"302 Found", "Location: /moved.ini\r\n", {}});
        server.replies.insert("/moved.ini", {"200 OK", {}, "[28]\r\nVersion=2016.9\r\n"});
        Check check(server.base());
        check.run();
        QCOMPARE(check.latest(), QStringLiteral("2016.9"));
        QCOMPARE(server.requests.size(), 2);
    }

    void redirectToAnotherSchemeFails()
    {
        TestServer server;
        server.replies.insert("/update.php", {"302 Found", "Location: ftp://127.0.0.1/update.ini\r\n", {}});
        Check check(server.base());
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.dialogs.errors(), QStringList{kFailedText});
    }

    void staleFileIsNeverRead()
    {
        TestServer server;
        Check check(server.base());
        check.folder.write(QStringLiteral("update.ini"),
                           "[28]\r\nVersion=2099\r\nDLink=https://old.example/\r\n");
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(check.latest(), QStringLiteral("-"));
        QVERIFY(!check.folder.exists(QStringLiteral("update.ini")));
    }

    void workingCopyThatCannotBeReplaced()
    {
        TestServer server;
        server.replies.insert("/update.php", {"200 OK", {}, "[28]\r\nVersion=2099\r\n"});
        Check check(server.base());
        // A folder in the way cannot be deleted: the download stage fails and says so, then the
        // missing version is reported as well.
        check.folder.write(QStringLiteral("update.ini/x"), "[28]\r\nVersion=2099\r\n");
        check.run();
        QVERIFY(server.requests.isEmpty());
        QCOMPARE(check.dialogs.informations(), QStringList{kFailedText});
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
        QCOMPARE(check.folder.read(QStringLiteral("update.ini")), QByteArray("[28]\r\nVersion=2016.9\r\n"));
    }

    void noConnection()
    {
        TestServer server;
        Check check(server.base());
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
        QCOMPARE(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->cursor().shape(),
                 Qt::PointingHandCursor);
        // Without a connection the result turns to failure before the cursor is reconsidered.
        check.window->setConnectionTest([] { return false; });
        check.run();
        QCOMPARE(check.result(), QStringLiteral("Update Check failed!"));
        QCOMPARE(child<QLabel>(check.window.get(), QStringLiteral("lblRes"))->cursor().shape(),
                 Qt::PointingHandCursor);
        QTest::mouseClick(child<QLabel>(check.window.get(), QStringLiteral("lblRes")), Qt::LeftButton);
        QVERIFY(check.shell.addresses().isEmpty());
    }

    void serversAndStartState()
    {
        MakerSettings maker;
        maker.updateServer[1] = QStringLiteral("https://updates.example");
        TfrmUCheck window(nullptr, maker);
        QCOMPARE(window.windowTitle(), QStringLiteral("Update Checker"));
        QCOMPARE(window.updateURL(), QStringLiteral("https://updates.example/update.php"));
        QVERIFY(child<QToolButton>(&window, QStringLiteral("srv2"))->isChecked());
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
        QVERIFY(child<QPushButton>(&window, QStringLiteral("BitBtn1"))->isEnabled());
    }

    void launchedFromTheMainWindow()
    {
        int shown = 0;
        Modal::Hook hook([&](QDialog& dialog) {
            ++shown;
            auto& window = static_cast<TfrmUCheck&>(dialog);
            QCOMPARE(window.Tag, 28);
            QCOMPARE(child<QLabel>(&window, QStringLiteral("lblCurrent"))->text(), QStringLiteral("2016.8"));
            const QWidget* header = child<QWidget>(&window, QStringLiteral("Shape1"));
            QCOMPARE(header->palette().color(QPalette::Window), QColor(40, 85, 156));
        });
        SupportCommands::btnUpdateClick(nullptr, QStringLiteral(" 2016.8\t"));
        QCOMPARE(shown, 1);
    }

    void withoutServerTheCheckIsOff()
    {
        TfrmUCheck window(nullptr, MakerSettings{});
        QVERIFY(!child<QPushButton>(&window, QStringLiteral("BitBtn1"))->isEnabled());
        QCOMPARE(child<QPushButton>(&window, QStringLiteral("BitBtn1"))->toolTip(),
                 QStringLiteral("The update server is not set"));
    }

    void escapeCloses()
    {
        TfrmUCheck window(nullptr, MakerSettings{});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(child<QPushButton>(&window, QStringLiteral("BitBtn1")), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestUpdateChecker)
#include "tst_UpdateChecker.moc"
