/*
 * Shows a category list and a grid of the selected category's link lines, with boxes for the
 * category name, the link name and its URL. setUp builds the widgets, icons and popup menu and
 * connects nearly every signal through guarded, so a failing handler is caught at the connection.
 * Choosing a category opens its file in LinkGridModel, perhaps in the background, and
 * showOpenedLines finishes the job once lines arrive. m_currentRow is the page's own current link
 * row, kept in step with the view by setCurrentRow, userChangedRow and takeOutRow. Edits change
 * the model's lines, re-sort them and write the category's file, and CheckSel then enables the
 * buttons to match.
 */
#include "store/LinkLibraryPage.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/IniFile.h"
#include "platform/LinkOrder.h"
#include "platform/Shell.h"
#include "platform/WhilePainting.h"
#include "store/CategoryListModel.h"
#include "store/LinkEdits.h"
#include "store/LinkGridModel.h"
#include "store/LinkLaunch.h"
#include "store/Settings.h"
#include "ui_LinkLibraryPage.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

// Passed as the second argument to Shell::open when lstLinkDblClick opens an address.
constexpr int kShowWindow = 5;
// The characters typedChar returns for Enter and Escape; every key handler compares against these.
const QChar kEnter(13);
const QChar kEscape(27);

// The character a key press types, as the key handlers know it: Enter 13, Escape 27, Ctrl+A to Ctrl+Z the
// control characters 1 to 26.
QChar typedChar(const QKeyEvent* event)
{
    // Return and the keypad's Enter both map to 13, so either one adds or launches.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return kEnter;
    if (key == Qt::Key_Escape)
        return kEscape;
    // Ctrl plus a letter becomes its control character, e.g. Ctrl+S gives Key_S - Key_A + 1 = 19,
    // the same value ctrl('S') computes.
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    // Keys that type no text, such as arrows, give a null QChar, which eventFilter lets through
    // without calling any handler.
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

// Expects an uppercase letter: ctrl('N') is 'N' - 'A' + 1 = 14, matching what typedChar returns
// for Ctrl+N.
QChar ctrl(char letter)
{
    return QChar(letter - 'A' + 1);
}

} // namespace

// The grid model is parented to the page, so the page's QObject tree deletes it; setUp does all
// the remaining wiring.
LinkLibraryPage::LinkLibraryPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkLibraryPage>()), m_context(context),
      m_links(new LinkGridModel(this))
{
    setUp();
}

void LinkLibraryPage::setUp()
{
    // Must come first, because every m_ui widget used below exists only after setupUi.
    m_ui->setupUi(this);
    m_ui->lstCat->setModel(library().model());
    // The count follows the list whoever changed it (a tool adding its result category too).
    connect(&library(), &LinkLibrary::categoriesChanged, this, &LinkLibraryPage::showCategoryCount);
    m_ui->lstLink->setModel(m_links);
    m_ui->lstCat->setUniformItemSizes(true);
    // The first column starts 200 pixels wide, and each row is the font height plus 4 pixels.
    m_ui->lstLink->horizontalHeader()->resizeSection(0, 200);
    m_ui->lstLink->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_ui->lstLink->setAlternatingRowColors(true);
    const std::pair<QAbstractButton*, Icon> pictures[] = {{m_ui->btnFav, Icon::Bookmark},
                                                          {m_ui->btnLaunch, Icon::Go},
                                                          {m_ui->btnCut, Icon::Cut},
                                                          {m_ui->btnCLink, Icon::Copy},
                                                          {m_ui->btnPaste, Icon::Paste},
                                                          {m_ui->btnRemove2, Icon::Delete},
                                                          {m_ui->btnCopy, Icon::Url},
                                                          {m_ui->btnc2, Icon::CopyTo},
                                                          {m_ui->btnm2, Icon::MoveTo},
                                                          {m_ui->btnFav2, Icon::Bookmark},
                                                          {m_ui->btnBnS, Icon::Share},
                                                          {m_ui->btnshorten, Icon::Shorten},
                                                          {m_ui->btnTranslate, Icon::Translate},
                                                          {m_ui->btnConvert, Icon::Pdf},
                                                          {m_ui->btnWTI, Icon::Image},
                                                          {m_ui->btnSearch, Icon::Search},
                                                          {m_ui->btnView, Icon::View},
                                                          {m_ui->btnQR, Icon::Qr},
                                                          {m_ui->btnSTL, Icon::Count},
                                                          {m_ui->btnCapture, Icon::Capture}};
    // The picture buttons are for the mouse; Tab goes from the boxes straight to the grid.
    for (const auto& [button, picture] : pictures) {
        Icons::apply(button, picture);
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The Copy To / Move To panel stays hidden until MoveTo1Click places and shows it.
    m_ui->Panel1->hide();
    createPopupMenu();
    connectHandlers();
    connect(m_ui->btnRec, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnRecClick));
}

