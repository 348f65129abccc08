/*
 * Drives the My Links page through its widgets: the category list, the selection and export
 * buttons, the progress bar, the ID field and the output-folder button. The Fixture writes three
 * link files and gives the page the data folder, a temporary folder and a category source that
 * reads its `names` list, so a test changes the names and calls refillCategories. Exports run on a
 * worker thread; holdAt installs a step hook that signals `reached` and then blocks on `release`,
 * letting a test act while an export is mid-run. Dialogs::Responder collects the completion, abort
 * and error messages the tests wait for.
 */
#include "common/TestSupport.h"
#include "exports/MyLinksPage.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "store/LinkLibrary.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <QClipboard>
#include <QGuiApplication>
#include <QSemaphore>
#include <QTimer>

namespace {

// The plain messages shown when an export ends normally and when it is stopped or fails.
const QString kCompleted = QStringLiteral("Exporting Process Completed!");
const QString kAborted = QStringLiteral("Exporting process ABORTED!");

// A page on a data folder with three categories; the worker can be held at a category step.
struct Fixture
{
    Fixture()
    {
        folder.writeLines(QStringLiteral("Link/Alpha.dat"), {"a1=http://a/1", "a2=http://a/2"});
        folder.writeLines(QStringLiteral("Link/Beta.dat"), {"b1=http://b/1"});
        folder.writeLines(QStringLiteral("Link/Gamma.dat"), {"g1=http://g/1"});
        page.setDataPath(folder.path());
        page.setTempFolder(temp.path());
        // The lambda reads `names` at each refill, so tests change the list by assigning to it.
        page.setCategorySource([this] { return names; });
        page.refillCategories();
    }
    // Releasing more than any test waits for, so a worker still held in the step hook is not left
    // blocked when the fixture goes.
    ~Fixture() { release.release(100); }

    // The page's controls, found by their object names.
    struct Controls
    {
        QListWidget* MLCat;
        QPushButton *sBitBtn20, *sBitBtn21, *sBitBtn22, *sBitBtn23;
        QToolButton *sBitBtn24, *mlVisit;
        QProgressBar* pbML;
        QLineEdit* txtID;
        QRadioButton *mlLocal, *mlNet, *mlBoth;
    };
    Controls& ui()
    {
        // Controls are looked up once, on first use, and kept; a null MLCat means no lookup has
        // run yet.
        if (!m_controls.MLCat) {
            const auto find = [this](const char* name) { return QLatin1String(name); };
            m_controls = {
                child<QListWidget>(&page, find("MLCat")),     child<QPushButton>(&page, find("sBitBtn20")),
                child<QPushButton>(&page, find("sBitBtn21")), child<QPushButton>(&page, find("sBitBtn22")),
                child<QPushButton>(&page, find("sBitBtn23")), child<QToolButton>(&page, find("sBitBtn24")),
                child<QToolButton>(&page, find("mlVisit")),   child<QProgressBar>(&page, find("pbML")),
                child<QLineEdit>(&page, find("txtID")),       child<QRadioButton>(&page, find("mlLocal")),
                child<QRadioButton>(&page, find("mlNet")),    child<QRadioButton>(&page, find("mlBoth"))};
        }
        return m_controls;
    }
    void check(int row, bool on) { ui().MLCat->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    QStringList listed()
    {
        QStringList out;
        for (int row = 0; row < ui().MLCat->count(); ++row)
            out << ui().MLCat->item(row)->text();
        return out;
    }
    QStringList outputs() const
    {
        return QDir(folder.file(QStringLiteral("Output")))
            .entryList({QStringLiteral("MyLinks_*.html")}, QDir::Files);
    }
    QString onlyOutput() const
    {
        const QStringList files = outputs();
        return files.size() == 1 ? QString::fromUtf8(folder.read(QStringLiteral("Output/") + files.first()))
                                 : QString();
    }
    // The worker stops at the start of category step `step` until the test lets it go on.
    void holdAt(int step)
    {
        // The hook runs on the worker: it signals `reached`, then blocks on `release` until the
        // test lets it go on.
        page.setStepHook([this, step](int k) {
            if (k == step) {
                reached.release();
                release.acquire();
            }
        });
    }
    // Waits up to ten seconds for the worker to reach the held step; false means it never did.
    bool waitReached() { return reached.tryAcquire(1, 10000); }

    TestFolder folder;
    QTemporaryDir temp;
    QStringList names{"Alpha", "Beta", "Gamma"};
    Dialogs::Responder dialogs;
    MyLinksPage page{PageContext{}};
    QSemaphore reached;
    QSemaphore release;
    Controls m_controls{};
};

} // namespace

class TestMyLinksPage : public QObject
{
    Q_OBJECT
private slots:
    void exportWritesThePage()
    {
        Fixture f;
        f.check(0, true);
        f.check(2, true);
        QTest::mouseClick(f.ui().sBitBtn20, Qt::LeftButton);
        QTRY_COMPARE(f.dialogs.plains(), QStringList{kCompleted});
        const QString page = f.onlyOutput();
        QVERIFY(page.contains(QStringLiteral("3 Links in 2 Categories")));
        QVERIFY(page.contains(QStringLiteral("\"ROOT\\\\Alpha*0*\"")));
        QVERIFY(page.contains(QStringLiteral("\"ROOT\\\\Gamma*0*\"")));
        QVERIFY(!page.contains(QStringLiteral("Beta")));
        QCOMPARE(f.ui().sBitBtn20->text(), QStringLiteral("EXPORT"));
        // The maximum is 2 per listed category plus 35, with all three rows counted although only
        // two are checked.
        QCOMPARE(f.ui().pbML->maximum(), 2 * 3 + 35);
        QCOMPARE(f.ui().pbML->value(), f.ui().pbML->maximum());
        QVERIFY(f.ui().txtID->isEnabled());
        QVERIFY(f.dialogs.errors().isEmpty());
        // The export leaves its working copy, MyLinks.html, in the temporary folder.
        QVERIFY(QFileInfo::exists(f.temp.filePath(QStringLiteral("MyLinks.html"))));
    }

