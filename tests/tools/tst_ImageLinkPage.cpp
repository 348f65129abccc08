/*
 * Widget tests for ImageLinkPage, run against a temporary data folder. The Page fixture writes a
 * local result page and points the search endpoint at it, so searches load from a file. search
 * types a keyword into TTS, clicks sBitBtn13 and waits for the load. The Tag property of the
 * Generate button sBitBtn16 holds the mode of the last search: 0 before any search, 1 for the
 * desktop agent, 2 for the mobile agent. Shell::Recorder and Dialogs::Responder record the
 * addresses opened and the dialogs shown, so tests can check them.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "platform/WebView.h"
#include "tools/ImageLinkPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QUrl>

namespace {

// A result page with both kinds of image address: links carrying "imgurl=" (desktop pages) and the
// addresses inside the page's script (mobile pages). It also shows the agent it was loaded with.
const QByteArray kResultPage = "<html><head><script>var u='http://m.example/one.jpg';var h='120';</script>"
                               "</head><body>"
                               "<a href=\"/imgres?imgurl=http%3A%2F%2Fi.example%2Fa.jpg"
                               "&imgrefurl=http%3A%2F%2Fr.example%2F\">a</a>"
                               "<a href=\"http://plain.example/\">plain</a>"
                               "<a href=\"/imgres?imgurl=http%3A%2F%2Fi.example%2Fb.jpg&amp;w=1\">b</a>"
                               "<p id=\"ua\"></p><script>document.getElementById('ua').textContent = "
                               "navigator.userAgent;</script></body></html>";

// What fromLinks yields from the page's two imgurl links; the plain link has none.
const QStringList kDesktopHarvest{"http://i.example/a.jpg", "http://i.example/b.jpg"};
// The script address, which the mobile harvest takes from the page source.
const QStringList kMobileHarvest{"http://m.example/one.jpg"};

} // namespace

class TestImageLinkPage : public QObject
{
    Q_OBJECT

    // The page on a data folder, its search endpoint a local result page. A file address ignores its
    // query, so the search's own path and keyword ride in the query and every search is a new load.
    struct Page
    {
        Page()
        {
            folder.write(QStringLiteral("site/results.html"), kResultPage);
            page.setDataPath(folder.path());
            // Worked: the search address becomes the result file's address followed by
            // ?endpoint=/search?tbm=isch... ending in q=cats, and the file load ignores everything
            // from the first question mark.
            page.setSearchEndpoint(
                QUrl::fromLocalFile(folder.file(QStringLiteral("site/results.html"))).toString() +
                QStringLiteral("?endpoint="));
        }
        template <typename T = QWidget> T* control(const char* name)
        {
            // child<T> looks the widget up by object name under the page.
            return child<T>(&page, QLatin1String(name));
        }
        void click(const char* name) { control<QAbstractButton>(name)->click(); }
        QListWidget* list() { return control<QListWidget>("listLinks"); }
        int mode() { return control("sBitBtn16")->property("Tag").toInt(); }
        void search(const QString& keyword = QStringLiteral("cats"))
        {
            control<QLineEdit>("TTS")->setText(keyword);
            click("sBitBtn13");
            // Waits up to 60 seconds for the view to report the page loaded.
            QTRY_VERIFY_WITH_TIMEOUT(page.WB()->state() == WebView::State::Loaded, 60000);
        }
        QStringList outputFiles()
        {
            // Only files are listed, sorted by name.
            return QDir(folder.file(QStringLiteral("output"))).entryList(QDir::Files, QDir::Name);
        }
        // Adds entries straight to the list widget, with no search or harvest.
        void fill(const QStringList& entries) { list()->addItems(entries); }

        // Members are destroyed in reverse order, so the page goes before the folder it uses.
        TestFolder folder;
        ImageLinkPage page;
    };

private slots:
    void atStart()
    {
        Page p;
        // At start the desktop choice is ticked, the edit controls are hidden, no search has run
        // and the view uses the desktop agent.
        QVERIFY(p.control<QRadioButton>("UA1")->isChecked());
        QVERIFY(p.control("Button54")->isHidden());
        QVERIFY(p.control("txtUA")->isHidden());
        QVERIFY(p.control("mGILE")->isHidden());
        QCOMPARE(p.control<QLineEdit>("txtUA")->text(), QString());
        QCOMPARE(p.mode(), 0);
        QCOMPARE(p.page.WB()->userAgent(), ImageLinkPage::kDesktopAgent);
        QCOMPARE(p.list()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(p.control<QToolButton>("sBitBtn19")->toolTip(), QStringLiteral("Open Output Folder"));
        QCOMPARE(p.control<QPushButton>("sBitBtn16")->text(), QStringLiteral("Generate Image Link"));
        // The page's own data file names a real search.
        ImageLinkPage fresh;
        // A page with no data path set reads the endpoint from its own data file.
        QVERIFY(fresh.searchEndpoint().startsWith(QLatin1String("https://")));
        // A copy in the program's folder moves the search.
        p.folder.write(QStringLiteral("ImageSearch.txt"), "Endpoint=https://images.moved.example\r\n");
        // While programFolder is alive, a new page reads the ImageSearch.txt written into the test
        // folder, as the next compare shows.
        const SettingsFiles::FolderOverride programFolder(p.folder.path());
        ImageLinkPage moved;
        QCOMPARE(moved.searchEndpoint(), QStringLiteral("https://images.moved.example"));
    }

    void emptyKeywordOrNoSearchDoesNothing()
    {
        Page p;
        // With no search yet, Generate adds nothing.
        p.click("sBitBtn16");
        QVERIFY(p.page.links().isEmpty());
        p.click("UA2");
        // The keyword is empty, so no load starts and the mode stays 0 even with the mobile choice
        // ticked.
        p.click("sBitBtn13");
        QCOMPARE(p.mode(), 0);
        QCOMPARE(p.page.WB()->state(), WebView::State::Empty);
    }

    // The mode is the one of the search; the radio buttons only prepare the next search.
    void desktopSearchThenMobileChoiceStillHarvestsLinks()
    {
        Page p;
        p.search();
        QCOMPARE(p.mode(), 1);
        QVERIFY(p.page.WB()->address().contains(QLatin1String("/search?tbm=isch&source=hp&sout=2&q=cats")));
        p.click("UA2");
        // Ticking UA2 puts the mobile agent into txtUA at once, but the view keeps the desktop
        // agent until the next search.
        QCOMPARE(p.control<QLineEdit>("txtUA")->text(), ImageLinkPage::kMobileAgent);
        QCOMPARE(p.page.WB()->userAgent(), ImageLinkPage::kDesktopAgent);
        // The mode is still 1, so Generate harvests the imgurl links rather than the source.
        p.click("sBitBtn16");
        QCOMPARE(p.page.links(), kDesktopHarvest);
        // The page's script writes the agent into the document, so the HTML shows which agent
        // loaded it; the agent is compared in escaped form.
        QVERIFY(p.page.WB()->GetDocumentHTML().contains(ImageLinkPage::kDesktopAgent.toHtmlEscaped()));
    }

    void mobileSearchHarvestsTheSource()
    {
        Page p;
        p.click("UA2");
        p.search();
        QCOMPARE(p.mode(), 2);
        QCOMPARE(p.page.WB()->userAgent(), ImageLinkPage::kMobileAgent);
        QVERIFY(p.page.WB()->GetDocumentHTML().contains(ImageLinkPage::kMobileAgent.toHtmlEscaped()));
        p.click("sBitBtn16");
        QCOMPARE(p.page.links(), kMobileHarvest);
        // Back to the desktop agent at the next search.
        p.click("UA1");
        p.control<QLineEdit>("TTS")->setText(QStringLiteral("dogs"));
        // Return in the keyword box starts a search like the button; the mode switches to 1 at
        // once, before the new load finishes.
        QTest::keyClick(p.control("TTS"), Qt::Key_Return);
        QCOMPARE(p.mode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(p.page.WB()->state() == WebView::State::Loaded &&
                                     p.page.WB()->address().endsWith(QLatin1String("q=dogs")),
                                 60000);
        QCOMPARE(p.page.WB()->userAgent(), ImageLinkPage::kDesktopAgent);
    }

    void generateTwiceAddsEverythingTwice()
    {
        Page p;
        p.search();
        p.click("sBitBtn16");
        p.click("sBitBtn16");
        // A second Generate appends the same entries again without removing duplicates; sBitBtn17
        // then clears the list.
        QCOMPARE(p.page.links(), kDesktopHarvest + kDesktopHarvest);
        p.click("sBitBtn17");
        QVERIFY(p.page.links().isEmpty());
    }

    void theHelpTextHasNoImages()
    {
        Page p;
        p.search();
        p.page.loadHelp();
        const QString html = p.page.WB()->GetDocumentHTML();
        // The & in the last line appears escaped in the document's HTML.
        for (const char* line :
             {"How to use \"Google Image Link Extractor\"",
              "1. Type Image which you want to Search on \"Keyword\" Textfield", "2. Click \"Search\" Button",
              "3. Customize Your Search Result", "4. Wait until Image Loading Process Completed",
              "5. Click \"Generate Image Link\" to Add Image Link to \"List\"",
              "6. \"Save\" List of Generate Image Link",
              "7. \"Import &amp; Download\" saved List using \"Download Manager\""})
            QVERIFY2(html.contains(QLatin1String(line)), line);
        // The help page has no image links, so Generate adds nothing although the mode is still
        // that of the search.
        p.click("sBitBtn16");
        QVERIFY(p.page.links().isEmpty());
    }

    void liveEditMakesThePageEditable()
    {
        Page p;
        p.search();
        auto* button = p.control("Button54");
        // Double-clicking Label58 shows Button54, clicking it makes the body editable, and
        // double-clicking Label62 hides the button again.
        QTest::mouseDClick(p.control("Label58"), Qt::LeftButton);
        QVERIFY(!button->isHidden());
        p.click("Button54");
        const QString html = p.page.WB()->GetDocumentHTML();
        QVERIFY2(html.contains(QLatin1String("<body contenteditable=\"true\">")), qPrintable(html));
        QTest::mouseDClick(p.control("Label62"), Qt::LeftButton);
        QVERIFY(button->isHidden());
    }

    void enterOpensTheSelectedEntries()
    {
        Page p;
        p.fill({"http://a/1.jpg", "http://a/2.jpg", "http://a/3.jpg", "http://a/4.jpg", "a 5.jpg"});
        QListWidget* list = p.list();
        // Rows are selected out of order; NoUpdate makes row 2 current without changing the
        // selection.
        for (int row : {4, 0, 2})
            list->item(row)->setSelected(true);
        list->setCurrentItem(list->item(2), QItemSelectionModel::NoUpdate);
        Shell::Recorder recorder;
        QTest::keyClick(list, Qt::Key_Return);
        // The entries open in row order, not in the order they were selected, and the entry
        // without a scheme is passed on unchanged.
        QCOMPARE(recorder.addresses(), (QStringList{"http://a/1.jpg", "http://a/3.jpg", "a 5.jpg"}));
        QCOMPARE(recorder.opened().first().showMode, 1);
        // Opening entries leaves the list as it was.
        QCOMPARE(p.page.links().size(), 5);
    }

    void deleteRemovesTheSelectedEntries()
    {
        Page p;
        p.fill({"http://a/1.jpg", "http://a/2.jpg", "http://a/1.jpg", "http://a/4.jpg", "http://a/5.jpg"});
        QListWidget* list = p.list();
        for (int row : {0, 1, 3})
            list->item(row)->setSelected(true);
        list->setCurrentItem(list->item(3), QItemSelectionModel::NoUpdate);
        QTest::keyClick(list, Qt::Key_Delete);
        // Rows 0, 1 and 3 go; the second copy of the first address, in row 2, stays, so removal
        // goes by row, not by value.
        QCOMPARE(p.page.links(), (QStringList{"http://a/1.jpg", "http://a/5.jpg"}));
    }

    void keysWithoutAFocusedEntryDoNothing()
    {
        Page p;
        p.fill({"http://a/1.jpg"});
        p.list()->item(0)->setSelected(true);
        // With no current item, both keys are refused and report false.
        p.list()->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
        Shell::Recorder recorder;
        QVERIFY(!p.page.listLinksKeyDown(Qt::Key_Return));
        QVERIFY(!p.page.listLinksKeyDown(Qt::Key_Delete));
        QVERIFY(recorder.addresses().isEmpty());
        QCOMPARE(p.page.links().size(), 1);
    }

    // clang-format off
    void saveWithAnEmptyListCreatesNothing_data()
    {
        QTest::addColumn<QString>("button");
        // Each save button, text and HTML, must create no output folder and show no dialog when
        // the list is empty.
        QTest::newRow("text") << "sBitBtn14";
        QTest::newRow("html") << "sBitBtn15";
    }
    // clang-format on
    void saveWithAnEmptyListCreatesNothing()
    {
        QFETCH(QString, button);
        Page p;
        Dialogs::Responder responder;
        p.click(qPrintable(button));
        QVERIFY(!p.folder.exists(QStringLiteral("output")));
        QVERIFY(responder.shown().isEmpty());
    }

    // clang-format off
    void saveWritesTheListIntoOutput_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("lines");
        const QStringList entries{"http://a/b.jpg", "http://a/\"><script>x()</script>"};
        QTest::newRow("text") << "sBitBtn14"
                              << R"(ImgTXT \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d ?\.txt)" << entries;
        QTest::newRow("html") << "sBitBtn15"
                              << R"(ImgHTML \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d ?\.htm)"
                              << QStringList{
                                     "<img src=\"http://a/b.jpg\" width=100 height=100> ",
                                     "<img src=\"http://a/&quot;&gt;&lt;script&gt;x()&lt;/script&gt;\" "
                                     "width=100 height=100> "};
    }
    // clang-format on
    void saveWritesTheListIntoOutput()
    {
        QFETCH(QString, button);
        QFETCH(QString, pattern);
        QFETCH(QStringList, lines);
        Page p;
        p.fill({"http://a/b.jpg", "http://a/\"><script>x()</script>"});
        Dialogs::Responder responder;
        p.click(qPrintable(button));
        // A successful save shows no dialog.
        QVERIFY(responder.shown().isEmpty());
        const QStringList files = p.outputFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(
            QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(files.first()).hasMatch(),
            qPrintable(files.first()));
        QCOMPARE(p.folder.readLines("output/" + files.first()), lines);
    }

    // A data folder from a system that ignores letter case: its "Output" is the output folder.
    void anOutputFolderInOtherCaseIsUsed()
    {
        Page p;
        // On a file system that tells letter cases apart these are two folders, so the checks
        // below show the page found the capitalised one and did not create the small-letter one.
        QVERIFY(QDir().mkpath(p.folder.file(QStringLiteral("Output"))));
        p.fill({"http://a/b.jpg"});
        p.click("sBitBtn14");
        QCOMPARE(QDir(p.folder.file(QStringLiteral("Output"))).entryList(QDir::Files).size(), 1);
        QVERIFY(!QFileInfo::exists(p.folder.file(QStringLiteral("output"))));
        Shell::Recorder recorder;
        p.click("sBitBtn19");
        // The open-folder button opens that same folder.
        QCOMPARE(recorder.addresses(), QStringList{p.folder.file(QStringLiteral("Output"))});
    }

    void unwritableOutputShowsTheFileErrorAndKeepsTheList()
    {
        Page p;
        // A plain file named output keeps the output folder from being created.
        p.folder.write(QStringLiteral("output"), "a file where the folder should be");
        p.fill({"http://a/b.jpg"});
        Dialogs::Responder responder;
        p.click("sBitBtn15");
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY2(responder.errors().first().startsWith(QLatin1String("Cannot create file")),
                 qPrintable(responder.errors().first()));
        // The failed save leaves the list as it was.
        QCOMPARE(p.page.links(), QStringList{"http://a/b.jpg"});
    }

    void openOutputFolderCreatesIt()
    {
        Page p;
        Shell::Recorder recorder;
        p.click("sBitBtn19");
        // The folder is created when missing, then opened with show mode 1.
        QVERIFY(QFileInfo(p.folder.file(QStringLiteral("output"))).isDir());
        QCOMPARE(recorder.addresses(), QStringList{p.folder.file(QStringLiteral("output"))});
        QCOMPARE(recorder.opened().first().showMode, 1);
    }

    // A server that sends the start of a page and never ends it: Generate reads what has come, Stop ends
    // the load, and what was shown stays to be read.
    void aPageThatNeverFinishes()
    {
        QTcpServer server;
        // The server listens on a free local port.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> open;
        // Each connection gets headers and the start of a page, and the socket is kept open in the
        // list so the load never finishes.
        connect(&server, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                open.append(socket);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n<html><body>"
                              "<a href=\"/imgres?imgurl=http%3A%2F%2Fi.example%2Fslow.jpg&imgrefurl=x\">s</a>"
                              "<p>more to come");
            }
        });
        Page p;
        // The search address is appended to this base, and the server answers any path the same
        // way.
        p.page.setSearchEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        p.control<QLineEdit>("TTS")->setText(QStringLiteral("slow"));
        p.click("sBitBtn13");
        // Waits until the partial document already exposes links while the view still reports
        // Loading.
        QTRY_VERIFY_WITH_TIMEOUT(!p.page.WB()->GetDocumentLinks().isEmpty(), 60000);
        QCOMPARE(p.page.WB()->state(), WebView::State::Loading);
        // Generate during the load harvests what has arrived so far.
        p.click("sBitBtn16");
        QCOMPARE(p.page.links(), QStringList{"http://i.example/slow.jpg"});
        // sBitBtn11 stops the load; what was shown stays, so a second Generate adds the same entry
        // again.
        p.click("sBitBtn11");
        QTRY_VERIFY_WITH_TIMEOUT(p.page.WB()->state() != WebView::State::Loading, 20000);
        p.click("sBitBtn16");
        QCOMPARE(p.page.links(), (QStringList{"http://i.example/slow.jpg", "http://i.example/slow.jpg"}));
        // The sockets are deleted here, once the test is done with the load.
        qDeleteAll(open);
    }
};

// QTEST_MAIN creates a full QApplication, which the page's widgets and web view need.
QTEST_MAIN(TestImageLinkPage)
#include "tst_ImageLinkPage.moc"
