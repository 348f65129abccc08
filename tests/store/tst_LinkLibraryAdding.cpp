// Adding categories and links on the library page, the keys of its boxes, and opening links.
#include "store/LibraryPageDriver.h"

#include <QHeaderView>

// Each slot builds its own TestFolder and Page, so no state passes from one slot to the next.
class TestLinkLibraryAdding : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void addCategory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Lines>("categories");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("information");
        // The page starts with news and Work and the flags ab. Daily sorts first, so the 0 goes in
        // front: 0ab.
        QTest::newRow("first place") << "Daily" << Lines{"Daily", "news", "Work"} << "0ab" << "";
        // Sport sorts between news and Work, so its 0 lands in the middle: a0b.
        QTest::newRow("middle") << "Sport" << Lines{"news", "Sport", "Work"} << "a0b" << "";
        // Zoo sorts last, so its 0 goes after the last existing flag: ab0.
        QTest::newRow("last, value too short") << "Zoo" << Lines{"news", "Work", "Zoo"} << "ab0" << "";
        // NEWS matches news ignoring case, so only the information box appears and nothing
        // changes.
        QTest::newRow("other letter case") << "NEWS" << Lines{"news", "Work"} << "ab"
                                           << "\"NEWS Category\" is already exists !";
        QTest::newRow("slash") << "a/b" << Lines{"news", "Work"} << "ab" << kForbidden;
        // An empty name adds nothing and shows no box.
        QTest::newRow("empty") << "" << Lines{"news", "Work"} << "ab" << "";
    }
    // clang-format on
    void addCategory()
    {
        QFETCH(QString, name);
        QFETCH(Lines, categories);
        QFETCH(QString, profile);
        QFETCH(QString, information);
        TestFolder folder;
        // Category.dat starts unsorted. A successful add rewrites it in the page's sorted order,
        // while a refused add leaves it exactly as written.
        folder.writeLines(QStringLiteral("Category.dat"), {"Work", "news"});
        folder.write(QStringLiteral("Quorrex.ini"), "[Profile]\r\nP=ab\r\n");
        Dialogs::Responder responder;
        Page p(folder);
        p.setText("txtCat", name);
        // Return in the category box adds the category, just as btnAdd2 does.
        p.key("txtCat", Qt::Key_Return);
        QCOMPARE(responder.informations(), information.isEmpty() ? Lines{} : Lines{information});
        QCOMPARE(p.page.categories(), categories);
        // Only a successful add gives three categories, so the list size tells which case ran.
        const bool added = categories.size() == 3;
        const Lines onDisk = added ? categories : Lines{"Work", "news"};
        QCOMPARE(folder.readLines(QStringLiteral("Category.dat")), onDisk);
        QCOMPARE(p.profile(), profile);
        if (added) {
            // The new category becomes current with no links and removal enabled. Its link file
            // waits for its first link.
            QCOMPARE(p.page.currentCategory(), name);
            QCOMPARE(p.text("TotCat"), QStringLiteral("3"));
            QCOMPARE(p.text("TotLink"), QStringLiteral("0"));
            QVERIFY(p.enabled("btnRemove"));
            QVERIFY(!folder.exists(QStringLiteral("Link/") + name + QStringLiteral(".dat")));
        }
    }

    void addLinks()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2"});
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.setText("txtName", QStringLiteral("c"));
        p.setText("txtLink", QStringLiteral("3"));
        p.click("btnAdd");
        // A second click adds the same line again, since duplicates are kept.
        p.click("btnAdd");
        // The file is written sorted, so both c=3 follow b=2.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"b=2", "c=3", "c=3"}));
        QCOMPARE(p.grid(), (Lines{"b=2", "c=3", "c=3"}));
        // Row 1 is the first of the two c=3 lines.
        QCOMPARE(p.page.currentRow(), 1);
        QCOMPARE(p.text("TotLink"), QStringLiteral("3"));

        // Enter in the URL box adds; the name ends at its first "=".
        p.setText("txtName", QStringLiteral("A=x"));
        p.setText("txtLink", QStringLiteral("1"));
        p.key("txtLink", Qt::Key_Return);
        // The boxes join as name=URL, so A=x and 1 give A=x=1, which sorts first ignoring case.
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (Lines{"A=x=1", "b=2", "c=3", "c=3"}));
        QCOMPARE(p.page.currentRow(), 0);
        // Read back, the name ends at the first =, so the boxes now show A and x=1.
        QCOMPARE(p.text("txtName"), QStringLiteral("A"));
        QCOMPARE(p.text("txtLink"), QStringLiteral("x=1"));

        // An empty box adds nothing.
        p.setText("txtName", QString());
        p.key("txtName", Qt::Key_Return);
        QCOMPARE(p.grid().size(), 4);
    }

    // The link file cannot be written: the error box names it, the grid keeps the new line unsaved.
    void addLinkWhenTheFileFails()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"b=2"});
        Dialogs::Responder responder;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        // From here on the link file cannot be written.
        blockFile(folder, QStringLiteral("Link/News.dat"));
        p.setText("txtName", QStringLiteral("a"));
        p.setText("txtLink", QStringLiteral("1"));
        p.click("btnAdd");
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot create file \"")));
        // The grid gets a=1 at its end unsorted, since the sorted save never happened.
        QCOMPARE(p.grid(), (Lines{"b=2", "a=1"}));
        // The count still shows the one line from before the add, not the two rows in the grid.
        QCOMPARE(p.text("TotLink"), QStringLiteral("1"));
    }

    void firstLinkOfANewCategory()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        Page p(folder);
        p.setText("txtName", QStringLiteral("n"));
        p.setText("txtLink", QStringLiteral("u"));
        // With no category there is nothing to add to, so an information box appears and no Link
        // folder is made.
        p.click("btnAdd");
        QCOMPARE(responder.informations(), Lines{"Category List is Empty. Add a New Category Please !"});
        QVERIFY(!folder.exists(QStringLiteral("Link")));

        p.setText("txtCat", QStringLiteral("New"));
        // btnAdd2 adds the category from txtCat, which then takes the link.
        p.click("btnAdd2");
        p.setText("txtName", QStringLiteral("n"));
        p.setText("txtLink", QStringLiteral("u"));
        p.click("btnAdd");
        // The first link of a category creates its link file.
        QCOMPARE(folder.readLines(QStringLiteral("Link/New.dat")), Lines{"n=u"});
        QCOMPARE(p.text("TotLink"), QStringLiteral("1"));
        // The current row did not change, so the buttons wait for the next selection.
        QVERIFY(!p.enabled("btnLaunch"));
    }

    // clang-format off
    void boxKeys_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("expected");
        const int ctrl = Qt::ControlModifier;
        QTest::newRow("Ctrl+P") << "txtLink" << "example" << int(Qt::Key_P) << ctrl << "txtLink"
                                << "http://www.example.com/";
        QTest::newRow("Ctrl+N") << "txtLink" << "example" << int(Qt::Key_N) << ctrl << "txtLink"
                                << "http://www.example.net/";
        QTest::newRow("Ctrl+O") << "txtLink" << "example" << int(Qt::Key_O) << ctrl << "txtLink"
                                << "http://www.example.org/";
        // An address that is already complete is left as it is.
        QTest::newRow("Ctrl+P twice") << "txtLink" << "http://www.example.com/" << int(Qt::Key_P) << ctrl
                                      << "txtLink" << "http://www.example.com/";
        // Escape clears the box it is pressed in, in each of the three boxes.
        QTest::newRow("Escape in URL") << "txtLink" << "x" << int(Qt::Key_Escape) << 0 << "txtLink" << "";
        // Ctrl+S in the name box copies the name into the URL box.
        QTest::newRow("Ctrl+S copies the name") << "txtName" << "example" << int(Qt::Key_S) << ctrl << "txtLink"
                                                << "example";
        QTest::newRow("Escape in name") << "txtName" << "x" << int(Qt::Key_Escape) << 0 << "txtName" << "";
        QTest::newRow("Escape in category") << "txtCat" << "x" << int(Qt::Key_Escape) << 0 << "txtCat" << "";
    }
    // clang-format on
    void boxKeys()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, changed);
        QFETCH(QString, expected);
        TestFolder folder;
        Page p(folder);
        // The driver takes widget names as C strings, so the column's QString is turned into
        // Latin-1 bytes.
        const QByteArray name = box.toLatin1();
        p.setText(name.constData(), text);
        p.key(name.constData(), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(p.text(changed.toLatin1().constData()), expected);
    }

    // clang-format off
    void openLinks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<Lines>("opened");
        QTest::newRow("bare host") << "n=www.example.com" << Lines{"http://www.example.com"};
        // A line without = is opened whole.
        QTest::newRow("no equals: the whole line") << "example.com/x" << Lines{"http://example.com/x"};
        // An empty URL opens nothing.
        QTest::newRow("empty URL") << "name=" << Lines{};
    }
    // clang-format on
    void openLinks()
    {
        QFETCH(QString, line);
        QFETCH(Lines, opened);
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {line});
        Shell::Recorder shell;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.click("btnLaunch");
        QCOMPARE(shell.addresses(), opened);
        for (const Shell::Opened& o : shell.opened())
            QCOMPARE(o.showMode, 5);
    }

    void openWaysOpenOnce()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=a.example", "b=b.example"});
        Shell::Recorder shell;
        Page p(folder);
        p.selectCategory(QStringLiteral("News"));
        p.selectRow(1);
        // Return in the grid opens the current row once.
        p.key("lstLink", Qt::Key_Return);
        QCOMPARE(shell.addresses(), Lines{"http://b.example"});
        auto* view = p.w<QTableView>("lstLink");
        const QRect cell = view->visualRect(p.page.links()->index(0, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // A click followed by a double-click on row 0 opens it once, not once per click.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(shell.addresses(), (Lines{"http://b.example", "http://a.example"}));

        // A double-click whose second press lands on another row opens that row.
        const QRect other = view->visualRect(p.page.links()->index(1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        // The first press lands on row 0 and the second on row 1. Row 1 is opened and becomes
        // current.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(shell.addresses().last(), QStringLiteral("http://b.example"));
        QCOMPARE(p.page.currentRow(), 1);
        // Back to row 0, so the next two opens can be told from the last one.
        p.selectRow(0);

        // The blank part of the grid below the rows opens the current link too.
        const QPoint blank(cell.center().x(), view->viewport()->height() - 4);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, blank);
        QCOMPARE(shell.addresses().size(), 4);
        QCOMPARE(shell.addresses().last(), QStringLiteral("http://a.example"));
        // And so does the title row.
        QHeaderView* titles = view->horizontalHeader();
        // The middle of the first column's title.
        const QPoint title(titles->sectionSize(0) / 2, titles->height() / 2);
        QTest::mouseDClick(titles->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(shell.addresses().size(), 5);
        QCOMPARE(p.page.currentRow(), 0);

        // Nothing to open in an empty category.
        folder.writeLines(QStringLiteral("Link/News.dat"), {});
        // lstCatClick reloads the now empty file into the grid.
        p.page.lstCatClick();
        // The Launch1 action and a double-click both find no row, so the count stays at five.
        p.action("Launch1")->trigger();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(shell.addresses().size(), 5);
    }
};

// A full application, since the page has widgets and mouse events.
QTEST_MAIN(TestLinkLibraryAdding)
#include "tst_LinkLibraryAdding.moc"
