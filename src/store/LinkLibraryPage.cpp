#include "store/LinkLibraryPage.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/IniFile.h"
#include "platform/LinkOrder.h"
#include "platform/Shell.h"
#include "store/LinkEdits.h"
#include "store/CategoryListModel.h"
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

constexpr int kShowWindow = 5;
const QChar kEnter(13);
const QChar kEscape(27);

// The character a key press types, as the key handlers know it: Enter 13, Escape 27, Ctrl+A to Ctrl+Z the
// control characters 1 to 26.
QChar typedChar(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return kEnter;
    if (key == Qt::Key_Escape)
        return kEscape;
    if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

QChar ctrl(char letter)
{
    return QChar(letter - 'A' + 1);
}

} // namespace

LinkLibraryPage::LinkLibraryPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkLibraryPage>()), m_categories(new CategoryListModel(this)),
      m_links(new LinkGridModel(this))
{
    m_ui->setupUi(this);
    m_ui->lstCat->setModel(m_categories);
    m_ui->lstLink->setModel(m_links);
    m_ui->lstCat->setUniformItemSizes(true);
    m_ui->lstLink->horizontalHeader()->resizeSection(0, 200);
    m_ui->lstLink->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_ui->lstLink->setAlternatingRowColors(true);
    m_ui->Panel1->hide();
    createPopupMenu();
    connectHandlers();
    connect(m_ui->btnRec, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::btnRecClick));
}

LinkLibraryPage::~LinkLibraryPage() = default;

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
    connect(m_ui->lstCat->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this] { lstCatClick(); }));
    connect(m_ui->lstLink, &QTableView::clicked, this,
            guarded([this](const QModelIndex& index) { userChangedRow(index.row()); }));
    connect(m_ui->lstLink->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_currentRow)
                    userChangedRow(current.row());
            }));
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

    for (QWidget* box : {static_cast<QWidget*>(m_ui->txtCat), static_cast<QWidget*>(m_ui->txtName),
                         static_cast<QWidget*>(m_ui->txtLink), static_cast<QWidget*>(m_ui->lstLink)})
        box->installEventFilter(this);
    // A double-click anywhere in the grid, its title row and the blank part below the rows too, opens the
    // current link.
    m_ui->lstLink->viewport()->installEventFilter(this);
    m_ui->lstLink->horizontalHeader()->viewport()->installEventFilter(this);
    // A click on the category already selected shows it again (a changed selection does so by itself).
    m_ui->lstCat->viewport()->installEventFilter(this);
    connect(m_ui->lstCat, &QListView::clicked, this, guarded([this](const QModelIndex& index) {
                if (index.row() == m_categoryRowBeforePress)
                    lstCatClick();
            }));
}

bool LinkLibraryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_ui->lstCat->viewport())
        m_categoryRowBeforePress = categoryIndex();
    const bool inGrid = watched == m_ui->lstLink->viewport();
    if (event->type() == QEvent::MouseButtonDblClick &&
        (inGrid || watched == m_ui->lstLink->horizontalHeader()->viewport()) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The second press of a double-click selects the row under it, as a single press would.
        const QModelIndex pressed =
            inGrid ? m_ui->lstLink->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())
                   : QModelIndex();
        runGuarded([this, pressed] {
            if (pressed.isValid() && pressed.row() != m_currentRow)
                userChangedRow(pressed.row());
            lstLinkDblClick();
        });
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QChar key = typedChar(static_cast<QKeyEvent*>(event));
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

void LinkLibraryPage::bindState(QString* copiedLink, QString* lastCopyTo, QString* lastMoveTo)
{
    CopiedLink = copiedLink;
    LastCopyTo = lastCopyTo;
    LastMoveTo = lastMoveTo;
}

void LinkLibraryPage::loadCategoryList()
{
    if (!m_store.hasDataFolder() || !QFileInfo::exists(m_store.categoryListPath()))
        return;
    setCategories(m_store.readCategoryList());
    showCategoryCount();
    m_ui->TotLink->setText(QStringLiteral("0"));
}

QStringList LinkLibraryPage::categories() const
{
    return m_categories->items();
}