// Nine buttons, all of which CheckSel also enables only while a link row is shown.
QList<QAbstractButton*> LinkLibraryPage::serviceButtons() const
{
    return {m_ui->btnConvert, m_ui->btnWTI,     m_ui->btnTranslate, m_ui->btnSearch, m_ui->btnView,
            m_ui->btnQR,      m_ui->btnshorten, m_ui->btnBnS,       m_ui->btnSTL};
}

LinkLibraryPage::~LinkLibraryPage() = default;

// RC is the grid's right-click menu: launch, then cut/copy/paste, then copy to/move to, then
// delete, split by named separators.
void LinkLibraryPage::createPopupMenu()
{
    RC = new QMenu(this);
    RC->setObjectName(QStringLiteral("RC"));
    const auto separator = [this](const char* name) {
        RC->addSeparator()->setObjectName(QLatin1String(name));
    };
    RC->addAction(m_ui->Launch1);
    separator("N3");
    RC->addActions({m_ui->Cut1, m_ui->Copy, m_ui->Paste});
    separator("N2");
    RC->addActions({m_ui->CopyTo1, m_ui->MoveTo1});
    separator("N1");
    RC->addAction(m_ui->Delete);
    // Enter on the numeric keypad launches too.
    m_ui->Launch1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The entries' shortcuts act while the grid has the focus, and not while the page is disabled.
    m_ui->lstLink->addActions(RC->actions());
}

