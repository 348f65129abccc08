/*
 * The trash recovery dialog lists the trash categories from TrashRecovery in recCat and shows the
 * selected category's trash lines in a LinkGridModel grid. recCatClick rereads the grid from the
 * trash file, and CheckSel then enables each button to match what is selected. m_categories
 * follows recCat row for row, so each removal takes the entry out of both at the same index. Every
 * recovery writes the link file before the trash row or trash file goes, so when that write
 * throws, the trash stays as it was. When the dialog finishes, the main window rebuilds its
 * category list.
 */
#include "store/Quorrex_Rec.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/LinkOrder.h"
#include "platform/Modal.h"
#include "platform/SWSystem.h"
#include "platform/TextEditor.h"
#include "store/LinkEdits.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/PageContext.h"
#include "store/TrashRecovery.h"
#include "ui_Quorrex_Rec.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

// The cmbRT entry that sends a recovered link back to its own category; any other text sends it to
// kRecoveredCategory.
const QString kOriginalCategory = QStringLiteral("Original Category");

// The text of TotCat and TotLink: a count of 3 gives "[ 3 ]".
QString counter(qsizetype count)
{
    return QStringLiteral("[ %1 ]").arg(count);
}

} // namespace

TfrmRec::TfrmRec(const LinkStore& store, MainWindowHost* mainWindow, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmRec>()), m_mainWindow(mainWindow), m_store(store),
      m_links(new LinkGridModel(this))
{
    m_ui->setupUi(this);
    setFixedSize(769, 418);
    m_ui->recLink->setModel(m_links);
    m_ui->recLink->horizontalHeader()->resizeSection(0, 185);
    m_ui->recLink->horizontalHeader()->resizeSection(1, 338);
    m_ui->recLink->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    connect(m_ui->recCat, &QListWidget::currentRowChanged, this, guarded(this, &TfrmRec::recCatClick));
    // A click on the entry already selected shows it again (a changed selection does so by itself).
    m_ui->recCat->viewport()->installEventFilter(this);
    // The clicked signal comes after the press, when eventFilter has already stored the row that
    // was current. Equal rows mean the click landed on the entry already selected. A click that
    // changed the row was already handled through currentRowChanged, so the comparison keeps it
    // from loading twice.
    connect(m_ui->recCat, &QListWidget::clicked, this, guarded([this](const QModelIndex& index) {
                if (index.row() == m_rowBeforePress)
                    recCatClick();
            }));
    // Clicks and keyboard moves both reach recLinkClick, so the buttons follow the current row
    // either way.
    connect(m_ui->recLink, &QTableView::clicked, this, guarded(this, &TfrmRec::recLinkClick));
    connect(m_ui->recLink->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded(this, &TfrmRec::recLinkClick));
    connect(m_ui->btnRemove, &QPushButton::clicked, this, guarded(this, &TfrmRec::btnRemoveClick));
    connect(m_ui->btnRemLink, &QPushButton::clicked, this, guarded(this, &TfrmRec::btnRemLinkClick));
    connect(m_ui->btnRecover, &QPushButton::clicked, this, guarded(this, &TfrmRec::btnRecoverClick));
    connect(m_ui->btnRec2, &QPushButton::clicked, this, guarded(this, &TfrmRec::btnRec2Click));
    connect(m_ui->btnENotepad, &QPushButton::clicked, this, guarded(this, &TfrmRec::btnENotepadClick));
    // finished is emitted however the dialog ends, so the main window's list is rebuilt after each
    // closing.
    connect(this, &QDialog::finished, this, guarded(this, &TfrmRec::FormClose));

    // An unreadable trash file is reported, and the window still opens on what could be listed.
    runGuarded([this] { FormCreate(); });
}

TfrmRec::~TfrmRec() = default;

// Only presses on the list's viewport are looked at, and the row is only recorded; every event
// still goes on to QDialog.
bool TfrmRec::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->recCat->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowBeforePress = m_ui->recCat->currentRow();
    return QDialog::eventFilter(watched, event);
}

void TfrmRec::FormCreate()
{
    GetTrash();
}

