/*
 * Builds the main window, TQrel, on a fresh TestFolder in each test and drives it through the
 * object names of its child controls. The tests check what creation reads and writes (registry,
 * Category.dat, Quorrex.ini, maker.ini), how the side buttons switch pages and tabs, and what the
 * status panels and banner show. They also cover failed starts and further windows opened from the
 * icon that share one data folder. Dialogs::Responder, Modal::Hook and Shell::Recorder record the
 * boxes, modal dialogs and shell opens the window makes, so the tests can count them.
 */
#include "app/Quorrex_main.h"
#include "common/TestSupport.h"
#include "exports/MyLinksPage.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/PageControl.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "platform/UserRegistry.h"
#include "store/LinkLibraryPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

// Each slot makes its own folder and window, so no test depends on files or window state left by
// another.
class TestMainWindow : public QObject
{
    Q_OBJECT

    static QString label(const TQrel& w, const char* name)
    {
        // Precondition: w has a QLabel child of that object name, since the result of findChild is
        // used without a check.
        return w.findChild<QLabel*>(QLatin1String(name))->text();
    }

private slots:
    void firstStartInAnEmptyFolder()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // Creating the window records the running program's path in the user registry under that
        // key and value name.
        QCOMPARE(UserRegistry::readString(QStringLiteral("Software\\Dorvex"), QStringLiteral("28")),
                 QCoreApplication::applicationFilePath());
        QCOMPARE(w.DataPath, folder.path());
        // A dash, not 0, marks that no category list was read; a list of three categories and no
        // links shows 3 and 0 instead.
        QCOMPARE(label(w, "TotCat"), QStringLiteral("-"));
        QCOMPARE(label(w, "TotLink"), QStringLiteral("-"));
        QVERIFY(w.library()->categories().isEmpty());
        // KVSht is the page shown first, and it shows no tabs.
        QCOMPARE(w.pages()->activePage()->objectName(), QStringLiteral("KVSht"));
        QVERIFY(w.pages()->visibleTabs().isEmpty());
        QCOMPARE(label(w, "title"), QStringLiteral("Quorrel"));
        QCOMPARE(label(w, "lu"), QStringLiteral("2016.8"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorrel"));
        // A fixed window in the middle of the desktop that can be minimized and closed, not maximized.
        QCOMPARE(w.size(), QSize(906, 651));
        // Equal minimum and maximum sizes fix the window at 906 by 651.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // Centred: the window's rectangle and the primary screen's available area share one centre
        // point.
        QCOMPARE(QRect(w.pos(), w.size()).center(),
                 QGuiApplication::primaryScreen()->availableGeometry().center());
        QVERIFY(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // A first start in an empty folder shows no box.
        QVERIFY(responder.shown().isEmpty());
        // Starting reads the folder but does not create the category file.
        QVERIFY(!folder.exists(QStringLiteral("Category.dat")));
    }

    // On a first start the support window opens before the main window; switched off, it does not.
    void supportWindowAtStart()
    {
        TestFolder folder;
        // With no stored support choice the start counts as a first start.
        folder.forgetSupportChoice();
        QStringList opened;
        // The hook records the object name of each modal dialog the program opens, and it keeps
        // counting across both windows below.
        Modal::Hook hook([&opened](QDialog& dialog) { opened.append(dialog.objectName()); });
        {
            TQrel w(nullptr, folder.path());
            // TfrmDonate runs modally inside the constructor, before the window is ever shown.
            QCOMPARE(opened, QStringList{"TfrmDonate"});
            QVERIFY(!w.isVisible());
        }
        // Writing 0 under the Support key switches the support window off for later starts.
        UserRegistry::writeString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28"),
                                  QStringLiteral("0"));
        TQrel again(nullptr, folder.path());
        // Still one: the second start opened no modal dialog.
        QCOMPARE(hook.count(), 1);
    }

    void startsWithTheSavedListAndTargets()
    {
        TestFolder folder;
        // Saved out of order, the categories come back sorted without regard to case: Daily, news,
        // Work.
        folder.writeLines(QStringLiteral("Category.dat"), {"Work", "Daily", "news"});
        // The [CM2] section holds the last copy and move targets, which land in the window's
        // clipboard.
        folder.writeLines(QStringLiteral("Quorrex.ini"), {"[CM2]", "Copy=Work", "Move=news"});
        TQrel w(nullptr, folder.path());
        QCOMPARE(w.library()->categories(), (QStringList{"Daily", "news", "Work"}));
        QCOMPARE(label(w, "TotCat"), QStringLiteral("3"));
        QCOMPARE(label(w, "TotLink"), QStringLiteral("0"));
        // No category is selected at start.
        QCOMPARE(w.library()->categoryIndex(), -1);
        QCOMPARE(w.clipboard().LastCopyTo, QStringLiteral("Work"));
        QCOMPARE(w.clipboard().LastMoveTo, QStringLiteral("news"));
        QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("spdLS"))->text(),
                 QStringLiteral("Link \nSearcher"));
    }

    void failedRegistryWriteLeavesNoDataFolder()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        // Pointing native user-scope settings at a plain file makes the window's registry write
        // fail.
        folder.write(QStringLiteral("registry-blocker"), "");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           folder.file(QStringLiteral("registry-blocker")));
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // The failure is reported once, as an error box.
        QCOMPARE(responder.errors(), QStringList{"Error creating system registry entry"});
        // After it the window keeps no data path and loads nothing, though the folder holds a
        // category.
        QVERIFY(w.DataPath.isEmpty());
        QVERIFY(w.library()->categories().isEmpty());
        QCOMPARE(label(w, "TotCat"), QStringLiteral("-"));
        // Its commands write nowhere.
        const QString elsewhere = QDir::currentPath();
        // The current directory moves into Link, so a command that wrote to a path relative to an
        // empty DataPath would land there and show up below.
        QDir::setCurrent(folder.file(QStringLiteral("Link")));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("Button21")), Qt::LeftButton);
        w.findChild<QLineEdit*>(QStringLiteral("txtCat"))->setText(QStringLiteral("New"));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnAdd2")), Qt::LeftButton);
        QDir::setCurrent(elsewhere);
        // Neither the category list nor the Link folder changed, and no second error box appeared.
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), QStringList{"News"});
        QCOMPARE(QDir(folder.file(QStringLiteral("Link")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"News.dat"});
        QCOMPARE(responder.errors(), QStringList{"Error creating system registry entry"});
    }

    void unreadableCategoryListStillFinishesCreation()
    {
        TestFolder folder;
        // A folder named Category.dat cannot be opened as a file, so reading the list fails.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Category.dat"))));
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // Exactly one box: the read failure.
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file \"")));
        // Filled by the last creation step, which runs even after a failed read; the form leaves it empty.
        QCOMPARE(label(w, "cpr"), QStringLiteral("Bookmark manager - free software"));
        // Unlike a failed registry write, a failed read keeps the data path.
        QCOMPARE(w.DataPath, folder.path());
    }

    // clang-format off
    void pageSwitch_data()
    {
        // Each row names a side button, the page it must make active and the tab captions then
        // visible; only the extractor and extras rows expect tabs.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("library") << "spdKV" << "KVSht" << QStringList();
        QTest::newRow("searcher") << "spdLS" << "LSSht" << QStringList();
        QTest::newRow("extractor: two tabs") << "spdLE" << "LESht"
                                             << QStringList{"Link Extractor", "Google Image Link Extractor"};
        QTest::newRow("synchronizer") << "spdLSync" << "LSyncSht" << QStringList();
        QTest::newRow("extras: five tabs, My Links in front")
            << "spdTools" << "shtML"
            << QStringList{"My Links", "Link Shortener", "Link Encoder && Decoder", "Mass Link Launcher", "OTHER"};
        QTest::newRow("link reference") << "spdLinkRef" << "LRSht" << QStringList();
        QTest::newRow("support") << "SpeedButton1" << "SupSht" << QStringList();
        QTest::newRow("more software") << "sbMore" << "shtMore" << QStringList();
    }
    // clang-format on
    void pageSwitch()
    {
        QFETCH(QString, button);
        QFETCH(QString, page);
        QFETCH(QStringList, tabs);
        TestFolder folder;
        // The link reference reports its missing workbook in a box.
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // spdTools is clicked first, so each row switches away from an already changed page, and
        // the spdTools row clicks its button twice.
        QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("spdTools")), Qt::LeftButton);
        QToolButton* b = w.findChild<QToolButton*>(button);
        QTest::mouseClick(b, Qt::LeftButton);
        // Even spdTools, clicked twice, ends checked.
        QVERIFY(b->isChecked());
        QCOMPARE(w.pages()->activePage()->objectName(), page);
        QCOMPARE(w.pages()->visibleTabs(), tabs);
    }

    void clickInLauncherListRecomputesExtractorEnabling()
    {
        TestFolder folder;
        TQrel w(nullptr, folder.path());
        QWidget* filter = w.findChild<QWidget*>(QStringLiteral("FilterGroup"));
        QVERIFY(filter);
        // Disabled by hand, so the check below shows that the click, not the start state, enabled
        // it.
        filter->setEnabled(false);
        auto* list = w.findChild<QPlainTextEdit*>(QStringLiteral("LinkList"));
        // A click in LinkList's viewport recomputes whether FilterGroup is enabled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QVERIFY(filter->isEnabled());
    }

    void unknownGroupShowsNoPage()
    {
        TestFolder folder;
        TQrel w(nullptr, folder.path());
        QObject sender;
        // spdKVClick takes the group from the sender's Tag property; with 7 no page ends up
        // active.
        sender.setProperty("Tag", 7);
        w.spdKVClick(&sender);
        QCOMPARE(w.pages()->activePage(), nullptr);
    }

    void statusBarTicks()
    {
        TestFolder folder;
        TQrel w(nullptr, folder.path());
        // Right after creation the uptime panel holds a dash.
        QCOMPARE(w.statusText(2), QStringLiteral("System Uptime : -"));
        // Only the window's own timer updates the panels.
        QTRY_VERIFY_WITH_TIMEOUT(w.statusText(2) != QStringLiteral("System Uptime : -"), 3000);
        QVERIFY(w.statusText(0).startsWith(QStringLiteral("Memory Usage : ")));
        QVERIFY(w.statusText(1).startsWith(QStringLiteral("Power : ")));
        QVERIFY(w.statusText(2).contains(QStringLiteral(" Second(s)")));
    }

    // clang-format off
    void homePageOfTheMakerSettings_data()
    {
        // Rows: maker.ini with a home page that holds markup, maker.ini with an empty home page,
        // and no maker.ini at all.
        QTest::addColumn<QByteArray>("makerIni");
        QTest::addColumn<QString>("shown");
        QTest::newRow("set") << QByteArray("[Maker]\r\nHomePage=https://maker.example/<b>q</b>\r\n")
                             << "https://maker.example/<b>q</b>";
        QTest::newRow("empty") << QByteArray("[Maker]\r\nHomePage=\r\n") << "";
        QTest::newRow("built-in copy") << QByteArray() << "";
    }
    // clang-format on
    // The last status panel and the My Links page's header show the maker's home page of maker.ini, as
    // written, and nothing where none is set.
    void homePageOfTheMakerSettings()
    {
        QFETCH(QByteArray, makerIni);
        QFETCH(QString, shown);
        TestFolder folder;
        // The built-in copy row writes no maker.ini.
        if (!makerIni.isEmpty())
            folder.write(QStringLiteral("maker.ini"), makerIni);
        // Settings files are looked up in the test folder while programFolder lives.
        const SettingsFiles::FolderOverride programFolder(folder.path());
        TQrel w(nullptr, folder.path());
        QCOMPARE(w.statusText(3), shown);
        const auto* panel = w.findChild<QLabel*>(QStringLiteral("SBPanel3"));
        // PlainText keeps the b tags as written instead of rendering them as bold.
        QCOMPARE(panel->textFormat(), Qt::PlainText);
        QCOMPARE(w.findChild<MyLinksPage*>()->homePage(), shown);
    }

    // The activation step runs once when the window is first shown and once after each modal window or
    // box of the program closes over it, whatever the window system does with the focus.
    void activationAfterEveryModalWindow()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        TQrel w(nullptr, folder.path());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // One activation after the first show.
        QCOMPARE(w.activations(), 1);

        {
            Dialogs::Responder responder;
            // A box of the program counts too: the activation step runs again when it closes.
            Dialogs::information(QStringLiteral("x"));
            QCOMPARE(w.activations(), 2);
            // The queued false answers the confirmation that btnRemove asks with no; the closed
            // box is the third activation.
            responder.queueConfirm(false);
            auto* list = w.findChild<QListView*>(QStringLiteral("lstCat"));
            list->setCurrentIndex(list->model()->index(0, 0));
            QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnRemove")), Qt::LeftButton);
            QCOMPARE(w.activations(), 3);
        }
        // From here each modal dialog closes as soon as it opens; the one btnRec opens gives the
        // fourth activation.
        Modal::Hook hook([](QDialog& dialog) { dialog.close(); });
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("btnRec")), Qt::LeftButton);
        QCOMPARE(hook.count(), 1);
        QCOMPARE(w.activations(), 4);
    }

    // The extractor's result category lands in the window whose page made it.
    void resultCategoryGoesToItsOwnWindow()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // Double-clicking Icon opens a further window as a child of w, which findChildren then
        // finds.
        QTest::mouseDClick(w.findChild<QLabel*>(QStringLiteral("Icon")), Qt::LeftButton);
        TQrel* further = w.findChildren<TQrel*>().value(0);
        QVERIFY(further);
        // With HTML holding one link on the clipboard and RadioButton2 checked, Extract and then
        // Stock store the result as a category.
        QGuiApplication::clipboard()->setText(QStringLiteral("<a href=\"http://a.example/\">a</a>"));
        further->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
        QTest::mouseClick(further->findChild<QPushButton*>(QStringLiteral("Extract")), Qt::LeftButton);
        QTest::mouseClick(further->findChild<QPushButton*>(QStringLiteral("Stock")), Qt::LeftButton);
        QVERIFY(responder.shown().isEmpty());
        // The further window gains the category, shows 2 and selects the first listed; w keeps its
        // own list of one, while the shared Category.dat now has two lines.
        QCOMPARE(further->library()->categories().size(), 2);
        QCOMPARE(further->findChild<QLabel*>(QStringLiteral("TotCat"))->text(), QStringLiteral("2"));
        QCOMPARE(further->library()->currentCategory(), further->library()->categories().first());
        QCOMPARE(w.library()->categories(), QStringList{"News"});
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")).size(), 2);
    }

    void recoveryFromAFurtherWindowReloadsTheFirst()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=1"});
        // Old sits only in Trash; recovering it must create Link/Old.dat with the same lines.
        folder.writeLines(QStringLiteral("Trash/Old.dat"), {"o=1"});
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // Selects a row of a window's category list through its library page.
        const auto select = [](TQrel& window, int row) {
            auto* list = window.library()->findChild<QListView*>(QStringLiteral("lstCat"));
            list->setCurrentIndex(list->model()->index(row, 0));
        };
        select(w, 0);
        QTest::mouseDClick(w.findChild<QLabel*>(QStringLiteral("Icon")), Qt::LeftButton);
        TQrel* further = w.findChildren<TQrel*>().value(0);
        QVERIFY(further);
        select(*further, 0);

        // The hook presses btnRec2 in the dialog that btnRec opens, then closes it.
        Modal::Hook hook([](QDialog& dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnRec2")), Qt::LeftButton);
            dialog.close();
        });
        QTest::mouseClick(further->library()->findChild<QPushButton*>(QStringLiteral("btnRec")),
                          Qt::LeftButton);
        QCOMPARE(hook.count(), 1);
        QVERIFY(responder.errors().isEmpty());
        QCOMPARE(folder.readLines(QStringLiteral("Link/Old.dat")), QStringList{"o=1"});
        // The first window reloads and lists Old while keeping News selected; the further window,
        // where the recovery ran, still lists only News.
        QCOMPARE(w.library()->categories(), (QStringList{"News", "Old"}));
        QCOMPARE(w.library()->currentCategory(), QStringLiteral("News"));
        QCOMPARE(further->library()->categories(), QStringList{"News"});
    }

    void bannerDoubleClicks()
    {
        TestFolder folder;
        Shell::Recorder shell;
        TQrel w(nullptr, folder.path());
        // Double-clicking lu asks the shell to open the data folder, once, with show mode 5.
        QTest::mouseDClick(w.findChild<QLabel*>(QStringLiteral("lu")), Qt::LeftButton);
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, folder.path());
        QCOMPARE(shell.opened().first().showMode, 5);

        // Double-clicking Icon opens exactly one further window, shown, on the same data folder.
        QTest::mouseDClick(w.findChild<QLabel*>(QStringLiteral("Icon")), Qt::LeftButton);
        const QList<TQrel*> windows = w.findChildren<TQrel*>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        // Qrel still points at the first window after the further one exists.
        QCOMPARE(Qrel, &w);
        QCOMPARE(windows.first()->DataPath, folder.path());
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need, and runs each slot.
QTEST_MAIN(TestMainWindow)
#include "tst_MainWindow.moc"