void LinkLibraryPage::connectHandlers()
{
    // selectCategory blocks these signals, so only a user's change opens a category here; code
    // that selects one calls lstCatClick itself.
    connect(m_ui->lstCat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { lstCatClick(); }));
    // opened fires once the model has lines in place, and showOpenedLines then picks the row and
    // fills the boxes.
    connect(m_links, &LinkGridModel::opened, this, guarded(this, &LinkLibraryPage::showOpenedLines));
    // A big category's lines read in the background go to the grid when the window gets to them.
    connect(m_links, &LinkGridModel::loadReady, this, guarded([this] { m_links->waitForLoad(); }));
    connect(m_ui->lstLink, &QTableView::clicked, this,
            guarded([this](const QModelIndex& index) { userChangedRow(index.row()); }));
    // userChangedRow sets m_currentRow before it moves the view, so the signal that move raises
    // finds the rows equal and does not run the handler a second time.
    connect(m_ui->lstLink->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_currentRow)
                    userChangedRow(current.row());
            }));
    // pos is in viewport coordinates, so it is mapped to the screen before the menu pops up.
    connect(m_ui->lstLink, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& pos) { RC->popup(m_ui->lstLink->viewport()->mapToGlobal(pos)); }));
    connect(m_ui->Button21, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::RefreshCat));

    connect(m_ui->btnAdd2, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnAdd2Click));
    connect(m_ui->btnAdd, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnAddClick));
    connect(m_ui->btnRemove, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnRemoveClick));
    connect(m_ui->btnReplace2, &QPushButton::clicked, this,
            guarded(this, &LinkLibraryPage::btnReplace2Click));
    connect(m_ui->btnReplace, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnReplaceClick));
    connect(m_ui->btnLaunch, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::Launch1Click));
    connect(m_ui->btnRemove2, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::btnRemove2Click));
    connect(m_ui->btnCopy, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::btnCopyClick));
    connect(m_ui->btnCLink, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::CopyClick));
    connect(m_ui->btnCut, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::Cut1Click));
    connect(m_ui->btnPaste, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::PasteClick));
    connect(m_ui->btnBnS, &QToolButton::clicked, this, guarded(this, &LinkLibraryPage::btnBnSClick));

    connect(m_ui->Launch1, &QAction::triggered, this, guarded(this, &LinkLibraryPage::Launch1Click));
    connect(m_ui->Cut1, &QAction::triggered, this, guarded(this, &LinkLibraryPage::Cut1Click));
    connect(m_ui->Copy, &QAction::triggered, this, guarded(this, &LinkLibraryPage::CopyClick));
    connect(m_ui->Paste, &QAction::triggered, this, guarded(this, &LinkLibraryPage::PasteClick));
    connect(m_ui->Delete, &QAction::triggered, this, guarded(this, &LinkLibraryPage::DeleteClick));

    // MoveTo1Click reads each opener's "Tag" property, where 1 means copy and anything else means
    // move; qobject_cast picks the signal to connect, triggered for the actions and clicked for
    // the tool buttons.
    QObject* const openers[] = {m_ui->CopyTo1, m_ui->MoveTo1, m_ui->btnc2, m_ui->btnm2};
    for (QObject* opener : openers) {
        const auto open = guarded([this, opener] { MoveTo1Click(opener); });
        if (auto* action = qobject_cast<QAction*>(opener))
            connect(action, &QAction::triggered, this, open);
        else
            connect(qobject_cast<QToolButton*>(opener), &QToolButton::clicked, this, open);
    }
    connect(m_ui->Button7, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::Button7Click));
    connect(m_ui->Button8, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::Button8Click));

    // These filters pass key presses on to the four handlers chosen in eventFilter.
    for (QWidget* box : {static_cast<QWidget*>(m_ui->txtCat), static_cast<QWidget*>(m_ui->txtName),
                         static_cast<QWidget*>(m_ui->txtLink), static_cast<QWidget*>(m_ui->lstLink)})
        box->installEventFilter(this);
    // A double-click anywhere in the grid, its title row and the blank part below the rows too, opens the
    // current link.
    m_ui->lstLink->viewport()->installEventFilter(this);
    m_ui->lstLink->horizontalHeader()->viewport()->installEventFilter(this);
    // A click on the category already selected shows it again (a changed selection does so by itself).
    m_ui->lstCat->viewport()->installEventFilter(this);
    // The row is compared with the one recorded at press time: if they match, the click changed
    // nothing and no currentRowChanged fired, so the category is shown again here; otherwise the
    // selection handler has already done it.
    connect(m_ui->lstCat, &QListView::clicked, this, guarded([this](const QModelIndex& index) {
                if (index.row() == m_categoryRowBeforePress)
                    lstCatClick();
            }));
}

bool LinkLibraryPage::eventFilter(QObject* watched, QEvent* event)
{
    // Records the selected row before the list view handles the press and perhaps changes it.
    if (event->type() == QEvent::MouseButtonPress && watched == m_ui->lstCat->viewport())
        m_categoryRowBeforePress = categoryIndex();
    const bool inGrid = watched == m_ui->lstLink->viewport();
    // Only a left double-click counts, on the grid's viewport or on its header's.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (inGrid || watched == m_ui->lstLink->horizontalHeader()->viewport()) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The second press of a double-click selects the row under it, as a single press would.
        const QModelIndex pressed =
            inGrid ? m_ui->lstLink->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())
                   : QModelIndex();
        // A header double-click has no pressed index, so it opens the link already current.
        runGuarded([this, pressed] {
            if (pressed.isValid() && pressed.row() != m_currentRow)
                userChangedRow(pressed.row());
            lstLinkDblClick();
        });
    }
    // Every event other than a key press goes to the base filter unchanged.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QChar key = typedChar(static_cast<QKeyEvent*>(event));
    // A key that maps to no character reaches no handler.
    if (key.isNull())
        return false;
    // The boxes still get the key: the handlers only act beside it.
    runGuarded([&] {
        if (watched == m_ui->txtCat)
            txtCatKeyPress(key);
        else if (watched == m_ui->txtName)
            txtNameLinkKP(key);
        else if (watched == m_ui->txtLink)
            txtLinkKeyPress(key);
        else if (watched == m_ui->lstLink)
            lstLinkKeyPress(key);
    });
    return false;
}