// The list is refilled with signals blocked, so clear and addItems start no reload for rows in
// between. Row 0 is then set, also blocked, and recCatClick runs once by hand. An empty trash
// leaves no row selected.
void TfrmRec::GetTrash()
{
    m_categories = TrashRecovery::trashCategories(m_store);
    {
        const QSignalBlocker blocker(m_ui->recCat);
        m_ui->recCat->clear();
        m_ui->recCat->addItems(m_categories);
        m_ui->recCat->setCurrentRow(-1);
    }
    m_ui->TotCat->setText(counter(m_categories.size()));
    if (!m_categories.isEmpty()) {
        const QSignalBlocker blocker(m_ui->recCat);
        m_ui->recCat->setCurrentRow(0);
        recCatClick();
    }
}

void TfrmRec::selectTrashCategory(const QString& category)
{
    const int i = static_cast<int>(LinkOrder::indexOfSame(m_categories, category));
    if (i >= 0) {
        {
            const QSignalBlocker blocker(m_ui->recCat);
            // Signals are blocked and recCatClick is called by hand because setting the row that
            // is already current emits nothing. The explicit call reloads the grid in that case
            // too.
            m_ui->recCat->setCurrentRow(i);
        }
        recCatClick();
    }
}

QString TfrmRec::selectedCategory() const
{
    const int index = m_ui->recCat->currentRow();
    // With no row (-1), or a row past m_categories, this gives an empty string.
    return index >= 0 && index < m_categories.size() ? m_categories.at(index) : QString();
}

int TfrmRec::currentLinkRow() const
{
    const QModelIndex current = m_ui->recLink->currentIndex();
    // Rows at or past lineCount are not link rows and give -1.
    return current.isValid() && current.row() < m_links->lineCount() ? current.row() : -1;
}

void TfrmRec::setCurrentLinkRow(int row)
{
    // Rows out of range, -1 included, leave the current index as it is.
    if (row >= 0 && row < m_links->lineCount())
        m_ui->recLink->setCurrentIndex(m_links->index(row, 0));
}

void TfrmRec::showLinkCount()
{
    m_ui->TotLink->setText(counter(m_links->lineCount()));
}

void TfrmRec::recCatClick()
{
    const bool selected = m_ui->recCat->currentRow() >= 0;
    if (selected) {
        // The grid is cleared before the read. If readTrash throws, the grid is left empty rather
        // than showing the previous category's lines. The scope guard turns updates back on in
        // that case as well.
        m_links->clear();
        m_ui->recLink->setUpdatesEnabled(false);
        const auto resume = qScopeGuard([this] { m_ui->recLink->setUpdatesEnabled(true); });
        m_links->setLines(TrashRecovery::readTrash(m_store, selectedCategory()));
        if (m_links->lineCount() > 0) {
            setCurrentLinkRow(0);
            m_ui->recLink->scrollToTop();
        }
    }
    // With no category selected, the grid is not touched, but the count shows 0.
    m_ui->TotLink->setText(selected ? counter(m_links->lineCount()) : counter(0));
    CheckSel();
}

void TfrmRec::recLinkClick()
{
    CheckSel();
}

void TfrmRec::CheckSel()
{
    // The five link controls are enabled together, and only while there are lines and a current
    // link row.
    const bool linkRow = m_links->lineCount() > 0 && currentLinkRow() >= 0;
    QWidget* const linkControls[] = {m_ui->btnENotepad, m_ui->btnRemLink, m_ui->btnRecover, m_ui->cmbRT,
                                     m_ui->btnRec2};
    for (QWidget* control : linkControls)
        control->setEnabled(linkRow);
    m_ui->btnRemove->setEnabled(m_ui->recCat->currentRow() >= 0);
}

void TfrmRec::btnRemoveClick()
{
    removeTrashCategory(true);
}