    // In the window the names and the data folder come from its library.
    void worksOnTheWindowsLibrary()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News", "Tools"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"n=http://n"});
        LinkLibrary library;
        library.setDataFolder(folder.path());
        library.loadCategoryList();
        QTemporaryDir temp;
        Dialogs::Responder dialogs;
        // Here the page takes its category names and data folder from the library instead of a
        // category source.
        MyLinksPage page(PageContext{&library, nullptr, nullptr});
        page.setTempFolder(temp.path());
        page.refillCategories();
        auto* list = child<QListWidget>(&page, QStringLiteral("MLCat"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Tools"));
        // sBitBtn21 checks every row; "Tools" has no link file, so only "News" is exported.
        child<QPushButton>(&page, QStringLiteral("sBitBtn21"))->click();
        child<QPushButton>(&page, QStringLiteral("sBitBtn20"))->click();
        QTRY_COMPARE(dialogs.plains(), QStringList{kCompleted});
        const QStringList files = QDir(folder.file(QStringLiteral("Output"))).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(folder.read(QStringLiteral("Output/") + files.first()).contains("1 Links in 1 Categories"));
    }

    void abortMidRunWritesThePartialPage()
    {
        Fixture f;
        f.ui().MLCat->setCurrentRow(0);
        f.ui().sBitBtn21->click();
        // The worker stops at step 1, after Alpha and before Beta.
        f.holdAt(1);
        f.ui().sBitBtn20->click();
        QVERIFY(f.waitReached());
        QCOMPARE(f.ui().sBitBtn20->text(), QStringLiteral("ABORT"));
        QVERIFY(!f.ui().txtID->isEnabled());
        // The list stays usable while the export runs and changes nothing of it.
        f.names = QStringList{"Alpha", "Delta"};
        f.page.refillCategories();
        QCOMPARE(f.listed(), f.names);
        // A click during the run asks for the stop; the text stays ABORT until the worker has
        // ended.
        f.ui().sBitBtn20->click();
        QCOMPARE(f.ui().sBitBtn20->text(), QStringLiteral("ABORT"));
        f.release.release();
        QTRY_COMPARE(f.dialogs.plains(), QStringList{kAborted});
        const QString page = f.onlyOutput();
        QVERIFY(page.contains(QStringLiteral("2 Links in 1 Categories")));
        QVERIFY(page.contains(QStringLiteral("\"ROOT\\\\Alpha*0*\"")));
        QVERIFY(!page.contains(QStringLiteral("Beta")));
        QCOMPARE(f.ui().sBitBtn20->text(), QStringLiteral("EXPORT"));
        // After an abort the bar is still set to its maximum.
        QCOMPARE(f.ui().pbML->value(), f.ui().pbML->maximum());
    }

    void closingDuringAnExportShowsTheMessageFirst()
    {
        Fixture f;
        f.ui().sBitBtn21->click();
        f.holdAt(1);
        f.ui().sBitBtn20->click();
        QVERIFY(f.waitReached());
        // The worker goes on only once the close has asked it to stop.
        QTimer::singleShot(0, &f.page, [&f] { f.release.release(); });
        f.page.FormClose();
        // FormClose returns only after the export has ended and the abort message has been shown.
        QCOMPARE(f.dialogs.plains(), QStringList{kAborted});
        QVERIFY(!f.page.isExporting());
        QVERIFY(f.onlyOutput().contains(QStringLiteral("2 Links in 1 Categories")));
        // Closing without an export says nothing.
        f.page.FormClose();
        QCOMPARE(f.dialogs.plains().size(), 1);
    }

    void anErrorIsShownAndCountsAsAborted()
    {
        Fixture f;
        // A directory named Broken.dat cannot be read as a link file, so the run fails: one error
        // naming the file, the abort message and no page.
        QVERIFY(QDir().mkpath(f.folder.file(QStringLiteral("Link/Broken.dat"))));
        f.names << QStringLiteral("Broken");
        f.page.refillCategories();
        f.ui().sBitBtn21->click();
        f.ui().sBitBtn20->click();
        QTRY_COMPARE(f.dialogs.plains(), QStringList{kAborted});
        QCOMPARE(f.dialogs.errors().size(), 1);
        QVERIFY(f.dialogs.errors().first().contains(QStringLiteral("Broken.dat")));
        QVERIFY(f.outputs().isEmpty());
        QVERIFY(f.ui().txtID->isEnabled());
        QCOMPARE(f.ui().sBitBtn20->text(), QStringLiteral("EXPORT"));
    }

    void refillKeepsEachNameOnceWithItsCheckMark()
    {
        Fixture f;
        f.check(1, true);
        // Duplicates keep their first place and the check mark follows the name: Beta, checked at
        // row 1 before, is checked at row 0 now.
        f.names = QStringList{"Beta", "Alpha", "Beta", "Epsilon"};
        f.page.refillCategories();
        QCOMPARE(f.listed(), (QStringList{"Beta", "Alpha", "Epsilon"}));
        QCOMPARE(f.ui().MLCat->item(0)->checkState(), Qt::Checked);
        QCOMPARE(f.ui().MLCat->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(f.ui().MLCat->item(2)->checkState(), Qt::Unchecked);
    }

    // A long list gets its first rows at once and the others while the program waits for input; a
    // command that uses the list, or showing the page, completes it first. Marks and the current row of
    // names not listed yet stay through a refill.
    void longListIsCompletedWhereItIsUsed()
    {
        Fixture f;
        QStringList many;
        // Each name is C and its index padded to five digits, so all 10000 are distinct.
        for (int i = 0; i < 10000; ++i)
            many << QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        f.names = many;
        f.page.refillCategories();
        QVERIFY(f.ui().MLCat->count() < many.size());
        // Checking all completes the list first, so every row exists and is checked.
        f.ui().sBitBtn21->click();
        QCOMPARE(f.listed(), many);
        QCOMPARE(f.ui().MLCat->item(9999)->checkState(), Qt::Checked);
        f.check(9998, false);
        f.ui().MLCat->setCurrentRow(9997);

        // With "New" in front every name moves down a row: C09998, unchecked above, is now row
        // 9999, C09999 is row 10000, and the current row follows C09997 to 9998.
        f.names = QStringList{QStringLiteral("New")} + many;
        f.page.refillCategories();
        QVERIFY(f.ui().MLCat->count() < f.names.size());
        // A second refill before the list is complete must still keep the marks and current row of
        // names not listed yet.
        f.names << QStringLiteral("Newer");
        f.page.refillCategories();
        // The remaining rows arrive while the event loop is idle, so the count is polled.
        QTRY_COMPARE(f.ui().MLCat->count(), f.names.size());
        QCOMPARE(f.listed(), f.names);
        QCOMPARE(f.ui().MLCat->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(f.ui().MLCat->item(9999)->checkState(), Qt::Unchecked);
        QCOMPARE(f.ui().MLCat->item(10000)->checkState(), Qt::Checked);
        QCOMPARE(f.ui().MLCat->currentRow(), 9998);

        f.names = many;
        f.page.refillCategories();
        // Showing the page completes the list at once.
        f.page.show();
        QCOMPARE(f.listed(), many);
    }

    void selectionButtons()
    {
        Fixture f;
        f.check(1, true);
        const auto marks = [&f] {
            QString s;
            for (int row = 0; row < f.ui().MLCat->count(); ++row)
                s += f.ui().MLCat->item(row)->checkState() == Qt::Checked ? u'x' : u'-';
            return s;
        };
        // sBitBtn23 inverts every mark, sBitBtn21 checks all and sBitBtn22 clears all.
        f.ui().sBitBtn23->click();
        QCOMPARE(marks(), QStringLiteral("x-x"));
        f.ui().sBitBtn21->click();
        QCOMPARE(marks(), QStringLiteral("xxx"));
        f.ui().sBitBtn22->click();
        QCOMPARE(marks(), QStringLiteral("---"));
    }

    void spaceTogglesOnceAndGoesNoFurther()
    {
        Fixture f;
        f.names = QStringList{"Alpha", "Beta", "Space Bar", "Zeta"};
        f.page.refillCategories();
        f.page.show();
        f.ui().MLCat->setFocus();
        f.ui().MLCat->setCurrentRow(0);
        // Space toggles the current row's mark and leaves the current row where it is.
        QTest::keyClick(f.ui().MLCat, Qt::Key_Space);
        QCOMPARE(f.ui().MLCat->item(0)->checkState(), Qt::Checked);
        QCOMPARE(f.ui().MLCat->currentRow(), 0);
        // "s" then space would find "Space Bar" by typed text; the space must not take part.
        QTest::keyClick(f.ui().MLCat, Qt::Key_Space);
        QCOMPARE(f.ui().MLCat->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(f.ui().MLCat->currentRow(), 0);
        for (int row = 1; row < 4; ++row)
            QCOMPARE(f.ui().MLCat->item(row)->checkState(), Qt::Unchecked);
    }

    void idTakesLettersDigitsAndBackspace()
    {
        Fixture f;
        // The field is enabled by hand so typing reaches it without an export first.
        f.ui().txtID->setEnabled(true);
        f.page.show();
        f.ui().txtID->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted!"));
        QTest::keyClicks(f.ui().txtID, QStringLiteral("ab-C 9_!z"));
        QTest::sendKeyEvent(QTest::Click, f.ui().txtID, Qt::Key_Eacute, QString(QChar(0xE9)), Qt::NoModifier);
        QTest::keyClick(f.ui().txtID, Qt::Key_V, Qt::ControlModifier);
        // Letters and digits are kept, while "-", " ", "_", "!" and "é" are dropped and the pasted
        // text is not inserted.
        QCOMPARE(f.ui().txtID->text(), QStringLiteral("abC9z"));
        QTest::keyClick(f.ui().txtID, Qt::Key_Backspace);
        QCOMPARE(f.ui().txtID->text(), QStringLiteral("abC9"));
    }

    void onlyLocalDiskKeepsTheIdDisabled()
    {
        Fixture f;
        // After an export the ID field is enabled; choosing local disk then disables it along with
        // the visit button and the other two choices.
        f.ui().sBitBtn20->click();
        QTRY_COMPARE(f.dialogs.plains(), QStringList{kCompleted});
        QVERIFY(f.ui().txtID->isEnabled());
        f.ui().mlLocal->click();
        QVERIFY(!f.ui().txtID->isEnabled());
        QVERIFY(!f.ui().mlVisit->isEnabled());
        QVERIFY(!f.ui().mlNet->isEnabled());
        QVERIFY(!f.ui().mlBoth->isEnabled());
    }

    // clang-format off
    void outputFolderIsCreatedAndOpened_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("opened");
        QTest::newRow("missing") << ""
                                 << "Output";
        QTest::newRow("lower case") << "output"
                                    << "output";
    }
    // clang-format on
    void outputFolderIsCreatedAndOpened()
    {
        QFETCH(QString, existing);
        QFETCH(QString, opened);
        Fixture f;
        // The "missing" row creates nothing, so the button has to make Output itself; in the
        // "lower case" row the existing folder is reused.
        if (!existing.isEmpty())
            QVERIFY(QDir().mkpath(f.folder.file(existing)));
        Shell::Recorder shell;
        f.ui().sBitBtn24->click();
        QCOMPARE(shell.addresses(), QStringList{f.folder.file(opened)});
        QCOMPARE(shell.opened().first().showMode, 5);
        QVERIFY(QFileInfo(f.folder.file(opened)).isDir());
    }
};

QTEST_MAIN(TestMyLinksPage)
#include "tst_MyLinksPage.moc"