void LinkLibraryPage::loadCategoryList()
{
    // With no data folder or no category list file, the list is left exactly as it was.
    if (!store().hasDataFolder() || !QFileInfo::exists(store().categoryListPath()))
        return;
    {
        // Blocked so that loading and clearing do not open a category; afterwards nothing is
        // selected and the link count reads 0.
        const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
        library().loadCategoryList();
        m_ui->lstCat->selectionModel()->clear();
    }
    showCategoryCount();
    m_ui->TotLink->setText(QStringLiteral("0"));
}

QStringList LinkLibraryPage::categories() const
{
    return library().categories();
}

int LinkLibraryPage::categoryIndex() const
{
    const QModelIndex current = m_ui->lstCat->currentIndex();
    // -1 means no category is selected, and every caller checks for it before indexing the
    // library.
    return current.isValid() ? current.row() : -1;
}

QString LinkLibraryPage::currentCategory() const
{
    const int index = categoryIndex();
    return library().at(index);
}

// With the signals blocked, no lstCatClick runs, and the view's repaint on selection change is
// blocked too, so the repaint is asked for directly.
void LinkLibraryPage::selectCategory(int index)
{
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    if (index < 0)
        m_ui->lstCat->selectionModel()->clear();
    else
        m_ui->lstCat->selectionModel()->setCurrentIndex(library().model()->index(index),
                                                        QItemSelectionModel::ClearAndSelect);
    m_ui->lstCat->viewport()->update();
}

int LinkLibraryPage::findCategory(const QString& name) const
{
    return library().indexOf(name);
}

// Returns false for an unknown name and leaves the selection as it was.
bool LinkLibraryPage::showCategory(const QString& name)
{
    const int index = findCategory(name);
    if (index < 0)
        return false;
    selectCategory(index);
    lstCatClick();
    return true;
}

bool LinkLibraryPage::showCategoryAt(int index)
{
    // Out-of-range indexes, negatives included, are refused without changing anything.
    if (index < 0 || index >= library().count())
        return false;
    selectCategory(index);
    lstCatClick();
    return true;
}

bool LinkLibraryPage::selectShownLine(const QString& line)
{
    const qsizetype row = LinkOrder::indexOfSame(m_links->lines(), line);
    if (row < 0)
        return false;
    // The row is already current, so only the boxes and buttons are refreshed.
    if (m_currentRow == row)
        lstLinkClick();
    else
        setCurrentRow(static_cast<int>(row));
    return true;
}

void LinkLibraryPage::showCategoryCount()
{
    m_ui->TotCat->setText(QString::number(library().count()));
}

void LinkLibraryPage::setCurrentRow(int row)
{
    // Same row: the view is only moved to it and the boxes are not reloaded; a different row goes
    // through userChangedRow, which does reload them.
    if (row == m_currentRow) {
        showCurrentRow();
        return;
    }
    userChangedRow(row);
}

void LinkLibraryPage::userChangedRow(int row)
{
    // Set before showCurrentRow, so the view's currentRowChanged handler finds the rows equal and
    // does not recurse.
    m_currentRow = row;
    showCurrentRow();
    lstLinkClick();
}

void LinkLibraryPage::showCurrentRow()
{
    // A category still being read may not have this row in the grid yet, so rows up to it are
    // shown first.
    m_links->showRowsTo(m_currentRow);
    const QModelIndex index = m_links->index(m_currentRow, 0);
    // When the row still isn't there, the index is invalid and the view keeps its current index.
    if (index.isValid() && m_ui->lstLink->currentIndex().row() != m_currentRow)
        m_ui->lstLink->setCurrentIndex(index);
}

