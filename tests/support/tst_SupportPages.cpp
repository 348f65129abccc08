/*
 * Drives the support pages through child widgets found by object name and checks what they show,
 * the working files they write and the addresses they hand to the shell. Sheets places the support
 * and contributor pages in a page control, so a button on one page can switch to the other's
 * sheet. init points TMPDIR at a fresh folder for every test, and workingFile reads a page's file
 * back from the program's temporary folder. Shell::Recorder and Dialogs::Responder record the
 * opened addresses and the boxes shown, and the tests compare those records. The data tables run
 * the link test for both working files and the amount test for a zero value and a kept value.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/MemoLines.h"
#include "platform/PageControl.h"
#include "platform/SaveFile.h"
#include "platform/Shell.h"
#include "platform/TempFolder.h"
#include "support/ContributorPage.h"
#include "support/MoreSoftwarePage.h"
#include "support/SupportPage.h"
#include "support/TextGridModel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// The three pages in sheets of a page control, as the main window holds them.
struct Sheets
{
    Sheets()
    {
        // Both pages start without a parent; addWidget in add reparents each one to its sheet.
        support = new SupportPage(nullptr, MakerSettings{});
        contributors = new ContributorPage;
        // These sheet names are what active() reports, so the tests compare against them.
        add(QStringLiteral("SupSht"), support);
        add(QStringLiteral("shtContrib"), contributors);
    }
    void add(const QString& name, QWidget* content)
    {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        (new QVBoxLayout(sheet))->addWidget(content);
        // The sheet's object name is also passed as its page name.
        pages.addPage(sheet, name);
    }
    // Gives an empty string when no page is active.
    QString active() const { return pages.activePage() ? pages.activePage()->objectName() : QString(); }

    PageControl pages;
    SupportPage* support = nullptr;
    ContributorPage* contributors = nullptr;
};

// A working file of the pages, from the program's own temporary folder.
QByteArray workingFile(const QString& name)
{
    // TempFolder::path() is joined to the name with no separator added, so it must end with one.
    QFile file(TempFolder::path() + name);
    // A missing file gives an empty array, so the count and contains checks that follow fail
    // instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the label would draw its text as markup.
bool showsMarkup(const QLabel* label)
{
    // PlainText never counts as markup; AutoText counts only when Qt's heuristic judges the text
    // rich.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

} // namespace

class TestSupportPages : public QObject
{
    Q_OBJECT

    TestFolder* m_temp = nullptr;

private slots:
    void init()
    {
        // Each test gets its own new folder, so no working files carry over from an earlier test.
        m_temp = new TestFolder;
        // encodeName turns the path into the local 8-bit bytes the environment variable needs.
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    // TMPDIR keeps pointing at the deleted folder until the next init replaces it.
    void cleanup() { delete m_temp; }

    void moreSoftwareFill()
    {
        MoreSoftwarePage page;
        // Lines are tab-separated with the name first and the version second; Zeta comes before
        // Alpha here.
        setMemoLines(child<QPlainTextEdit>(&page, QStringLiteral("lstMore")),
                     {"Zeta\t2016.04\tz", "Quorrel\t2016.08\tq", "Alpha\t2015.12\ta"});
        // The row whose first cell equals the given name is left out of the grid.
        page.FillMore(QStringLiteral("Quorrel"));
        // A second fill replaces the rows instead of appending them: two rows remain, and the file
        // has three lines rather than six.
        page.FillMore(QStringLiteral("Quorrel"));
        QCOMPARE(page.model()->rowCount(), 2);
        // Rows are ordered by name, so Alpha comes first even though Zeta is first in the memo.
        QCOMPARE(page.model()->cell(0, 0), QStringLiteral("Alpha"));
        QCOMPARE(page.model()->cell(1, 0), QStringLiteral("Zeta"));
        // The file keeps all three memo lines, the left-out row included, each ending in CRLF.
        QCOMPARE(workingFile(QStringLiteral("more.txt")).count("\r\n"), 3);
        // A sort by the user lasts until the next refill.
        auto* grid = child<QTableView>(&page, QStringLiteral("nxMore"));
        grid->sortByColumn(0, Qt::DescendingOrder);
        // After the descending sort, Zeta is at row 0; the refill puts Alpha back.
        QCOMPARE(page.model()->cell(0, 0), QStringLiteral("Zeta"));
        page.FillMore(QStringLiteral("Quorrel"));
        QCOMPARE(page.model()->cell(0, 0), QStringLiteral("Alpha"));
        // Columns 4, 5 and 6 are hidden in the view after the refill.
        for (int hidden : {4, 5, 6})
            QVERIFY(child<QTableView>(&page, QStringLiteral("nxMore"))->isColumnHidden(hidden));
        QCOMPARE(page.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Version"));
    }

    // Links planted under the working files' names, in the shared temporary folder or in the program's
    // own, before the page fills or while the file is written, lead nowhere: the file they point at keeps
    // its bytes.
    void workingFilesNeverWriteThroughALink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("duringTheWrite");
        QTest::newRow("more.txt, planted before") << "more.txt" << false;
        QTest::newRow("more.txt, planted during the write") << "more.txt" << true;
        QTest::newRow("Contributor.txt, planted before") << "Contributor.txt" << false;
        QTest::newRow("Contributor.txt, planted during the write") << "Contributor.txt" << true;
    }
    void workingFilesNeverWriteThroughALink()
    {
        QFETCH(QString, name);
        QFETCH(bool, duringTheWrite);
        TestFolder victim;
        victim.write(QStringLiteral("precious.txt"), "precious");
        // own is the working file in the program's temporary folder; the same name is also planted
        // in the shared folder m_temp.
        const QString own = TempFolder::path() + name;
        // plant removes whatever is at each spot, then links it to precious.txt. A failing QVERIFY
        // here returns only from the lambda, but the failure is still recorded.
        const auto plant = [&] {
            for (const QString& at : {m_temp->file(name), own}) {
                QFile::remove(at);
                QVERIFY(QFile::link(victim.file(QStringLiteral("precious.txt")), at));
            }
        };
        // With duringTheWrite, plant is given to a SaveFile::BeforeRename hook instead of running
        // now, so the links appear from inside the page's save. The optional keeps the hook in
        // scope until the test ends.
        std::optional<SaveFile::BeforeRename> hook;
        if (duringTheWrite)
            hook.emplace([&](const QString&) { plant(); });
        else
            plant();
        int rows = 0;
        // more.txt is written by MoreSoftwarePage::FillMore; Contributor.txt is written when
        // sBitBtn8 fills the contributor grid.
        if (name == QLatin1String("more.txt")) {
            MoreSoftwarePage page;
            setMemoLines(child<QPlainTextEdit>(&page, QStringLiteral("lstMore")), {"A\t1\ta", "B\t2\tb"});
            page.FillMore(QStringLiteral("Quorrel"));
            rows = page.model()->rowCount();
        } else {
            Sheets sheets;
            setMemoLines(child<QPlainTextEdit>(sheets.contributors, QStringLiteral("mContributor")),
                         {"Ann\t-\t-\t-\t-\tx", "Bob\t-\t-\t-\t-\ty"});
            child<QPushButton>(sheets.support, QStringLiteral("sBitBtn8"))->click();
            rows = sheets.contributors->model()->rowCount();
        }
        // Two rows show that the page still filled despite the links.
        QCOMPARE(rows, 2);
        // The link target still holds its eight bytes.
        QCOMPARE(victim.read(QStringLiteral("precious.txt")), QByteArray("precious"));
        // After the save, the working path is a plain file again, not a link.
        QVERIFY(!QFileInfo(own).isSymLink());
        // Contributor.txt is little-endian UTF-16, so Bob is the bytes B, 0, o, 0, b, 0. The
        // length 6 stops QByteArray from ending at the first zero byte.
        QVERIFY(workingFile(name).contains(name == QLatin1String("more.txt") ? QByteArray("B\t2\tb\r\n")
                                                                             : QByteArray("B\0o\0b\0", 6)));
    }

    void shippedListShowsNoOwnRow()
    {
        MoreSoftwarePage page;
        // The memo is left as the page built it, so the fill uses the list the page ships with.
        page.FillMore(QStringLiteral("Quorrel"));
        for (int row = 0; row < page.model()->rowCount(); ++row)
            QVERIFY(page.model()->cell(row, 0) != QLatin1String("Quorrel"));
    }

    void detailsAndDownload()
    {
        Shell::Recorder shell;
        MoreSoftwarePage page;
        // Tab fields: name, version, details, a fourth field, download address, a sixth field,
        // share address. The second row's share cell is empty.
        setMemoLines(
            child<QPlainTextEdit>(&page, QStringLiteral("lstMore")),
            {"A&B\t1\tSave & go\t3\thttps://dl/a\t0\thttps://share/a", "C\t2\tplain\t1\thttps://dl/c\t9\t"});
        page.FillMore(QStringLiteral("Quorrel"));
        auto* chkShare = child<QCheckBox>(&page, QStringLiteral("chkShare"));
        // The download button stays hidden until a row is selected.
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("msDownload"))->isVisibleTo(&page));

        child<QTableView>(&page, QStringLiteral("nxMore"))->selectRow(0);
        // The name label joins name and version with a space, and the ampersands stay literal.
        QCOMPARE(child<QLabel>(&page, QStringLiteral("lblPName"))->text(), QStringLiteral("A&B 1"));
        QCOMPARE(child<QLabel>(&page, QStringLiteral("lblPDetails"))->text(), QStringLiteral("Save & go"));
        QVERIFY(child<QPushButton>(&page, QStringLiteral("msDownload"))->isVisibleTo(&page));
        QVERIFY(chkShare->isVisibleTo(&page));
        // Row 0 gets an icon; row 1 below gets none.
        QVERIFY(!child<QLabel>(&page, QStringLiteral("imgPIcon"))->pixmap().isNull());
        // The box starts ticked, so this click opens the share address, the first one recorded.
        child<QPushButton>(&page, QStringLiteral("msDownload"))->click();
        chkShare->click();
        QCOMPARE(chkShare->text(), QStringLiteral("Share :("));
        // Now unticked, the click opens row 0's download address.
        child<QPushButton>(&page, QStringLiteral("msDownload"))->click();
        // This ticks the box again, which the next caption check confirms.
        chkShare->click();
        QCOMPARE(chkShare->text(), QStringLiteral("Share :)"));

        // An empty share cell hides the box; the download address opens though it stays ticked.
        child<QTableView>(&page, QStringLiteral("nxMore"))->selectRow(1);
        QVERIFY(!chkShare->isVisibleTo(&page));
        QVERIFY(chkShare->isChecked());
        QVERIFY(child<QLabel>(&page, QStringLiteral("imgPIcon"))->pixmap().isNull());
        child<QPushButton>(&page, QStringLiteral("msDownload"))->click();
        // Three opens in click order: row 0's share address while ticked, row 0's download address
        // while unticked, then row 1's download address.
        QCOMPARE(shell.addresses(), (QStringList{"https://share/a", "https://dl/a", "https://dl/c"}));
        // Opens from this page use show mode 5, while the contributor buttons below use 1.
        QCOMPARE(shell.opened().first().showMode, 5);

        child<QTableView>(&page, QStringLiteral("nxMore"))->clearSelection();
        // Clearing the selection hides the download button again.
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("msDownload"))->isVisibleTo(&page));
    }

    void listTextIsShownAsWritten()
    {
        MoreSoftwarePage more;
        // Every cell holds tags, and the details cell holds an image tag pointing at a local file.
        setMemoLines(child<QPlainTextEdit>(&more, QStringLiteral("lstMore")),
                     {"<b>A</b>\t<i>1</i>\t<img src=\"file:///etc/hosts\">\t3\thttps://dl/a\t0\t"});
        more.FillMore(QStringLiteral("Quorrel"));
        child<QTableView>(&more, QStringLiteral("nxMore"))->selectRow(0);
        // The name label keeps the tags as literal characters.
        QCOMPARE(child<QLabel>(&more, QStringLiteral("lblPName"))->text(),
                 QStringLiteral("<b>A</b> <i>1</i>"));
        QVERIFY(!showsMarkup(child<QLabel>(&more, QStringLiteral("lblPName"))));
        QVERIFY(!showsMarkup(child<QLabel>(&more, QStringLiteral("lblPDetails"))));

        Sheets sheets;
        setMemoLines(child<QPlainTextEdit>(sheets.contributors, QStringLiteral("mContributor")),
                     {"<b>Ann</b>\t-\t-\t-\t-\tx"});
        // The contributor grid is filled through the support page's button, just as in the link
        // test.
        child<QPushButton>(sheets.support, QStringLiteral("sBitBtn8"))->click();
        child<QTableView>(sheets.contributors, QStringLiteral("nxContributor"))->selectRow(0);
        QVERIFY(!showsMarkup(child<QLabel>(sheets.contributors, QStringLiteral("lblCName"))));
    }

    void contributorPage()
    {
        Shell::Recorder shell;
        Sheets sheets;
        // Tab fields: name, then four addresses for cHome, cFB, cTwitter and cGPlus, then the
        // contribution. A dash means no address, and | separates the contribution's lines.
        setMemoLines(child<QPlainTextEdit>(sheets.contributors, QStringLiteral("mContributor")),
                     {"Nobody\t-\t-\t-\t-\tnothing",
                      QStringLiteral("Ann\thttps://ann\thttps://fb/ann\t-\t-\tPaid \u20AC5|Thanks")});
        // The click switches to the contributor sheet and fills its grid.
        child<QPushButton>(sheets.support, QStringLiteral("sBitBtn8"))->click();
        QCOMPARE(sheets.active(), QStringLiteral("shtContrib"));
        // The Nobody row, which has no addresses, is kept as well.
        QCOMPARE(sheets.contributors->model()->rowCount(), 2);
        // The file starts with the bytes FF FE, the UTF-16 little-endian byte-order mark.
        QVERIFY(workingFile(QStringLiteral("Contributor.txt")).startsWith(QByteArray("\xFF\xFE", 2)));

        ContributorPage* const page = sheets.contributors;
        const auto tool = [page](const char* name) { return child<QToolButton>(page, QLatin1String(name)); };
        auto* grid = child<QTableView>(page, QStringLiteral("nxContributor"));
        QToolButton* const buttons[4] = {tool("cHome"), tool("cFB"), tool("cTwitter"), tool("cGPlus")};
        grid->selectRow(0);
        QCOMPARE(child<QLabel>(page, QStringLiteral("lblCName"))->text(), QStringLiteral("Nobody"));
        // A row whose four addresses are all dashes disables every button.
        for (QToolButton* button : buttons)
            QVERIFY(!button->isEnabled());
        grid->selectRow(1);
        // The | becomes a line break, and the euro sign comes through intact.
        QCOMPARE(child<QPlainTextEdit>(page, QStringLiteral("mContribution"))->toPlainText(),
                 QStringLiteral("Paid \u20AC5\nThanks"));
        QVERIFY(tool("cHome")->isEnabled());
        QVERIFY(tool("cFB")->isEnabled());
        // A dash disables the matching button while the others stay enabled.
        QVERIFY(!tool("cTwitter")->isEnabled());
        QVERIFY(!tool("cGPlus")->isEnabled());
        tool("cFB")->click();
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, QStringLiteral("https://fb/ann"));
        QCOMPARE(shell.opened().first().showMode, 1);

        // Filled once: a second visit keeps the grid as it is.
        setMemoLines(child<QPlainTextEdit>(page, QStringLiteral("mContributor")), {"Other\t-\t-\t-\t-\tx"});
        // btnHTSU goes back to the support sheet.
        child<QPushButton>(page, QStringLiteral("btnHTSU"))->click();
        QCOMPARE(sheets.active(), QStringLiteral("SupSht"));
        child<QPushButton>(sheets.support, QStringLiteral("sBitBtn8"))->click();
        // The Other line was never loaded.
        QCOMPARE(sheets.contributors->model()->rowCount(), 2);
    }

    // clang-format off
    void amounts_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<int>("used");
        // A zero amount is raised to five before the address is built, and the spin box then shows
        // five.
        QTest::newRow("zero becomes five") << 0 << 5;
        QTest::newRow("kept") << 12 << 12;
    }
    // clang-format on
    void amounts()
    {
        QFETCH(int, edited);
        QFETCH(int, used);
        Shell::Recorder shell;
        MakerSettings maker;
        maker.coinPaymentsEndpoint = QStringLiteral("https://cp.example");
        // The & in the merchant value must appear as %26 in the address.
        maker.coinPaymentsMerchant = QStringLiteral("m&1");
        maker.skrillEndpoint = QStringLiteral("https://sk.example");
        maker.skrillAccount = QStringLiteral("a@b.example");
        SupportPage page(nullptr, maker);
        child<QSpinBox>(&page, QStringLiteral("amCP"))->setValue(edited);
        child<QSpinBox>(&page, QStringLiteral("amSkrill"))->setValue(edited);
        // Each button opens one address, recorded in click order: first imgCP, then btnSkrill.
        child<QToolButton>(&page, QStringLiteral("imgCP"))->click();
        child<QToolButton>(&page, QStringLiteral("btnSkrill"))->click();
        QCOMPARE(child<QSpinBox>(&page, QStringLiteral("amCP"))->value(), used);
        QCOMPARE(child<QSpinBox>(&page, QStringLiteral("amSkrill"))->value(), used);
        QCOMPARE(shell.addresses().size(), 2);
        const QString cp = shell.addresses().at(0);
        QVERIFY(cp.startsWith(
            QStringLiteral("https://cp.example/index.php?cmd=_donate&reset=1&merchant=m%261&")));
        // %1 is the amount used: 5 for the zero row, 12 for the kept row.
        QVERIFY(cp.contains(QStringLiteral("&amountf=%1&allow_amount=1").arg(used)));
        const QString skrill = shell.addresses().at(1);
        QVERIFY(skrill.startsWith(
            QStringLiteral("https://sk.example/app/payment.pl?pay_to_email=a@b.example&status_url=")));
        // The currency is fixed at USD whatever the settings hold.
        QVERIFY(skrill.contains(QStringLiteral("&amount=%1&currency=USD").arg(used)));
        QCOMPARE(shell.opened().at(1).showMode, 5);
    }

    void unsetValuesAreSwitchedOff()
    {
        SupportPage page(nullptr, MakerSettings{});
        // An empty wallet disables its copy button, and the tooltip says why.
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("subBTC"))->isEnabled());
        QCOMPARE(child<QPushButton>(&page, QStringLiteral("subBTC"))->toolTip(),
                 QStringLiteral("The Bitcoin wallet address is not set"));
        // The wallet address box is left blank.
        QVERIFY(child<QLineEdit>(&page, QStringLiteral("suBTC"))->text().isEmpty());
        QVERIFY(!child<QToolButton>(&page, QStringLiteral("imgCP"))->isEnabled());
        QVERIFY(!child<QToolButton>(&page, QStringLiteral("btnSkrill"))->isEnabled());
        QVERIFY(!child<QToolButton>(&page, QStringLiteral("Image6"))->isEnabled());
        // don5 is off because its donation address is empty.
        QVERIFY(!child<QPushButton>(&page, QStringLiteral("don5"))->isEnabled());
        // The tab control opens on tsPayeer.
        QCOMPARE(child<QTabWidget>(&page, QStringLiteral("PageControl2"))->currentWidget(),
                 child<QWidget>(&page, QStringLiteral("tsPayeer")));
    }

    void walletCopyAndPayeer()
    {
        Shell::Recorder shell;
        MakerSettings maker;
        maker.litecoin = QStringLiteral("ltc-test");
        // Slot 1 is the second amount key, Donate5, which the don5 button opens.
        maker.payeerDonation[1] = QStringLiteral("https://payeer.example/5");
        SupportPage page(nullptr, maker);
        // The copy button puts the wallet address on the clipboard.
        child<QPushButton>(&page, QStringLiteral("subLTC"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ltc-test"));
        child<QPushButton>(&page, QStringLiteral("don5"))->click();
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, QStringLiteral("https://payeer.example/5"));
        // The donation button opens with show mode 1, unlike the amount buttons.
        QCOMPARE(shell.opened().first().showMode, 1);
    }

    void hoverAndInfo()
    {
        Dialogs::Responder dialogs;
        SupportPage page(nullptr, MakerSettings{});
        // Enter and Leave are sent straight to the label, so no real pointer is needed.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(child<QLabel>(&page, QStringLiteral("Label40")), &enter);
        QCOMPARE(child<QLabel>(&page, QStringLiteral("Label40"))->text(),
                 QStringLiteral("4. Make a Donation & \"Save us from Collapse\""));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(child<QLabel>(&page, QStringLiteral("Label40")), &leave);
        QCOMPARE(child<QLabel>(&page, QStringLiteral("Label40"))->text(),
                 QStringLiteral("4. Make a Donation"));
        // The info button shows one information box, which the responder records.
        child<QToolButton>(&page, QStringLiteral("btnDInfo"))->click();
        QCOMPARE(dialogs.informations().size(), 1);
        QVERIFY(dialogs.informations().first().startsWith(
            QStringLiteral("Your Donation will be used to :\n\n1. ")));
        QVERIFY(
            dialogs.informations().first().contains(QStringLiteral("Buy our own Domain & Web Hosting\n")));
    }
};

// The pages are widgets, so a full application object is needed.
QTEST_MAIN(TestSupportPages)
#include "tst_SupportPages.moc"
