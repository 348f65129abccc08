/*
 * Drives SynchronizerPage, which compares this program's data folder with a partner's and copies
 * or merges category link files between them, through its real child widgets. A Fixture builds two
 * data folders, "here" and "there", in one temporary parent, points the LinkLibrary at here and
 * wires the page to it and to a FakeHost, while Dialogs::Responder records message boxes and
 * answers file pickers. A typical test fills both sides, clicks "Compare" with the partner path,
 * ticks rows, picks a mode and direction and clicks "Synchronize". It then reads back the files,
 * the dialogs shown and what the host was asked to show; byte snapshots of the whole parent prove
 * that some runs write nothing.
 */
#include "common/PostedInput.h"
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/WhilePainting.h"
#include "store/LinkLibrary.h"
#include "store/LinkStore.h"
#include "tools/SynchronizerPage.h"

#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

namespace {

// This side's window: the selected category, and what the page asks of it after a run.
class FakeHost final : public MainWindowHost
{
public:
    void showPageGroup(PageGroup) override {}
    bool showCategory(const QString& name) override
    {
        shown.append(name);
        return true;
    }
    void reshowCategory() override { shown.append(QStringLiteral("<reshown>")); }
    void refreshCategories() override {}
    QString currentCategory() const override { return current; }
    QStringList shownLines() const override { return {}; }
    bool selectShownLine(const QString&) override { return false; }

    // current is what the page reads as the selected category; shown lists, in call order, each
    // name passed to showCategory and a "<reshown>" marker for each reshow.
    QString current;
    QStringList shown;
};

// Every file under a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included and subfolders walked, so any new, removed or changed
    // entry alters the map; an entry that can't be opened as a file, such as a folder, gets a
    // marker so its presence still counts.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not a file>"));
    }
    return files;
}

} // namespace

class TestSynchronizerPage : public QObject
{
    Q_OBJECT

    // Two data folders side by side in one parent, and the page between them.
    struct Fixture
    {
        // Members are built in declaration order, so library and host exist before page takes
        // their addresses; the two folders are only made in the body, after the page is built.
        Fixture() : page(PageContext{&library, nullptr, &host})
        {
            QDir().mkpath(here());
            QDir().mkpath(there());
            library.setDataFolder(here());
        }
        // Both paths end in a separator, matching the form PrimaryPath and SecondaryPath are
        // compared against.
        QString here() const { return parent.path() + QStringLiteral("/here/"); }
        QString there() const { return parent.path() + QStringLiteral("/there/"); }
        // Makes the file's folder first, so a test can write Link/... files without creating Link
        // itself.
        void write(const QString& path, const QStringList& lines) const
        {
            QDir().mkpath(QFileInfo(path).absolutePath());
            TextFile::writeLines(path, lines);
        }
        QStringList read(const QString& path) const
        {
            // A file that doesn't exist reads as "<missing>", so a comparison fails on that marker
            // instead of matching an empty list.
            return QFileInfo::exists(path) ? TextFile::readLines(path)
                                           : QStringList{QStringLiteral("<missing>")};
        }
        template <typename T> T* get(const QString& name) const { return child<T>(&page, name); }
        // A "Synchronize" writes on a thread of its own, and the click returns once it has ended.
        void click(const QString& name) const
        {
            get<QPushButton>(name)->click();
            if (name == QLatin1String("btnSync"))
                QVERIFY(!page.isSynchronizing());
        }
        void compareWith(const QString& text) const
        {
            get<QLineEdit>(QStringLiteral("SWith"))->setText(text);
            click(QStringLiteral("btnCompare"));
        }
        QStringList names(const QString& list) const
        {
            QStringList texts;
            const auto* widget = get<QListWidget>(list);
            for (int i = 0; i < widget->count(); ++i)
                texts.append(widget->item(i)->text());
            return texts;
        }
        QStringList row(int r) const
        {
            QStringList texts;
            const auto* both = get<QTableWidget>(QStringLiteral("lstBoth"));
            for (int c = 0; c < both->columnCount(); ++c)
                texts.append(both->item(r, c)->text());
            return texts;
        }
        void tickRow(int r) const
        {
            get<QTableWidget>(QStringLiteral("lstBoth"))->item(r, 0)->setCheckState(Qt::Checked);
        }