bool LinkLibraryPage::hasLinkRow() const
{
    // Counts every line of the file, even those not yet shown, whereas CheckSel looks at the shown
    // rows.
    return m_currentRow >= 0 && m_currentRow < m_links->lineCount();
}

QString LinkLibraryPage::rebuiltLine() const
{
    const QString line = m_links->line(m_currentRow);
    // Splits the stored line into name and URL and joins them again with LinkLine::make, so the
    // result can differ from the stored text, as Button7Click relies on.
    return LinkLine::make(LinkLine::name(line), LinkLine::url(line));
}

void LinkLibraryPage::takeOutRow(int row)
{
    // Example: current 5 and row 2 removed gives current 4; current 5 of 6 lines with row 5
    // removed leaves 5 lines, so row 4 becomes current and fills the boxes; current 5 of 10 with
    // row 5 removed keeps index 5, now the following line.
    const int current = m_currentRow;
    {
        // The view moves its current row by itself; the page decides below which row that is.
        const QSignalBlocker blocker(m_ui->lstLink->selectionModel());
        m_links->removeLine(row);
    }
    const int count = static_cast<int>(m_links->lineCount());
    if (count == 0) {
        // An empty grid leaves row 0, which hasLinkRow then rejects.
        m_currentRow = 0;
        return;
    }
    if (row < current) {
        m_currentRow = current - 1;
        showCurrentRow();
    } else if (current >= count) {
        userChangedRow(count - 1);
    } else {
        // Only the view's index is set; its signal finds m_currentRow unchanged, so the boxes keep
        // their text.
        m_ui->lstLink->setCurrentIndex(m_links->index(m_currentRow, 0));
    }
}

void LinkLibraryPage::selectLine(const QString& line)
{
    const qsizetype row = LinkOrder::indexOfSame(m_links->lines(), line);
    // A line that isn't in the grid leaves the current row as it was.
    if (row >= 0)
        setCurrentRow(static_cast<int>(row));
}

void LinkLibraryPage::showLinkCount()
{
    // With no category selected the count reads 0, whatever lines the model still holds.
    m_ui->TotLink->setText(categoryIndex() >= 0 ? QString::number(m_links->lineCount())
                                                : QStringLiteral("0"));
}

void LinkLibraryPage::lstCatClick()
{
    const int index = categoryIndex();
    if (index < 0) {
        showLinkCount();
        CheckSel();
        return;
    }
    const QString category = library().at(index);
    m_ui->txtCat->setText(category);
    // The new file starts at its first row before any line is read.
    m_currentRow = 0;
    // The grid does not repaint while the file is opened; the scope guard turns painting back on
    // however open returns.
    m_ui->lstLink->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { m_ui->lstLink->setUpdatesEnabled(true); });
    // The file goes to the grid whole: a string per line would cost more than the read. A big one is read
    // while the window goes on, and showOpenedLines finishes the open when its lines are in place; the
    // category's own buttons act at once meanwhile.
    const auto buttons = qScopeGuard([this] { CheckSel(); });
    m_links->open(store().linkFilePath(category));
}

void LinkLibraryPage::showOpenedLines()
{
    // An empty file only updates the count and the buttons, and leaves the boxes as they were.
    if (m_links->lineCount() > 0) {
        // A row the user chose among the first lines, shown while the rest was read, stays chosen.
        const QModelIndex chosen = m_ui->lstLink->currentIndex();
        if (chosen.isValid()) {
            // The user's choice among the first lines, made while loading, becomes the page's row
            // instead of row 0.
            m_currentRow = chosen.row();
        } else {
            m_ui->lstLink->setCurrentIndex(m_links->index(0, 0));
            m_ui->lstLink->scrollToTop();
        }
        lstLinkClick();
    }
    showLinkCount();
    CheckSel();
}

// Rebuilds the list from the data folder, opens the first category if there is one, and saves the
// list, including when it is empty.
void LinkLibraryPage::RefreshCat()
{
    if (!store().hasDataFolder())
        return;
    {
        const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
        library().relist();
        m_ui->lstCat->selectionModel()->clear();
    }
    if (library().count() > 0) {
        selectCategory(0);
        lstCatClick();
    }
    library().saveCategoryList();
}