int LinkLibraryPage::categoryIndex() const
{
    const QModelIndex current = m_ui->lstCat->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString LinkLibraryPage::currentCategory() const
{
    const int index = categoryIndex();
    return index >= 0 ? m_categories->at(index) : QString();
}

void LinkLibraryPage::selectCategory(int index)
{
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    if (index < 0)
        m_ui->lstCat->selectionModel()->clear();
    else
        m_ui->lstCat->selectionModel()->setCurrentIndex(m_categories->index(index), QItemSelectionModel::ClearAndSelect);
    m_ui->lstCat->viewport()->update();
}

int LinkLibraryPage::findCategory(const QString& name) const
{
    return static_cast<int>(m_categories->indexOf(name));
}

int LinkLibraryPage::insertCategory(const QString& name)
{
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    return static_cast<int>(m_categories->add(name));
}

void LinkLibraryPage::removeCategoryAt(int index)
{
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    m_categories->removeAt(index);
}

void LinkLibraryPage::showCategoryCount()
{
    m_ui->TotCat->setText(QString::number(m_categories->size()));
}

void LinkLibraryPage::setCategories(QStringList names)
{
    const QSignalBlocker blocker(m_ui->lstCat->selectionModel());
    m_categories->setNames(std::move(names));
    m_ui->lstCat->selectionModel()->clear();
}

void LinkLibraryPage::setCurrentRow(int row)
{
    if (row == m_currentRow) {
        showCurrentRow();
        return;
    }
    userChangedRow(row);
}

void LinkLibraryPage::userChangedRow(int row)
{
    m_currentRow = row;
    showCurrentRow();
    lstLinkClick();
}

void LinkLibraryPage::showCurrentRow()
{
    const QModelIndex index = m_links->index(m_currentRow, 0);
    if (index.isValid() && m_ui->lstLink->currentIndex().row() != m_currentRow)
        m_ui->lstLink->setCurrentIndex(index);
}

bool LinkLibraryPage::hasLinkRow() const
{
    return m_currentRow >= 0 && m_currentRow < m_links->lineCount();
}

QString LinkLibraryPage::rebuiltLine() const
{
    const QString& line = m_links->line(m_currentRow);
    return LinkLine::make(LinkLine::name(line), LinkLine::url(line));
}

void LinkLibraryPage::takeOutRow(int row)
{
    const int current = m_currentRow;
    {
        // The view moves its current row by itself; the page decides below which row that is.
        const QSignalBlocker blocker(m_ui->lstLink->selectionModel());
        m_links->removeLine(row);
    }
    const int count = static_cast<int>(m_links->lineCount());
    if (count == 0) {
        m_currentRow = 0;
        return;
    }
    if (row < current) {
        m_currentRow = current - 1;
        showCurrentRow();
    } else if (current >= count) {
        userChangedRow(count - 1);
    } else {
        m_ui->lstLink->setCurrentIndex(m_links->index(m_currentRow, 0));
    }
}

void LinkLibraryPage::selectLine(const QString& line)
{
    const qsizetype row = LinkEdits::firstEqual(m_links->lines(), line);
    if (row >= 0)
        setCurrentRow(static_cast<int>(row));
}

void LinkLibraryPage::showLinkCount()
{
    m_ui->TotLink->setText(categoryIndex() >= 0 ? QString::number(m_links->lineCount())
                                                : QStringLiteral("0"));
}

void LinkLibraryPage::lstCatClick()
{
    const int index = categoryIndex();
    if (index >= 0) {
        const QString category = m_categories->at(index);
        m_ui->txtCat->setText(category);
        m_links->clear();
        m_currentRow = 0;
        m_ui->lstLink->setUpdatesEnabled(false);
        const auto resume = qScopeGuard([this] { m_ui->lstLink->setUpdatesEnabled(true); });
        m_links->setLines(m_store.readLinks(category));
        if (m_links->lineCount() > 0) {
            m_ui->lstLink->setCurrentIndex(m_links->index(0, 0));
            m_ui->lstLink->scrollToTop();
            lstLinkClick();
        }
    }
    showLinkCount();
    CheckSel();
}

void LinkLibraryPage::RefreshCat()
{
    if (!m_store.hasDataFolder())
        return;
    setCategories(m_store.linkFileNames());
    showCategoryCount();
    if (!m_categories->isEmpty()) {
        selectCategory(0);
        lstCatClick();
    }
    m_store.writeCategoryList(m_categories->items());
}

void LinkLibraryPage::SortedLL()
{
    const int index = categoryIndex();
    if (index < 0)
        return;
    LT.clear();
    LT.addAll(m_links->lines());
    m_links->setLines(LT.items());
    LT.clear();
    showCurrentRow();
    m_store.writeLinks(m_categories->at(index), m_links->lines());
}

void LinkLibraryPage::lstLinkClick()
{
    const bool hasRow = hasLinkRow();
    const QString line = hasRow ? m_links->line(m_currentRow) : QString();
    m_ui->txtName->setText(hasRow ? LinkLine::name(line) : QString());
    m_ui->txtLink->setText(hasRow ? LinkLine::url(line) : QString());
    CheckSel();
}

void LinkLibraryPage::CheckSel()
{
    m_ui->btnPaste->setEnabled(m_ui->Paste->isEnabled());
    const bool linkRow = m_links->lineCount() > 0 && m_currentRow >= 0;
    QWidget* const linkButtons[] = {m_ui->btnLaunch,  m_ui->btnFav2,    m_ui->btnCut,     m_ui->btnCopy,
                                    m_ui->btnCLink,   m_ui->btnRemove2, m_ui->btnCapture, m_ui->btnTranslate,
                                    m_ui->btnConvert, m_ui->btnWTI,     m_ui->btnSearch,  m_ui->btnView,
                                    m_ui->btnQR,      m_ui->btnBnS,     m_ui->btnSTL,     m_ui->btnc2,
                                    m_ui->btnm2,      m_ui->btnshorten};
    for (QWidget* button : linkButtons)
        button->setEnabled(linkRow);
    const bool category = categoryIndex() >= 0;
    QWidget* const categoryButtons[] = {m_ui->btnFav,      m_ui->btnRemove, m_ui->btnJSON,
                                        m_ui->btnENotepad, m_ui->btnGS,     m_ui->btnHTML};
    for (QWidget* button : categoryButtons)
        button->setEnabled(category);
}

// Adding ----------------------------------------------------------------------------------------------

bool LinkLibraryPage::refuseName(const QString& name, int self) const
{
    if (HasForbiddenChar(name) || !LinkStore::isUsableName(name)) {
        Dialogs::information(
            QStringLiteral("A category name cannot hold any of these characters: \\ / : * ? \" < > |"));
        return true;
    }
    for (int i = 0; i < m_categories->size(); ++i) {
        if (i != self && LinkOrder::sameText(m_categories->at(i), name)) {
            Dialogs::information(QStringLiteral("\"%1 Category\" is already exists !").arg(name));
            return true;
        }
    }
    return false;
}

void LinkLibraryPage::btnAdd2Click()
{
    const QString name = m_ui->txtCat->text();
    if (name.isEmpty() || refuseName(name, -1))
        return;
    const int index = insertCategory(name);
    m_store.writeCategoryList(m_categories->items());
    selectCategory(index);
    if (m_store.hasDataFolder()) {
        IniFile settings(m_store.settingsPath());
        Settings::profileInsert(settings, index);
    }
    lstCatClick();
    showCategoryCount();
    showLinkCount();
}

void LinkLibraryPage::btnAddClick()
{
    if (m_categories->isEmpty())
        Dialogs::information(QStringLiteral("Category List is Empty. Add a New Category Please !"));
    const int index = categoryIndex();
    const QString name = m_ui->txtName->text();
    const QString url = m_ui->txtLink->text();
    if (index >= 0 && !name.isEmpty() && !url.isEmpty()) {
        const QString line = LinkLine::make(name, url);
        m_links->appendLine(line);
        m_store.writeLinks(m_categories->at(index), m_links->lines());
        SortedLL();
        selectLine(line);
    }
    showLinkCount();
}

void LinkLibraryPage::txtCatKeyPress(QChar Key)
{
    if (Key == kEnter)
        btnAdd2Click();
    else if (Key == kEscape)
        m_ui->txtCat->clear();
}

void LinkLibraryPage::txtNameLinkKP(QChar Key)
{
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
    if (Key == ctrl('D'))
        btnBnSClick();
    else if (Key == kEnter)
        lstLinkDblClick();
}

void LinkLibraryPage::btnBnSClick() {}
