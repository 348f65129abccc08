#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/MemoLines.h"
#include "platform/PageControl.h"
#include "platform/Shell.h"
#include "support/ContributorPage.h"
#include "support/MoreSoftwarePage.h"
#include "support/SupportPage.h"
#include "support/TextGridModel.h"
#include "ui_ContributorPage.h"
#include "ui_MoreSoftwarePage.h"
#include "ui_SupportPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

namespace {

// The three pages in sheets of a page control, as the main window holds them.
struct Sheets
{
    Sheets()
    {
        support = new SupportPage(nullptr, MakerSettings{});
        contributors = new ContributorPage;
        add(QStringLiteral("SupSht"), support);
        add(QStringLiteral("shtContrib"), contributors);
    }
    void add(const QString& name, QWidget* content)
    {
        auto* sheet = new QWidget;
        sheet->setObjectName(name);
        (new QVBoxLayout(sheet))->addWidget(content);
        pages.addPage(sheet, name);
    }
    QString active() const { return pages.activePage() ? pages.activePage()->objectName() : QString(); }

    PageControl pages;
    SupportPage* support = nullptr;
    ContributorPage* contributors = nullptr;
};

} // namespace

class TestSupportPages : public QObject
{
    Q_OBJECT

    TestFolder* m_temp = nullptr;

private slots:
    void init()
    {
        m_temp = new TestFolder;
        qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
    }
    void cleanup() { delete m_temp; }

    void moreSoftwareFill()
    {
        MoreSoftwarePage page;
        setMemoLines(page.ui()->lstMore, {"Zeta\t2016.04\tz", "Quorrel\t2016.08\tq", "Alpha\t2015.12\ta"});
        page.FillMore(QStringLiteral("Quorrel"));
        page.FillMore(QStringLiteral("Quorrel"));
        QCOMPARE(page.model()->rowCount(), 2);
        QCOMPARE(page.model()->cell(0, 0), QStringLiteral("Alpha"));
        QCOMPARE(page.model()->cell(1, 0), QStringLiteral("Zeta"));
        QCOMPARE(m_temp->readLines(QStringLiteral("more.txt")).size(), 3);
        for (int hidden : {4, 5, 6})
            QVERIFY(page.ui()->nxMore->isColumnHidden(hidden));
        QCOMPARE(page.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Version"));
    }

    void shippedListShowsNoOwnRow()
    {
        MoreSoftwarePage page;
        page.FillMore(QStringLiteral("Quorrel"));
        for (int row = 0; row < page.model()->rowCount(); ++row)
            QVERIFY(page.model()->cell(row, 0) != QLatin1String("Quorrel"));
    }

    void detailsAndDownload()
    {
        Shell::Recorder shell;
        MoreSoftwarePage page;
        setMemoLines(page.ui()->lstMore, {"A&B\t1\tSave & go\t3\thttps://dl/a\t0\thttps://share/a",
                                          "C\t2\tplain\t1\thttps://dl/c\t9\t"});
        page.FillMore(QStringLiteral("Quorrel"));
        auto* chkShare = page.ui()->chkShare;
        QVERIFY(!page.ui()->msDownload->isVisibleTo(&page));

        page.ui()->nxMore->selectRow(0);
        QCOMPARE(page.ui()->lblPName->text(), QStringLiteral("A&B 1"));
        QCOMPARE(page.ui()->lblPDetails->text(), QStringLiteral("Save & go"));
        QVERIFY(page.ui()->msDownload->isVisibleTo(&page));
        QVERIFY(chkShare->isVisibleTo(&page));
        QVERIFY(!page.ui()->imgPIcon->pixmap().isNull());
        page.ui()->msDownload->click();
        chkShare->click();
        QCOMPARE(chkShare->text(), QStringLiteral("Share :("));
        page.ui()->msDownload->click();
        chkShare->click();
        QCOMPARE(chkShare->text(), QStringLiteral("Share :)"));

        // An empty share cell hides the box; the download address opens though it stays ticked.
        page.ui()->nxMore->selectRow(1);
        QVERIFY(!chkShare->isVisibleTo(&page));
        QVERIFY(chkShare->isChecked());
        QVERIFY(page.ui()->imgPIcon->pixmap().isNull());
        page.ui()->msDownload->click();
        QCOMPARE(shell.addresses(), (QStringList{"https://share/a", "https://dl/a", "https://dl/c"}));
        QCOMPARE(shell.opened().first().showMode, 5);

        page.ui()->nxMore->clearSelection();
        QVERIFY(!page.ui()->msDownload->isVisibleTo(&page));
    }

    void contributorPage()
    {
        Shell::Recorder shell;
        Sheets sheets;
        setMemoLines(sheets.contributors->ui()->mContributor,
                     {"Nobody\t-\t-\t-\t-\tnothing",
                      QStringLiteral("Ann\thttps://ann\thttps://fb/ann\t-\t-\tPaid \u20AC5|Thanks")});
        sheets.support->ui()->sBitBtn8->click();
        QCOMPARE(sheets.active(), QStringLiteral("shtContrib"));
        QCOMPARE(sheets.contributors->model()->rowCount(), 2);
        QVERIFY(m_temp->read(QStringLiteral("Contributor.txt")).startsWith(QByteArray("\xFF\xFE", 2)));

        auto* ui = sheets.contributors->ui();
        QToolButton* const buttons[4] = {ui->cHome, ui->cFB, ui->cTwitter, ui->cGPlus};
        ui->nxContributor->selectRow(0);
        QCOMPARE(ui->lblCName->text(), QStringLiteral("Nobody"));
        for (QToolButton* button : buttons)
            QVERIFY(!button->isEnabled());
        ui->nxContributor->selectRow(1);
        QCOMPARE(ui->mContribution->toPlainText(), QStringLiteral("Paid \u20AC5\nThanks"));
        QVERIFY(ui->cHome->isEnabled());
        QVERIFY(ui->cFB->isEnabled());
        QVERIFY(!ui->cTwitter->isEnabled());
        QVERIFY(!ui->cGPlus->isEnabled());
        ui->cFB->click();
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, QStringLiteral("https://fb/ann"));
        QCOMPARE(shell.opened().first().showMode, 1);

        // Filled once: a second visit keeps the grid as it is.
        setMemoLines(ui->mContributor, {"Other\t-\t-\t-\t-\tx"});
        ui->btnHTSU->click();
        QCOMPARE(sheets.active(), QStringLiteral("SupSht"));
        sheets.support->ui()->sBitBtn8->click();
        QCOMPARE(sheets.contributors->model()->rowCount(), 2);
    }