// After the relist the same name is selected again; if it has gone, findCategory returns -1, the
// selection is cleared and the count shows 0.
void LinkLibraryPage::refreshKeepingSelection()
{
    if (categoryIndex() < 0)
        return;
    const QString category = currentCategory();
    RefreshCat();
    selectCategory(findCategory(category));
    lstCatClick();
}

// Sorts a copy of the lines and puts it back in the model; the current row keeps its index, not
// its line, so callers follow with selectLine or setCurrentRow.
void LinkLibraryPage::SortedLL()
{
    const int index = categoryIndex();
    if (index < 0)
        return;
    QStringList lines = m_links->lines();
    // WhilePainting::run is given the line count along with the sort.
    WhilePainting::run(lines.size(), [&lines] { LinkOrder::sort(lines); });
    m_links->setLines(lines);
    showCurrentRow();
    const LinkStore store = library().store();
    const QString category = library().at(index);
    // The sorted lines are written to the selected category's file through a local copy of the
    // library's store.
    WhilePainting::run(lines.size(), [&] { store.writeLinks(category, lines); });
}

void LinkLibraryPage::lstLinkClick()
{
    // Without a row both boxes are emptied rather than left stale.
    const bool hasRow = hasLinkRow();
    const QString line = hasRow ? m_links->line(m_currentRow) : QString();
    m_ui->txtName->setText(hasRow ? LinkLine::name(line) : QString());
    m_ui->txtLink->setText(hasRow ? LinkLine::url(line) : QString());
    CheckSel();
}

void LinkLibraryPage::CheckSel()
{
    // btnPaste follows the Paste action, which enablePaste turns on after the first copy or cut.
    m_ui->btnPaste->setEnabled(m_ui->Paste->isEnabled());
    // The rows shown: a category still being read has none yet or only its first lines, and this never
    // waits for it.
    const bool linkRow = m_links->rowCount() > 0 && m_currentRow >= 0;
    // Eighteen buttons that need a shown link row.
    QWidget* const linkButtons[] = {m_ui->btnLaunch,  m_ui->btnFav2,    m_ui->btnCut,     m_ui->btnCopy,
                                    m_ui->btnCLink,   m_ui->btnRemove2, m_ui->btnCapture, m_ui->btnTranslate,
                                    m_ui->btnConvert, m_ui->btnWTI,     m_ui->btnSearch,  m_ui->btnView,
                                    m_ui->btnQR,      m_ui->btnBnS,     m_ui->btnSTL,     m_ui->btnc2,
                                    m_ui->btnm2,      m_ui->btnshorten};
    for (QWidget* button : linkButtons)
        button->setEnabled(linkRow);
    const bool category = categoryIndex() >= 0;
    // Six buttons that need only a selected category.
    QWidget* const categoryButtons[] = {m_ui->btnFav,      m_ui->btnRemove, m_ui->btnJSON,
                                        m_ui->btnENotepad, m_ui->btnGS,     m_ui->btnHTML};
    for (QWidget* button : categoryButtons)
        button->setEnabled(category);
}

// Adding ----------------------------------------------------------------------------------------------

bool LinkLibraryPage::refuseName(const QString& name, int self) const
{
    // Forbidden characters are checked before a taken name; self is -1 for a new category and the
    // renamed one's index from btnReplace2Click.
    if (library().checkName(name, self) == LinkLibrary::NameProblem::Forbidden) {
        Dialogs::information(
            QStringLiteral("A category name cannot hold any of these characters: \\ / : * ? \" < > |"));
        return true;
    }
    if (library().checkName(name, self) == LinkLibrary::NameProblem::Taken) {
        Dialogs::information(QStringLiteral("\"%1 Category\" is already exists !").arg(name));
        return true;
    }
    return false;
}

void LinkLibraryPage::btnAdd2Click()
{
    // An empty name is ignored without any message.
    const QString name = m_ui->txtCat->text();
    if (name.isEmpty() || refuseName(name, -1))
        return;
    int index = -1;
    {
        const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
        // Blocked so that adding does not open anything; the new entry is then selected and opened
        // explicitly.
        index = library().addCategory(name);
    }
    selectCategory(index);
    lstCatClick();
    showCategoryCount();
    showLinkCount();
}