void TfrmRec::removeTrashCategory(bool ask)
{
    const int index = m_ui->recCat->currentRow();
    // Without a selected category, only the link count is reset.
    if (index < 0) {
        m_ui->TotLink->setText(counter(0));
        return;
    }
    const QString category = m_categories.at(index);
    if (ask && !Dialogs::confirm(LinkEdits::removeCategoryQuestion(category))) {
        showLinkCount();
        return;
    }
    // When the file cannot be deleted, this throws before the list or m_categories changes, so the
    // entry stays.
    TrashRecovery::removeTrashFile(m_store, category);
    m_categories.removeAt(index);
    {
        const QSignalBlocker blocker(m_ui->recCat);
        delete m_ui->recCat->takeItem(index);
        // Signals are blocked so no recCatClick reloads a category; the grid is cleared by hand
        // below.
        m_ui->recCat->setCurrentRow(-1);
        m_ui->recCat->clearSelection();
    }
    m_links->clear();
    m_ui->TotCat->setText(counter(m_categories.size()));
    m_ui->TotLink->setText(counter(0));
    CheckSel();
}

void TfrmRec::btnRemLinkClick()
{
    if (m_ui->recCat->currentRow() < 0 || m_links->lineCount() == 0)
        return;
    removeCurrentLink();
}

void TfrmRec::removeCurrentLink()
{
    const int row = currentLinkRow();
    if (row < 0)
        return;
    // The file first: when it cannot be rewritten, the grid still shows what the trash holds.
    QStringList rest = m_links->lines();
    rest.removeAt(row);
    m_store.writeTrash(selectedCategory(), rest);
    m_links->removeLine(row);
    // With 5 lines, removing row 4 leaves 4, and min(4, 3) makes row 3 current. Removing the only
    // line gives min(0, -1) = -1, which setCurrentLinkRow ignores, so CheckSel disables the link
    // buttons.
    setCurrentLinkRow(std::min(row, static_cast<int>(m_links->lineCount()) - 1));
    showLinkCount();
    CheckSel();
}

void TfrmRec::btnRecoverClick()
{
    const int row = currentLinkRow();
    if (m_ui->recCat->currentRow() < 0 || m_links->lineCount() == 0 || row < 0)
        return;
    const QString category = selectedCategory();
    const QString target =
        m_ui->cmbRT->currentText() == kOriginalCategory ? category : TrashRecovery::kRecoveredCategory;
    const QString line = m_links->line(row);
    // The line is rebuilt from its name and URL. If recoverLine throws, removeCurrentLink is never
    // reached and the line stays in the trash.
    TrashRecovery::recoverLine(m_store, target, LinkLine::make(LinkLine::name(line), LinkLine::url(line)));
    removeCurrentLink();
}

void TfrmRec::btnRec2Click()
{
    if (m_ui->recCat->currentRow() < 0)
        return;
    // If this throws, the guard below is never made, so neither the reshow nor the removal
    // happens. removeTrashCategory(false) then deletes without asking.
    TrashRecovery::recoverCategory(m_store, selectedCategory());
    // The link file has changed even when the trash file cannot be deleted afterwards.
    const auto reshow = qScopeGuard([this] {
        if (m_mainWindow)
            m_mainWindow->reshowCategory();
    });
    removeTrashCategory(false);
}

void TfrmRec::btnENotepadClick()
{
    if (m_ui->recCat->currentRow() >= 0) {
        const QString path = TrashRecovery::trashFile(m_store, selectedCategory());
        // After the editor call, recCatClick rereads the grid from the file. With no category
        // selected, it only resets the count and the buttons.
        TextEditor::edit(path);
    }
    recCatClick();
}

void TfrmRec::FormClose()
{
    if (m_mainWindow)
        m_mainWindow->refreshCategories();
}

void LinkLibraryPage::btnRecClick()
{
    // The first main window is the one reloaded, even when a further window opened the recovery.
    MainWindowHost* reload = MainWindowHost::first() ? MainWindowHost::first() : m_context.host;
    TfrmRec frmRec(store(), reload, window());
    // The library page's category is chosen only when it has one. Otherwise the first trash entry
    // that GetTrash selected stays selected.
    if (categoryIndex() >= 0)
        frmRec.selectTrashCategory(currentCategory());
    Modal::show(frmRec);
}
