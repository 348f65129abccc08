#include "tools/LinkSearcherPage.h"

#include "app/Quorrex_main.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/PageControl.h"
#include "platform/Shell.h"
#include "store/LinkGridModel.h"
#include "store/LinkLaunch.h"
#include "store/LinkLibraryPage.h"
#include "tools/LinkSearch.h"
#include "tools/SearchResultModel.h"
#include "ui_LinkSearcherPage.h"
#include "ui_Quorrex_main.h"

#include <QHeaderView>
#include <QKeyEvent>

LinkSearcherPage::LinkSearcherPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkSearcherPage>()), m_search(new LinkSearch(this))
{
    m_ui->setupUi(this);
    QTableView* grid = m_ui->nxRes;
    grid->setModel(m_search->model());
    QHeaderView* header = grid->horizontalHeader();
    header->setStretchLastSection(true);
    header->resizeSection(0, 190);
    header->resizeSection(1, 190);
    header->resizeSection(2, 330);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    m_ui->LTS->installEventFilter(this);
    connect(m_ui->btnLS, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::Button2Click));
    connect(m_ui->FTarget, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::FTargetClick));
    connect(m_ui->Button3, &QPushButton::clicked, this, guarded(this, &LinkSearcherPage::Button3Click));
    connect(grid, &QTableView::doubleClicked, this, guarded(this, &LinkSearcherPage::Button3Click));
    connect(m_search, &LinkSearch::ended, this, guarded(this, &LinkSearcherPage::searchEnded));
}

LinkSearcherPage::~LinkSearcherPage() = default;

SearchResultModel* LinkSearcherPage::results() const
{
    return m_search->model();
}

TQrel* LinkSearcherPage::mainWindow() const
{
    if (auto* own = qobject_cast<TQrel*>(window()))
        return own;
    return Qrel;
}

int LinkSearcherPage::selectedRow() const
{
    const QItemSelectionModel* selection = m_ui->nxRes->selectionModel();
    const QModelIndex current = m_ui->nxRes->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool LinkSearcherPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->LTS && event->type() == QEvent::KeyPress) {
        bool taken = false;
        runGuarded([&] { taken = LTSKeyPress(*static_cast<QKeyEvent*>(event)); });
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
    if (const TQrel* owner = mainWindow()) {
        request.categories = owner->library()->categories();
        request.dataPath = owner->DataPath;
    }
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
    const QString address = LaunchAddress(results()->linkUrl(row));
    if (!address.isEmpty())
        Shell::open(address, 5);
}

void LinkSearcherPage::FTargetClick()
{
    const int row = selectedRow();
    TQrel* owner = mainWindow();
    if (row < 0 || !owner)
        return;
    LinkLibraryPage* library = owner->library();
    const int category = library->findCategory(results()->category(row));
    if (category < 0)
        return;

    owner->spdKVClick(m_ui->FTarget);
    owner->ui()->spdKV->setChecked(true);
    owner->pages()->setActivePage(owner->sheet(QStringLiteral("KVSht")));
    library->selectCategory(category);
    library->lstCatClick();

    // The row's line as it stands in its file: a line without "=" has an empty name, and rebuilding it
    // as name + "=" + URL would never find it.
    const QString target = results()->line(row);
    const QStringList& lines = library->links()->lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).compare(target, Qt::CaseInsensitive) == 0) {
            const int found = static_cast<int>(i);
            if (library->currentRow() == found)
                library->lstLinkClick();
            else
                library->setCurrentRow(found);
            return;
        }
    }
    // Two lines; Qt breaks a message at a line feed where the old box broke at a carriage return.
    Dialogs::error(QStringLiteral("Target not Found.\nLink has been moved/removed !"));
}