void LinkLibraryPage::btnAddClick()
{
    if (library().count() == 0)
        Dialogs::information(QStringLiteral("Category List is Empty. Add a New Category Please !"));
    const int index = categoryIndex();
    const QString name = LinkLine::oneLine(m_ui->txtName->text());
    const QString url = LinkLine::oneLine(m_ui->txtLink->text());
    // The name and the URL, each reduced to one line, must both be non-empty, and a category must
    // be selected.
    if (index >= 0 && !name.isEmpty() && !url.isEmpty()) {
        const QString line = LinkLine::make(name, url);
        m_links->appendLine(line);
        const LinkStore store = library().store();
        const QString category = library().at(index);
        const QStringList lines = m_links->lines();
        // The file is written once with the new line at the end, and SortedLL then writes it again
        // in sorted order.
        WhilePainting::run(lines.size(), [&] { store.writeLinks(category, lines); });
        SortedLL();
        // The lines are in list order now: the first equal one is found by halving.
        const qsizetype row = LinkOrder::indexOfSameInSorted(m_links->lines(), line);
        if (row >= 0)
            setCurrentRow(static_cast<int>(row));
    }
    showLinkCount();
}

void LinkLibraryPage::txtCatKeyPress(QChar Key)
{
    // Enter adds the category and Escape clears the box.
    if (Key == kEnter)
        btnAdd2Click();
    else if (Key == kEscape)
        m_ui->txtCat->clear();
}

void LinkLibraryPage::txtNameLinkKP(QChar Key)
{
    // Ctrl+S copies the name box into the link box.
    if (Key == kEnter)
        btnAddClick();
    else if (Key == ctrl('S'))
        m_ui->txtLink->setText(m_ui->txtName->text());
    else if (Key == kEscape)
        m_ui->txtName->clear();
}

void LinkLibraryPage::txtLinkKeyPress(QChar Key)
{
    if (Key == kEnter) {
        btnAddClick();
        return;
    }
    if (Key == kEscape) {
        m_ui->txtLink->clear();
        return;
    }
    // Ctrl+N, Ctrl+O and Ctrl+P pick .net/, .org/ or .com/ for LinkEdits::completeDomain; other
    // keys change nothing.
    QString suffix;
    if (Key == ctrl('N'))
        suffix = QStringLiteral(".net/");
    else if (Key == ctrl('O'))
        suffix = QStringLiteral(".org/");
    else if (Key == ctrl('P'))
        suffix = QStringLiteral(".com/");
    if (!suffix.isEmpty())
        m_ui->txtLink->setText(LinkEdits::completeDomain(m_ui->txtLink->text(), suffix));
}

// Opening and the grid's keys ---------------------------------------------------------------------------

void LinkLibraryPage::lstLinkDblClick()
{
    if (!hasLinkRow())
        return;
    // LaunchAddress works from the URL part only, and an empty result opens nothing.
    const QString address = LaunchAddress(LinkLine::url(m_links->line(m_currentRow)));
    if (!address.isEmpty())
        Shell::open(address, kShowWindow);
}

void LinkLibraryPage::Launch1Click()
{
    lstLinkDblClick();
}

void LinkLibraryPage::lstLinkKeyPress(QChar Key)
{
    // Ctrl+D opens the share window and Enter launches the current link.
    if (Key == ctrl('D'))
        btnBnSClick();
    else if (Key == kEnter)
        lstLinkDblClick();
}

std::optional<QString> LinkLibraryPage::currentLine() const
{
    // Empty while the current row is outside the file's lines.
    if (!hasLinkRow())
        return std::nullopt;
    return m_links->line(m_currentRow);
}

void LinkLibraryPage::btnBnSClick()
{
    // Ctrl+D reaches here without the button's enabling: without a link row the window opens with empty
    // fields, for the user to fill in.
    const QString line = currentLine().value_or(QString());
    emit shareLink(LinkLine::name(line), LinkLine::url(line));
}
