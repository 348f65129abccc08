/*
 * Searches the link files of every library category and acts on a chosen result. Button2Click
 * builds a SearchRequest from the query box, the word-parsing box and the library, and LinkSearch
 * runs it on a thread that fills the shared SearchResultModel. searchEnded shows the row count.
 * Button3Click opens a result's address, and FTargetClick shows the library page and selects the
 * result's line there. Key and double-click handling go through eventFilter.
 */
#include "tools/LinkSearcherPage.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "store/LinkLaunch.h"
#include "store/LinkLibrary.h"
#include "tools/LinkSearch.h"
#include "tools/SearchResultModel.h"
#include "ui_LinkSearcherPage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

LinkSearcherPage::LinkSearcherPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkSearcherPage>()), m_context(context),
      m_search(new LinkSearch(this))
{
    m_ui->setupUi(this);
    QTableView* grid = m_ui->nxRes;
    grid->setModel(m_search->model());
    QHeaderView* header = grid->horizontalHeader();
    header->setStretchLastSection(true);
    // The first three columns get fixed pixel widths, and the last one stretches to fill the rest
    // of the grid.
    header->resizeSection(0, 190);
    header->resizeSection(1, 190);
    header->resizeSection(2, 330);
    // Rows keep one height: the font's line height plus 4 pixels.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    // Enter and Esc in the query box are handled in eventFilter through LTSKeyPress.
    m_ui->LTS->installEventFilter(this);
    connect(m_ui->btnLS, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::Button2Click));
    connect(m_ui->FTarget, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::FTargetClick));
    connect(m_ui->Button3, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::Button3Click));
    // A double-click anywhere in the grid, the blank part below the rows too, opens the selected result.
    grid->viewport()->installEventFilter(this);
    connect(m_search, &LinkSearch::ended, this, guarded(this, &LinkSearcherPage::searchEnded));
}

LinkSearcherPage::~LinkSearcherPage() = default;

SearchResultModel* LinkSearcherPage::results() const
{
    return m_search->model();
}

int LinkSearcherPage::selectedRow() const
{
    const QItemSelectionModel* selection = m_ui->nxRes->selectionModel();
    const QModelIndex current = m_ui->nxRes->currentIndex();
    // The current row counts only while it is also selected; otherwise the first selected row is
    // used, or -1 when no row is selected.
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool LinkSearcherPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->nxRes->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        runGuarded([this] { Button3Click(); });
        // The double-click is consumed, so the grid's own double-click handling does not run.
        return true;
    }
    if (watched == m_ui->LTS && event->type() == QEvent::KeyPress) {
        bool taken = false;
        runGuarded([&] { taken = LTSKeyPress(*static_cast<QKeyEvent*>(event)); });
        // Only Enter and Esc are consumed; every other key reaches the query box as usual.
        return taken;
    }
    return QWidget::eventFilter(watched, event);
}

bool LinkSearcherPage::LTSKeyPress(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button2Click();
        return true;
    case Qt::Key_Escape:
        m_ui->LTS->clear();
        return true;
    default:
        return false;
    }
}

void LinkSearcherPage::Button2Click()
{
    SearchRequest request;
    request.query = m_ui->LTS->text();
    request.wordParsing = m_ui->chkWP->isChecked();
    // Without a library, the request keeps its empty category list and data path.
    if (const LinkLibrary* library = m_context.library) {
        request.categories = library->categories();
        request.dataPath = library->store().dataPath();
    }
    // The count is reset now and set again only when a search ends completed.
    m_ui->RN->setText(QStringLiteral("[ 0 ]"));
    m_search->start(request);
}

void LinkSearcherPage::searchEnded(bool completed)
{
    // A search that stopped on an unreadable file keeps its rows but leaves the count at zero.
    if (completed)
        m_ui->RN->setText(QStringLiteral("[ %1 ]").arg(results()->rowCount()));
}

void LinkSearcherPage::Button3Click()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // An empty address, or a row whose link gives none, opens nothing.
    const QString address = LaunchAddress(results()->linkUrl(row));
    if (!address.isEmpty())
        Shell::open(address, 5);
}

void LinkSearcherPage::FTargetClick()
{
    const int row = selectedRow();
    MainWindowHost* host = m_context.host;
    // The result's category must still exist in the library; otherwise the page changes nothing.
    if (row < 0 || !host || !m_context.library || m_context.library->indexOf(results()->category(row)) < 0)
        return;

    // The library page group is shown first so that the category and line are selected on the
    // visible page.
    host->showPageGroup(PageGroup::Library);
    host->showCategory(results()->category(row));
    // The row's line as it stands in its file: a line without "=" has an empty name, and rebuilding it
    // as name + "=" + URL would never find it.
    if (host->selectShownLine(results()->line(row)))
        return;
    // Two lines: Qt breaks a message at a line feed.
    Dialogs::error(QStringLiteral("Target not Found.\nLink has been moved/removed !"));
}
