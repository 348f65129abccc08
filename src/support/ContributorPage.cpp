/*
 * Shows the contributor list in a grid. The memo's lines are encoded as UTF-16 LE, copied to a
 * temporary file, and parsed from the same bytes into TextGridModel rows, once. Selecting a row
 * fills the name label, the contribution memo and the HelpKeyword of the four address buttons.
 * Each button opens its keyword through SupportUi::openKeyword and is disabled while that keyword
 * is "-" or empty. The Contribution column stays hidden and is shown only in the memo.
 */
#include "support/ContributorPage.h"

#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "platform/MemoLines.h"
#include "platform/TempFolder.h"
#include "support/GridText.h"
#include "support/SupportUi.h"
#include "support/TextGridModel.h"
#include "ui_ContributorPage.h"

#include <QHeaderView>

ContributorPage::ContributorPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ContributorPage>()),
      m_model(new TextGridModel({QStringLiteral("Name"), QStringLiteral("Website"),
                                 QStringLiteral("Facebook"), QStringLiteral("Twitter"),
                                 QStringLiteral("Google Plus"), QStringLiteral("Contribution")},
                                this))
{
    m_ui->setupUi(this);
    m_ui->nxContributor->setModel(m_model);
    m_ui->nxContributor->setColumnWidth(0, 150);
    // Columns 1 to 4 are the four address columns, in the order Website, Facebook, Twitter, Google
    // Plus.
    for (int i = 1; i < 5; ++i)
        m_ui->nxContributor->setColumnWidth(i, 135);
    // Column 5, Contribution, is shown in mContribution instead.
    m_ui->nxContributor->setColumnHidden(5, true);
    m_ui->nxContributor->verticalHeader()->hide();
    m_ui->pnlContributor->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    SupportUi::setTextColor(m_ui->lblCName, 0xFF0000);
    // A name from the list is shown as written, never as markup.
    m_ui->lblCName->setTextFormat(Qt::PlainText);
    setMemoLines(m_ui->mContributor, SupportUi::contributorList());

    // Selection changes and current-row changes both refill the details, so mouse and keyboard
    // moves are covered.
    connect(m_ui->nxContributor->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded(this, &ContributorPage::nxContributorSelectCell2));
    connect(m_ui->nxContributor->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded(this, &ContributorPage::nxContributorSelectCell2));
    for (QToolButton* button : {m_ui->cHome, m_ui->cFB, m_ui->cTwitter, m_ui->cGPlus})
        connect(button, &QToolButton::clicked, this, guarded([this, button] { VisitURL22(button); }));
    connect(m_ui->btnHTSU, &QPushButton::clicked, this, guarded(this, &ContributorPage::btnHTSUClick));
}

ContributorPage::~ContributorPage() = default;

void ContributorPage::fillOnce()
{
    // A model with rows counts as filled; a list that parses to no rows is written and parsed
    // again on each call.
    if (m_model->rowCount() > 0)
        return;
    const QByteArray bytes = GridText::encodeUtf16Le(memoLines(m_ui->mContributor));
    // As with more.txt: written into the program's own temporary folder, never through a link, and a
    // refused file reports nothing.
    try {
        TempFolder::writeFile(QStringLiteral("Contributor.txt"), bytes);
    } catch (const AppError&) {
    }
    // The grid is filled from the bytes in memory, so a write that failed does not leave it empty.
    m_model->setRows(GridText::parse(bytes));
}

void ContributorPage::nxContributorSelectCell2()
{
    m_ui->lblCName->clear();
    m_ui->mContribution->clear();
    QToolButton* const buttons[4] = {m_ui->cHome, m_ui->cFB, m_ui->cTwitter, m_ui->cGPlus};
    // Every button is reset to "-" first, so after a cleared selection all four end up disabled.
    for (QToolButton* button : buttons)
        button->setProperty("HelpKeyword", QStringLiteral("-"));
    const QItemSelectionModel* selection = m_ui->nxContributor->selectionModel();
    int row = -1;
    // The current row is used when it is selected, else the first selected row. With neither, the
    // fields stay empty.
    if (selection->currentIndex().isValid() && selection->isRowSelected(selection->currentIndex().row(), {}))
        row = selection->currentIndex().row();
    else if (!selection->selectedRows().isEmpty())
        row = selection->selectedRows().first().row();
    if (row >= 0) {
        m_ui->lblCName->setText(m_model->cell(row, 0));
        for (int i = 0; i < 4; ++i)
            buttons[i]->setProperty("HelpKeyword", m_model->cell(row, i + 1));
        m_ui->mContribution->setPlainText(m_model->cell(row, 5));
    }
    // "-" means none; an empty cell opens nothing either.
    for (QToolButton* button : buttons) {
        const QString address = SupportUi::helpKeyword(button);
        button->setEnabled(address != QLatin1String("-") && !address.isEmpty());
    }
}

void ContributorPage::VisitURL22(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 1);
}

void ContributorPage::btnHTSUClick()
{
    SupportUi::showSheet(this, QStringLiteral("SupSht"));
}
