#include "support/MoreSoftwarePage.h"

#include "platform/AppError.h"
#include "platform/ColumnWidths.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/MemoLines.h"
#include "platform/Shell.h"
#include "platform/TempFolder.h"
#include "platform/TextFile.h"
#include "support/MoreSoftware.h"
#include "support/SupportUi.h"
#include "support/TextGridModel.h"
#include "ui_MoreSoftwarePage.h"

#include <QHeaderView>

MoreSoftwarePage::MoreSoftwarePage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MoreSoftwarePage>()),
      m_model(new TextGridModel({QStringLiteral("Program Name"), QStringLiteral("Version"),
                                 QStringLiteral("Description"), QStringLiteral("Rating"),
                                 QStringLiteral("Download Link"), QStringLiteral("ID"),
                                 QStringLiteral("Share Link")},
                                this))
{
    m_ui->setupUi(this);
    // Names and descriptions come from a data file: shown as written, never as markup.
    m_ui->lblPName->setTextFormat(Qt::PlainText);
    m_ui->lblPDetails->setTextFormat(Qt::PlainText);
    using Kind = TextGridModel::SortKind;
    m_model->setSortKinds({Kind::TextNoCase, Kind::Text, Kind::None, Kind::Number});
    m_ui->nxMore->setModel(m_model);
    // The user may sort by a header until the next refill, which sorts by version again.
    m_ui->nxMore->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    m_ui->nxMore->setSortingEnabled(true);
    setColumnWidths(m_ui->nxMore->horizontalHeader(), {170, 70, 370, 100});
    for (int i = 4; i < 7; ++i)
        m_ui->nxMore->setColumnHidden(i, true);
    m_ui->nxMore->verticalHeader()->hide();
    // The details panel keeps its room while it shows nothing, so the grid does not jump.
    m_ui->grpDetails->setMinimumHeight(96);
    setMemoLines(m_ui->lstMore, SupportUi::moreSoftwareList());
    imgMore.append(Icons::logo());

    connect(m_ui->nxMore->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            guarded(this, &MoreSoftwarePage::nxMoreSelectCell));
    connect(m_ui->nxMore->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded(this, &MoreSoftwarePage::nxMoreSelectCell));
    connect(m_ui->msDownload, &QPushButton::clicked, this, guarded(this, &MoreSoftwarePage::msDownloadClick));
    connect(m_ui->chkShare, &QCheckBox::clicked, this, guarded(this, &MoreSoftwarePage::chkShareClick));
}

MoreSoftwarePage::~MoreSoftwarePage() = default;

void MoreSoftwarePage::FillMore(const QString& programName)
{
    const QByteArray bytes = TextFile::encodeLines(memoLines(m_ui->lstMore));
    // The working file goes into the program's own temporary folder, which no other user can enter, and
    // replaces whatever stands under its name there. The page reports nothing: a refused working file
    // must not raise an error box at every activation, so the grid is filled from the same bytes.
    try {
        TempFolder::writeFile(QStringLiteral("more.txt"), bytes);
    } catch (const AppError&) {
    }
    m_model->setRows(MoreSoftware::rowsFor(bytes, programName));
    m_ui->nxMore->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
}

int MoreSoftwarePage::selectedRow() const
{
    const QItemSelectionModel* selection = m_ui->nxMore->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void MoreSoftwarePage::nxMoreSelectCell()
{
    m_ui->imgPIcon->clear();
    const int row = selectedRow();
    const bool any = row >= 0;
    for (QWidget* w : {static_cast<QWidget*>(m_ui->imgPIcon), static_cast<QWidget*>(m_ui->lblPName),
                       static_cast<QWidget*>(m_ui->lblPDetails), static_cast<QWidget*>(m_ui->msDownload)})
        w->setVisible(any);
    if (!any)
        return;
    // Labels here show "&" as it stands.
    m_ui->lblPName->setText(m_model->cell(row, 0) + QLatin1Char(' ') + m_model->cell(row, 1));
    m_ui->lblPDetails->setText(m_model->cell(row, 2));
    m_ui->msDownload->setProperty("HelpKeyword", m_model->cell(row, 4));
    const int icon = m_model->cell(row, 5).toInt() & 0xFF;
    if (icon < imgMore.size())
        Icons::showPicture(m_ui->imgPIcon, imgMore.at(icon), m_ui->imgPIcon->maximumSize());
    m_ui->chkShare->setVisible(!m_model->cell(row, 6).isEmpty());
}

void MoreSoftwarePage::msDownloadClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const bool share = m_ui->chkShare->isVisibleTo(this) && m_ui->chkShare->isChecked();
    const QString address = MoreSoftware::downloadAddress(m_model->rows().at(row), share);
    if (!address.isEmpty())
        Shell::open(address, 5);
}

void MoreSoftwarePage::chkShareClick()
{
    m_ui->chkShare->setText(m_ui->chkShare->isChecked() ? QStringLiteral("Share :)")
                                                        : QStringLiteral("Share :("));
}