        // Declared first, so it is destroyed last and the folders outlive every other member.
        QTemporaryDir parent;
        Dialogs::Responder dialogs;
        LinkLibrary library;
        FakeHost host;
        SynchronizerPage page;
    };

    // Here: News (3 links), Mine. There: news (1 link), Also, Big (larger than ours).
    static void fillSides(const Fixture& f)
    {
        // lstBoth rows follow this side's Category.dat order, so News is row 0 and Big row 1; News
        // here and news there differ only in case and are matched as one category.
        f.write(f.here() + "Category.dat", {"Mine", "News", "Big"});
        f.write(f.here() + "Link/Mine.dat", {"m=1"});
        f.write(f.here() + "Link/News.dat", {"a=1", "b=2", "c=3"});
        f.write(f.here() + "Link/Big.dat", {"x=1"});
        f.write(f.there() + "Category.dat", {"news", "Also", "Big"});
        f.write(f.there() + "Link/news.dat", {"z=9"});
        f.write(f.there() + "Link/Also.dat", {"t=1"});
        // Each three-character line counts five bytes as written, so News is 15 bytes here against
        // 5 there and Big 5 here against 10 there: News is larger here and Big larger there, by
        // link count and by size alike.
        f.write(f.there() + "Link/Big.dat", {"y=1", "y=2"});
    }

private slots:
    void showsTheControlsAsLaidOut()
    {
        Fixture f;
        QCOMPARE(f.get<QLabel>("Label11")->text(), QStringLiteral("Syncronize With :"));
        QVERIFY(f.get<QLabel>("Label11")->font().bold());
        QVERIFY(f.get<QGroupBox>("GroupBox1")->font().bold());
        QVERIFY(!f.get<QListWidget>("lstPrim")->font().bold());
        const auto* both = f.get<QTableWidget>("lstBoth");
        const QStringList titles{"Category Name", "Total Link (P)", "Total Link (S)", "Size (P)", "Size (S)"};
        // The laid-out widths, wider where the title needs more room in this font.
        const int widths[] = {170, 80, 80, 70, 70};
        // Each column must be at least its laid-out width and at least its header's size hint.
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(both->horizontalHeaderItem(c)->text(), titles.at(c));
            QCOMPARE(both->horizontalHeader()->sectionSize(c),
                     std::max(widths[c], both->horizontalHeader()->sectionSizeHint(c)));
        }
        QCOMPARE(f.get<QComboBox>("cmbSM")->currentText(), QStringLiteral("Synchronize By Number of Links"));
        QCOMPARE(f.get<QComboBox>("cmbFT")->currentText(), QStringLiteral("Much => Less"));
    }

    void escEmptiesThePartnerBox()
    {
        Fixture f;
        auto* box = f.get<QLineEdit>("SWith");
        box->setText("/somewhere/quorrel");
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(box->text(), QString());
    }

    void pickerGivesTheLastChosenFileEvenWhenCancelled()
    {
        Fixture f;
        auto* box = f.get<QLineEdit>("SWith");
        box->setText("typed");
        f.click("SSL"); // cancelled, nothing chosen yet
        // A cancelled pick with nothing chosen before empties the box, discarding the typed text.
        QCOMPARE(box->text(), QString());
        f.dialogs.queuePath("/a/quorrel");
        f.click("SSL");
        QCOMPARE(box->text(), QStringLiteral("/a/quorrel"));
        box->setText("typed");
        // A later cancelled pick puts back the last chosen path rather than keeping what was
        // typed.
        f.click("SSL");
        QCOMPARE(box->text(), QStringLiteral("/a/quorrel"));
        QCOMPARE(f.dialogs.shown().first().caption, QStringLiteral("Browse"));
    }

    void comparesTheTwoFolders()
    {
        Fixture f;
        fillSides(f);
        f.compareWith(""); // an empty box does nothing
        QVERIFY(f.page.SecondaryPath.isEmpty());
        // A folder path without a final separator names its parent: the partner's program file here.
        f.compareWith(f.there() + "quorrel");
        QCOMPARE(f.page.PrimaryPath, f.here());
        QCOMPARE(f.page.SecondaryPath, f.there());
        // Mine is only here and Also only there; News and Big are on both sides and fill lstBoth
        // with link counts and sizes for this side (P) and the partner (S).
        QCOMPARE(f.names("lstPrim"), QStringList{"Mine"});
        QCOMPARE(f.names("lstSec"), QStringList{"Also"});
        QCOMPARE(f.row(0), (QStringList{"News", "3", "1", "15 Bytes", "5 Bytes"}));
        QCOMPARE(f.row(1), (QStringList{"Big", "1", "2", "5 Bytes", "10 Bytes"}));
        // A successful compare shows no dialog.
        QVERIFY(f.dialogs.shown().isEmpty());
    }

    void tickButtonsChooseByTag()
    {
        Fixture f;
        fillSides(f);
        // Replacing this side's list makes A, B and C its only one-sided categories, in that
        // order, while Big stays shared.
        f.write(f.here() + "Category.dat", {"A", "B", "C", "Big"});
        f.compareWith(f.there());
        const auto ticks = [&f] {
            QString marks;
            const auto* list = f.get<QListWidget>("lstPrim");
            for (int i = 0; i < list->count(); ++i)
                marks += list->item(i)->checkState() == Qt::Checked ? 'x' : '.';
            return marks;
        };
        // Worked example: with only B ticked, Button6 flips each tick to give "x.x"; Button4 then
        // ticks all and Button5 clears all.
        f.get<QListWidget>("lstPrim")->item(1)->setCheckState(Qt::Checked);
        f.click("Button6");
        QCOMPARE(ticks(), QStringLiteral("x.x"));
        f.click("Button4");
        QCOMPARE(ticks(), QStringLiteral("xxx"));
        f.click("Button5");
        QCOMPARE(ticks(), QStringLiteral("..."));
        // Comparing again rebuilds lstBoth before Button14 and Button13 tick and untick its first
        // row.
        f.compareWith(f.there());
        f.click("Button14");
        QCOMPARE(f.get<QTableWidget>("lstBoth")->item(0, 0)->checkState(), Qt::Checked);
        f.click("Button13");
        QCOMPARE(f.get<QTableWidget>("lstBoth")->item(0, 0)->checkState(), Qt::Unchecked);
    }

    void modeSetsTheDirections()
    {
        Fixture f;
        auto* mode = f.get<QComboBox>("cmbSM");
        auto* direction = f.get<QComboBox>("cmbFT");
        f.page.show();
        direction->setCurrentIndex(1);
        // Switching to mode 1 relabels the directions for size and resets the direction to its
        // first item, though item 1 was chosen just before.
        mode->setCurrentIndex(1);
        QCOMPARE(direction->itemText(0), QStringLiteral("Large => Small"));
        QCOMPARE(direction->itemText(1), QStringLiteral("Large <= Small"));
        QCOMPARE(direction->currentIndex(), 0);
        direction->setCurrentIndex(1);
        // Mode 2 hides the direction box and again resets it to item 0; going back to mode 0 shows
        // it and restores the link-count labels.
        mode->setCurrentIndex(2);
        QVERIFY(direction->isHidden());
        QCOMPARE(direction->currentIndex(), 0);
        QCOMPARE(direction->itemText(0), QStringLiteral("Large => Small"));
        mode->setCurrentIndex(0);
        QVERIFY(!direction->isHidden());
        QCOMPARE(direction->itemText(1), QStringLiteral("Much <= Less"));
    }

    void copiesTheOneSidedCategories()
    {
        Fixture f;
        fillSides(f);
        f.library.loadCategoryList();
        f.host.current = "News"; // Big, Mine, News
        f.compareWith(f.there());
        // Button4 ticks every row of lstPrim and Button9 every row of lstSec, so Mine goes there
        // and Also comes here.
        f.click("Button4");
        f.click("Button9");
        f.click("btnSync");
        QCOMPARE(f.dialogs.informations(), QStringList{"Synchronization Process Completed !"});
        QVERIFY(f.dialogs.errors().isEmpty());
        // A copied category is appended to the end of the receiving Category.dat, and its link
        // file is copied unchanged.
        QCOMPARE(f.read(f.there() + "Category.dat"), (QStringList{"news", "Also", "Big", "Mine"}));
        QCOMPARE(f.read(f.here() + "Category.dat"), (QStringList{"Mine", "News", "Big", "Also"}));
        QCOMPARE(f.read(f.there() + "Link/Mine.dat"), QStringList{"m=1"});
        QCOMPARE(f.read(f.here() + "Link/Also.dat"), QStringList{"t=1"});
        // The list is read again and the remembered position selected: another category now.
        QCOMPARE(f.library.categories(), (QStringList{"Also", "Big", "Mine", "News"}));
        // Worked example: News was position 2 in Big, Mine, News; after the reload, position 2 of
        // Also, Big, Mine, News is Mine, so the host is asked to show Mine.
        QCOMPARE(f.host.shown, QStringList{"Mine"});
        // The lists still show what "Compare" found, ticks included.
        QCOMPARE(f.names("lstPrim"), QStringList{"Mine"});
        QCOMPARE(f.get<QListWidget>("lstPrim")->item(0)->checkState(), Qt::Checked);
    }

    // clang-format off
    void synchronizesEachMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QStringList>("newsHere");
        QTest::addColumn<QStringList>("newsThere");
        QTest::addColumn<QStringList>("bigHere");
        QTest::addColumn<QStringList>("bigThere");
        // Modes 0 and 1 agree on these files: direction 0 copies News from here and Big from
        // there, direction 1 the reverse; mirroring appends to each file, after its own lines, the
        // partner's lines it lacks.
        const QStringList ours{"a=1", "b=2", "c=3"};
        const QStringList theirs{"z=9"};
        const QStringList big{"x=1"};
        const QStringList bigger{"y=1", "y=2"};
        // clang-format off
        QTest::newRow("links, much => less") << 0 << 0 << ours << ours << bigger << bigger;
        QTest::newRow("links, much <= less") << 0 << 1 << theirs << theirs << big << big;
        QTest::newRow("size, large => small") << 1 << 0 << ours << ours << bigger << bigger;
        QTest::newRow("size, large <= small") << 1 << 1 << theirs << theirs << big << big;
        QTest::newRow("mirroring") << 2 << 0 << QStringList{"a=1", "b=2", "c=3", "z=9"}
            << QStringList{"z=9", "a=1", "b=2", "c=3"} << QStringList{"x=1", "y=1", "y=2"}
            << QStringList{"y=1", "y=2", "x=1"};
        // clang-format on
    }
    // clang-format on
    void synchronizesEachMode()
    {
        QFETCH(int, mode);
        QFETCH(int, direction);
        Fixture f;
        fillSides(f);
        f.compareWith(f.there());
        f.get<QComboBox>("cmbSM")->setCurrentIndex(mode);
        f.get<QComboBox>("cmbFT")->setCurrentIndex(direction);
        // Button12 ticks every lstBoth row while the one-sided lists stay unticked, so only the
        // shared categories are touched.
        f.click("Button12");
        f.click("btnSync");
        QCOMPARE(f.dialogs.informations(), QStringList{"Synchronization Process Completed !"});
        QTEST(f.read(f.here() + "Link/News.dat"), "newsHere");
        QTEST(f.read(f.there() + "Link/news.dat"), "newsThere");
        QTEST(f.read(f.here() + "Link/Big.dat"), "bigHere");
        QTEST(f.read(f.there() + "Link/Big.dat"), "bigThere");
        // The partner's file is found whatever its case; no second file appears.
        QVERIFY(!QFileInfo::exists(f.there() + "Link/News.dat"));
        // This side's category list stays as it was because no category was added.
        QCOMPARE(f.read(f.here() + "Category.dat"), (QStringList{"Mine", "News", "Big"}));
    }

    void aFailedCopyStopsTheRunAndStillReloads()
    {
        Fixture f;
        fillSides(f);
        // Lacks is listed but has no link file; Mine before it and Zed after it both have one.
        f.write(f.here() + "Category.dat", {"Mine", "Lacks", "Zed"});
        f.write(f.here() + "Link/Zed.dat", {"z=1"});
        f.compareWith(f.there());
        f.click("Button4");
        f.click("btnSync");
        // The run goes in list order and stops at the first failed copy: Mine is copied, Lacks
        // fails with one error, Zed is never copied, and no completion message appears.
        QCOMPARE(f.dialogs.errors(),
                 QStringList{QStringLiteral("Copy Failed (2): %1Link/Lacks.dat").arg(f.there())});
        QVERIFY(f.dialogs.informations().isEmpty());
        QCOMPARE(f.read(f.there() + "Link/Mine.dat"), QStringList{"m=1"});
        QVERIFY(!QFileInfo::exists(f.there() + "Link/Zed.dat"));
        // The library is reloaded even after the failure; with no current category set, the host
        // is asked to reshow rather than to show a name.
        QCOMPARE(f.library.categories(), (QStringList{"Lacks", "Mine", "Zed"}));
        QCOMPARE(f.host.shown, QStringList{"<reshown>"});
    }

    // Until its run has ended the page shows no box, reloads nothing, and no window takes input: a
    // "Compare" or a command of the library would work on files the run is still writing. What the user
    // clicked and typed meanwhile is handled once the run is over.
    void aRunHoldsInputUntilItEnds()
    {
        Fixture f;
        fillSides(f);
        f.page.resize(900, 600);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        f.compareWith(f.there());
        f.click("Button4");
        auto* partner = f.get<QLineEdit>("SWith");
        bool during = false;
        // The hook runs when the wait paints; the flag lets only the first call act, and that call
        // posts a click on Compare, a click on the partner box and an Escape for later delivery.
        const WhilePainting::Wait::Hook hook([&] {
            if (during)
                return;
            during = true;
            QVERIFY(f.page.isSynchronizing());
            QVERIFY(f.dialogs.shown().isEmpty());
            QVERIFY(f.host.shown.isEmpty());
            PostedInput::click(f.get<QPushButton>("btnCompare"));
            PostedInput::click(partner);
            PostedInput::key(partner, Qt::Key_Escape);
        });
        f.click("btnSync");
        QVERIFY(during);
        QCOMPARE(f.dialogs.informations(), QStringList{"Synchronization Process Completed !"});
        // The category was copied before the "Compare" clicked during the run could look.
        QCOMPARE(f.names("lstPrim"), QStringList{"Mine"});
        QCOMPARE(partner->text(), f.there());
        QCOMPARE(f.read(f.there() + "Category.dat"), (QStringList{"news", "Also", "Big", "Mine"}));
        QCOMPARE(f.library.categories(), (QStringList{"Big", "Mine", "News"}));
        QCOMPARE(f.host.shown, QStringList{"<reshown>"});
        // Delivering the held input runs the Compare, which now finds Mine on both sides and
        // empties lstPrim; the Escape after it empties the partner box.
        PostedInput::deliver();
        QVERIFY(f.names("lstPrim").isEmpty());
        QVERIFY(partner->text().isEmpty());
    }

    void theSameFolderUnderAnotherNameCopiesNothing()
    {
        Fixture f;
        fillSides(f);
        // The alias is a symbolic link to here, so the partner path names this very folder under
        // another name and all three categories appear on both sides.
        QVERIFY(QFile::link(f.here(), f.parent.path() + "/alias"));
        f.compareWith(f.parent.path() + "/alias/quorrel");
        QCOMPARE(f.get<QTableWidget>("lstBoth")->rowCount(), 3);
        const auto before = snapshot(f.parent.path());
        f.click("Button12");
        f.get<QComboBox>("cmbFT")->setCurrentIndex(1);
        f.click("btnSync");
        f.get<QComboBox>("cmbSM")->setCurrentIndex(2);
        f.click("btnSync");
        // Neither a direction-1 run nor a mirroring run changes a byte or shows any dialog, not
        // even the completion message, yet the host records one call per run.
        QCOMPARE(snapshot(f.parent.path()), before);
        QVERIFY(f.dialogs.shown().isEmpty());
        QCOMPARE(f.host.shown.size(), 2);
    }

    // The partner lists one name twice, in two files whose names differ only in letter case: this side's
    // file is mirrored with the one spelled the same, and the run names the other instead of merging the
    // partner's two files into each other through this side's.
    void mirroringNamesWhatItWouldHaveMergedTwice()
    {
        Fixture f;
        f.write(f.here() + "Category.dat", {"news"});
        f.write(f.here() + "Link/news.dat", {"mine=1"});
        f.write(f.there() + "Category.dat", {"News", "news"});
        f.write(f.there() + "Link/News.dat", {"big=1"});
        f.write(f.there() + "Link/news.dat", {"small=1"});
        f.compareWith(f.there());
        // The partner's News and news both match this side's news, giving two lstBoth rows.
        QCOMPARE(f.get<QTableWidget>("lstBoth")->rowCount(), 2);
        f.click("Button12");
        f.get<QComboBox>("cmbSM")->setCurrentIndex(2);
        f.click("btnSync");
        QCOMPARE(f.dialogs.informations(),
                 QStringList{QStringLiteral("Synchronization Process Completed !")});
        // The completion message still appears beside the one error, and that error ends with the
        // name left out, News.
        QCOMPARE(f.dialogs.errors().size(), 1);
        QVERIFY2(f.dialogs.errors().first().endsWith(QStringLiteral("\n\nNews")),
                 qPrintable(f.dialogs.errors().first()));
        QCOMPARE(f.read(f.here() + "Link/news.dat"), (QStringList{"mine=1", "small=1"}));
        QCOMPARE(f.read(f.there() + "Link/news.dat"), (QStringList{"small=1", "mine=1"}));
        // The partner's News.dat keeps its line; only the two files spelled news exchange lines.
        QCOMPARE(f.read(f.there() + "Link/News.dat"), QStringList{"big=1"});
    }

    void aHostilePartnerNameWritesNothing()
    {
        Fixture f;
        fillSides(f);
        // The partner lists names with parent steps, backslashes, slashes and a drive prefix
        // beside the ordinary Also; escape.dat sits in the shared parent, where
        // here/Link/../../escape.dat would lead.
        f.write(f.there() + "Category.dat", {"../../escape", "..\\up", "a/b", "C:evil", "Also"});
        f.write(f.parent.path() + "/escape.dat", {"outside=1"});
        f.write(f.here() + "Category.dat", {"../../escape"});
        f.compareWith(f.there());
        QCOMPARE(f.names("lstSec"), (QStringList{"..\\up", "a/b", "C:evil", "Also"}));
        // Though that path would reach escape.dat and its one line, the shared row reports 0 links
        // and 0 bytes, so the page read nothing through it.
        QCOMPARE(f.row(0), (QStringList{"../../escape", "0", "0", "0 Bytes", "0 Bytes"}));
        f.click("Button9");
        // With Also unticked, any written byte could only come from one of the odd names.
        f.get<QListWidget>("lstSec")->item(3)->setCheckState(Qt::Unchecked); // Also stays

        f.click("Button12");
        const auto before = snapshot(f.parent.path());
        // One run in link-count mode and one mirroring run; each shows the completion message and
        // one error.
        for (int mode : {0, 2}) {
            f.get<QComboBox>("cmbSM")->setCurrentIndex(mode);
            f.click("btnSync");
        }
        QCOMPARE(snapshot(f.parent.path()), before);
        QCOMPARE(f.dialogs.informations().size(), 2);
        QCOMPARE(f.dialogs.errors().size(), 2);
        const QString error = f.dialogs.errors().first();
        // The first error names all four refused names, the shared ../../escape among them, and
        // not Also.
        for (const char* name : {"..\\up", "a/b", "C:evil", "../../escape"})
            QVERIFY2(error.contains(name), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("Also")));
    }
};

// QTEST_MAIN creates an application object able to show widgets, which the page needs.
QTEST_MAIN(TestSynchronizerPage)
#include "tst_SynchronizerPage.moc"
