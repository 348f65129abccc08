/*
 * Tests the other-services page: a line edit named otxt and eleven service buttons, each with a
 * Tag property that selects its service. Page wires the page as PageWiring does and clicks buttons
 * by object name. Shell::Recorder collects the addresses opened, and Modal::Hook runs a callback
 * on each modal dialog and counts them. Expected addresses come from ServiceData::endpoints().
 * SettingsFiles::FolderOverride can point endpoints() to a copy of the table in another folder for
 * as long as the override exists.
 */
#include "app/PageWiring.h"
#include "common/TestSupport.h"
#include "platform/Modal.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "tools/OtherServicesPage.h"
#include "tools/ServiceData.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The position of each name is its Tag: BitBtn1 has tag 0 and sBitBtn25 has tag 10.
const QStringList kButtons{"BitBtn1",  "BitBtn5",  "BitBtn2", "BitBtn3",     "BitBtn4",  "BitBtn7",
                           "sBitBtn1", "sBitBtn2", "othWTI",  "othSaveFrom", "sBitBtn25"};

} // namespace

class TestOtherServicesPage : public QObject
{
    Q_OBJECT

    struct Page
    {
        Page() { wireOtherServicesPage(page); }
        QLineEdit* otxt() { return child<QLineEdit>(&page, QStringLiteral("otxt")); }
        void click(const QString& name)
        {
            QTest::mouseClick(child<QPushButton>(&page, name), Qt::LeftButton);
        }
        OtherServicesPage page;
    };

private slots:
    void buttonsCarryTheirTag()
    {
        Page p;
        // Button30, the paste button, must show an icon.
        QVERIFY(!child<QPushButton>(&p.page, QStringLiteral("Button30"))->icon().isNull());
        for (int tag = 0; tag < kButtons.size(); ++tag)
            QCOMPARE(child<QPushButton>(&p.page, kButtons.at(tag))->property("Tag").toInt(), tag);
        // The caption of the second video button is built from the video1 domain in the loaded
        // table.
        QCOMPARE(child<QPushButton>(&p.page, QStringLiteral("othSaveFrom"))->text(),
                 QStringLiteral("Download via ") + ServiceData::endpoints().domain(QStringLiteral("video1")));
    }

    void emptyFieldDoesNothing()
    {
        Page p;
        Shell::Recorder shell;
        // The empty callback lets the hook count dialogs without touching them.
        Modal::Hook hook([](QDialog&) {});
        // With an empty field, no button opens an address or shows a dialog, share included.
        for (const QString& name : kButtons)
            p.click(name);
        QVERIFY(shell.addresses().isEmpty());
        QCOMPARE(hook.count(), 0);
    }

    // clang-format off
    void servicesByTag_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("rest");
        // clang-format off
        QTest::newRow("three blanks to PDF") << "BitBtn1" << "   " << "pdf" << "?url=http://%20%20%20";
        QTest::newRow("favicon") << "sBitBtn1" << "a.example" << "favicon" << "/s2/favicons?domain=http://a.example";
        QTest::newRow("image, encoded") << "othWTI" << "a.example" << "iweb2shot" << "/iWeb2Shot?url=http%3A%2F%2Fa%2Eexample";
        QTest::newRow("second video site") << "sBitBtn25" << "v" << "video2" << "/downloadFrom.php?&url=http://v";
        // clang-format on
    }
    // clang-format on

    void servicesByTag()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, endpoint);
        QFETCH(QString, rest);
        Page p;
        Shell::Recorder shell;
        p.otxt()->setText(typed);
        p.click(button);
        QCOMPARE(shell.addresses(), QStringList{ServiceData::endpoints().endpoint(endpoint) + rest});
        // Service addresses open with show mode 1.
        QCOMPARE(shell.opened().first().showMode, 1);
    }

    // A service that moved host is set in a copy of its table in the program's folder.
    void endpointsFromTheProgramFolder()
    {
        TestFolder folder;
        QFile builtIn(QStringLiteral(QUORREL_SOURCE_DIR "/resources/share/OnlineServices.tsv"));
        QVERIFY(builtIn.open(QIODevice::ReadOnly));
        QByteArray table = builtIn.readAll();
        // Only the copy is changed: its pdf line points to a moved host.
        table.replace("pdf\thttp://pdfmyurl.com", "pdf\thttps://pdf.moved.example");
        folder.write(QStringLiteral("OnlineServices.tsv"), table);
        Page p;
        Shell::Recorder shell;
        p.otxt()->setText(QStringLiteral("a.example"));
        {
            // The override lasts for the first click only. The second click uses the shipped table
            // again, which shows the table is looked up at each click and not kept from page
            // creation.
            const SettingsFiles::FolderOverride programFolder(folder.path());
            p.click(QStringLiteral("BitBtn1"));
        }
        p.click(QStringLiteral("BitBtn1"));
        QCOMPARE(shell.addresses(), (QStringList{"https://pdf.moved.example?url=http://a.example",
                                                 "http://pdfmyurl.com?url=http://a.example"}));
    }

    void shareHandsTheTextUnchanged()
    {
        Page p;
        Shell::Recorder shell;
        QString title = QStringLiteral("unset");
        QString url;
        // The hook reads the share dialog's title and URL fields while the dialog is shown.
        Modal::Hook hook([&](QDialog& dialog) {
            title = child<QLineEdit>(&dialog, QStringLiteral("txtTitle"))->text();
            url = child<QLineEdit>(&dialog, QStringLiteral("txtUTS"))->text();
        });
        // Blanks around the text are kept: the text goes to the URL field unchanged, the title
        // stays empty and no address is opened.
        p.otxt()->setText(QStringLiteral("  x y "));
        p.click(QStringLiteral("BitBtn2"));
        QCOMPARE(hook.count(), 1);
        QCOMPARE(title, QString());
        QCOMPARE(url, QStringLiteral("  x y "));
        QVERIFY(shell.addresses().isEmpty());
    }

    void pasteReplacesTheField()
    {
        Page p;
        p.otxt()->setText(QStringLiteral("old"));
        QApplication::clipboard()->setText(QStringLiteral("new"));
        p.click(QStringLiteral("Button30"));
        QCOMPARE(p.otxt()->text(), QStringLiteral("new"));
    }
};

QTEST_MAIN(TestOtherServicesPage)
#include "tst_OtherServicesPage.moc"