    void amounts_data()
    {
        QTest::addColumn<int>("edited");
        QTest::addColumn<int>("used");
        QTest::newRow("zero becomes five") << 0 << 5;
        QTest::newRow("kept") << 12 << 12;
    }
    void amounts()
    {
        QFETCH(int, edited);
        QFETCH(int, used);
        Shell::Recorder shell;
        MakerSettings maker;
        maker.coinPaymentsEndpoint = QStringLiteral("https://cp.example");
        maker.coinPaymentsMerchant = QStringLiteral("m&1");
        maker.skrillEndpoint = QStringLiteral("https://sk.example");
        maker.skrillAccount = QStringLiteral("a@b.example");
        SupportPage page(nullptr, maker);
        page.ui()->amCP->setValue(edited);
        page.ui()->amSkrill->setValue(edited);
        page.ui()->imgCP->click();
        page.ui()->btnSkrill->click();
        QCOMPARE(page.ui()->amCP->value(), used);
        QCOMPARE(page.ui()->amSkrill->value(), used);
        QCOMPARE(shell.addresses().size(), 2);
        const QString cp = shell.addresses().at(0);
        QVERIFY(cp.startsWith(
            QStringLiteral("https://cp.example/index.php?cmd=_donate&reset=1&merchant=m%261&")));
        QVERIFY(cp.contains(QStringLiteral("&amountf=%1&allow_amount=1").arg(used)));
        const QString skrill = shell.addresses().at(1);
        QVERIFY(skrill.startsWith(
            QStringLiteral("https://sk.example/app/payment.pl?pay_to_email=a@b.example&status_url=")));
        QVERIFY(skrill.contains(QStringLiteral("&amount=%1&currency=USD").arg(used)));
        QCOMPARE(shell.opened().at(1).showMode, 5);
    }

    void unsetValuesAreSwitchedOff()
    {
        SupportPage page(nullptr, MakerSettings{});
        QVERIFY(!page.ui()->subBTC->isEnabled());
        QCOMPARE(page.ui()->subBTC->toolTip(), QStringLiteral("The Bitcoin wallet address is not set"));
        QVERIFY(page.ui()->suBTC->text().isEmpty());
        QVERIFY(!page.ui()->imgCP->isEnabled());
        QVERIFY(!page.ui()->btnSkrill->isEnabled());
        QVERIFY(!page.ui()->Image6->isEnabled());
        QVERIFY(!page.ui()->don5->isEnabled());
        QCOMPARE(page.ui()->PageControl2->currentWidget(), page.ui()->tsPayeer);
    }

    void walletCopyAndPayeer()
    {
        Shell::Recorder shell;
        MakerSettings maker;
        maker.litecoin = QStringLiteral("ltc-test");
        maker.payeerDonation[1] = QStringLiteral("https://payeer.example/5");
        SupportPage page(nullptr, maker);
        page.ui()->subLTC->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ltc-test"));
        page.ui()->don5->click();
        QCOMPARE(shell.opened().size(), 1);
        QCOMPARE(shell.opened().first().address, QStringLiteral("https://payeer.example/5"));
        QCOMPARE(shell.opened().first().showMode, 1);
    }

    void hoverAndInfo()
    {
        Dialogs::Responder dialogs;
        SupportPage page(nullptr, MakerSettings{});
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(page.ui()->Label40, &enter);
        QCOMPARE(page.ui()->Label40->text(),
                 QStringLiteral("4. Make a Donation & \"Save us from Collapse\""));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(page.ui()->Label40, &leave);
        QCOMPARE(page.ui()->Label40->text(), QStringLiteral("4. Make a Donation"));
        page.ui()->btnDInfo->click();
        QCOMPARE(dialogs.informations().size(), 1);
        QVERIFY(dialogs.informations().first().startsWith(
            QStringLiteral("Your Donation will be used to :\n\n1. ")));
        QVERIFY(
            dialogs.informations().first().contains(QStringLiteral("Buy our own Domain & Web Hosting\n")));
    }
};

QTEST_MAIN(TestSupportPages)
#include "tst_SupportPages.moc"
