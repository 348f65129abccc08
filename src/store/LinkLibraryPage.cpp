#include "store/LinkLibraryPage.h"

#include "platform/Guarded.h"
#include "store/LinkGridModel.h"
#include "ui_LinkLibraryPage.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalBlocker>

LinkLibraryPage::LinkLibraryPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkLibraryPage>()), m_links(new LinkGridModel(this))
{
    m_ui->setupUi(this);
    m_ui->lstLink->setModel(m_links);
    m_ui->lstLink->horizontalHeader()->resizeSection(0, 200);
    m_ui->lstLink->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_ui->lstLink->setAlternatingRowColors(true);

    connect(m_ui->lstCat, &QListWidget::currentRowChanged, this, guarded([this] { lstCatClick(); }));
    connect(m_ui->lstLink, &QTableView::clicked, this,
            guarded([this](const QModelIndex& index) { userChangedRow(index.row()); }));
    connect(m_ui->lstLink->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guarded([this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_currentRow)
                    userChangedRow(current.row());
            }));
    connect(m_ui->Button21, &QPushButton::clicked, this, guarded(this, &LinkLibraryPage::RefreshCat));
}

LinkLibraryPage::~LinkLibraryPage() = default;

void LinkLibraryPage::loadCategoryList()
{
    if (!m_store.hasDataFolder() || !QFileInfo::exists(m_store.categoryListPath()))
        return;
    setCategories(m_store.readCategoryList());
    showCategoryCount();
    m_ui->TotLink->setText(QStringLiteral("0"));
}

int LinkLibraryPage::categoryIndex() const
{
    return m_ui->lstCat->currentRow();
}

QString LinkLibraryPage::currentCategory() const
{
    const int index = categoryIndex();
    return index >= 0 ? m_categories.at(index) : QString();
}

void LinkLibraryPage::selectCategory(int index)
{
    const QSignalBlocker blocker(m_ui->lstCat);
    m_ui->lstCat->setCurrentRow(index);
    if (index < 0)
        m_ui->lstCat->clearSelection();
}

int LinkLibraryPage::findCategory(const QString& name) const
{
    return static_cast<int>(m_categories.indexOf(name));
}

int LinkLibraryPage::insertCategory(const QString& name)
{
    const int index = static_cast<int>(m_categories.add(name));
    const QSignalBlocker blocker(m_ui->lstCat);
    m_ui->lstCat->insertItem(index, name);
    return index;
}

void LinkLibraryPage::removeCategoryAt(int index)
{
    m_categories.removeAt(index);
    const QSignalBlocker blocker(m_ui->lstCat);
    delete m_ui->lstCat->takeItem(index);
}

void LinkLibraryPage::showCategoryCount()
{
    m_ui->TotCat->setText(QString::number(m_categories.size()));
}

void LinkLibraryPage::setCategories(QStringList names)
{
    m_categories = SortedStringList(std::move(names));
    const QSignalBlocker blocker(m_ui->lstCat);
    m_ui->lstCat->clear();
    m_ui->lstCat->addItems(m_categories.items());
    m_ui->lstCat->setCurrentRow(-1);
}

void LinkLibraryPage::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    userChangedRow(row);
}

void LinkLibraryPage::userChangedRow(int row)
{
    m_currentRow = row;
    const QModelIndex index = m_links->index(row, 0);
    if (index.isValid() && m_ui->lstLink->currentIndex().row() != row)
        m_ui->lstLink->setCurrentIndex(index);
    lstLinkClick();
}

void LinkLibraryPage::lstCatClick()
{
    const int index = categoryIndex();
    if (index >= 0) {
        const QString category = m_categories.at(index);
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
    m_ui->TotLink->setText(index >= 0 ? QString::number(m_links->lineCount()) : QStringLiteral("0"));
    CheckSel();
}

void LinkLibraryPage::RefreshCat()
{
    if (!m_store.hasDataFolder())
        return;
    setCategories(m_store.linkFileNames());
    showCategoryCount();
    if (!m_categories.isEmpty()) {
        selectCategory(0);
        lstCatClick();
    }
    m_store.writeCategoryList(m_categories.items());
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
    m_store.writeLinks(m_categories.at(index), m_links->lines());
}

void LinkLibraryPage::lstLinkClick()
{
    const bool hasRow = m_currentRow >= 0 && m_currentRow < m_links->lineCount();
    const QString line = hasRow ? m_links->line(m_currentRow) : QString();
    m_ui->txtName->setText(hasRow ? LinkLine::name(line) : QString());
    m_ui->txtLink->setText(hasRow ? LinkLine::url(line) : QString());
    CheckSel();
}

void LinkLibraryPage::CheckSel()
{
    const bool linkRow = m_links->lineCount() > 0 && m_currentRow >= 0;
    QWidget* const linkButtons[] = {
        m_ui->btnLaunch, m_ui->btnFav2, m_ui->btnCut, m_ui->btnCopy, m_ui->btnCLink, m_ui->btnRemove2,
        m_ui->btnCapture, m_ui->btnTranslate, m_ui->btnConvert, m_ui->btnWTI, m_ui->btnSearch, m_ui->btnView,
        m_ui->btnQR, m_ui->btnBnS, m_ui->btnSTL, m_ui->btnc2, m_ui->btnm2, m_ui->btnshorten};
    for (QWidget* button : linkButtons)
        button->setEnabled(linkRow);
    const bool category = categoryIndex() >= 0;
    QWidget* const categoryButtons[] = {m_ui->btnFav, m_ui->btnRemove, m_ui->btnJSON,
                                        m_ui->btnENotepad, m_ui->btnGS, m_ui->btnHTML};
    for (QWidget* button : categoryButtons)
        button->setEnabled(category);
}
