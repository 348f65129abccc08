/*
 * Lets the user browse the link reference workbook beside the program. A category chosen in lrCat
 * selects its worksheet, fills lstSubCat from a DISTINCT query held in GetSub, and reopens
 * ADOTable1 on that sheet. The sub-category list, the FILTER and NO FILTER buttons and Enter in
 * the filter boxes only replace ADOTable1's filter, which an open table applies at once.
 * showRecords then sets the grid's widths, hidden column and current cell. ADOConnection1 must be
 * open before ADOTable1 or GetSub run, and both must let go of it before it closes.
 */
#include "tools/LinkReferencePage.h"

#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "platform/LinkOrder.h"
#include "platform/Shell.h"
#include "tools/LinkReferenceQuery.h"
#include "tools/LinkReferenceTable.h"
#include "ui_LinkReferencePage.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSqlError>

namespace {

// Grid width in pixels for a workbook field, matched by name because a column's position follows
// the sheet's header row.
struct Column
{
    const char* field;
    int width;
};
constexpr Column kColumns[] = {
    {"WebsiteName", 120}, {"WebsiteLink", 200}, {"CountryName", 100}, {"Cat", 100}, {"SubCat", 150},
};
// The unnamed sixth column, which the grid hides.
constexpr char kHiddenField[] = "F6";
constexpr int kCategoryColumns = 4;

} // namespace

// ADOTable1 and DataSource1 are children of the page, so Qt deletes them with it.
LinkReferencePage::LinkReferencePage(const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkReferencePage>()),
      ADOTable1(new LinkReferenceTable(this)), DataSource1(new QIdentityProxyModel(this))
{
    m_ui->setupUi(this);
    // The workbook is named without a folder and looked for beside the program, not in the current folder.
    ADOConnection1.setDataSource(QDir(programFolder).filePath(QLatin1String(LinkReference::kWorkbook)));
    // The table only stores the connection's name here; nothing runs on it until a category is
    // chosen.
    ADOTable1->setConnectionName(ADOConnection1.connectionName());
    DataSource1->setSourceModel(ADOTable1);
    m_ui->DBGrid1->setModel(DataSource1);

    // categories() come in no particular order, so they are sorted for display.
    QStringList categories = LinkReference::categories();
    LinkOrder::sort(categories);
    m_ui->lrCat->addItems(categories);
    // The list's viewport is watched so that its grid cells can follow its width; see eventFilter.
    m_ui->lrCat->viewport()->installEventFilter(this);
    m_ui->fltCountry->addItems(LinkReference::countries());
    // The country box starts with no entry, so the filter adds no country condition until one is
    // chosen or typed.
    m_ui->fltCountry->setCurrentIndex(-1);

    connect(m_ui->lrCat, &QListWidget::currentRowChanged, this,
            guarded(this, &LinkReferencePage::lrCatClick));
    connect(m_ui->lstSubCat, &QListWidget::currentRowChanged, this,
            guarded(this, &LinkReferencePage::lstSubCatClick));
    connect(m_ui->Button38, &QPushButton::clicked, this, guarded(this, &LinkReferencePage::Button38Click));
    connect(m_ui->Button39, &QPushButton::clicked, this, guarded(this, &LinkReferencePage::Button39Click));
    connect(m_ui->Button37, &QPushButton::clicked, this, guarded(this, &LinkReferencePage::Button37Click));
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this,
            guarded(this, &LinkReferencePage::DBGrid1DblClick));
    // Enter in either filter box applies the filter just as FILTER does.
    connect(m_ui->fltName, &QLineEdit::returnPressed, this, guarded(this, &LinkReferencePage::Button38Click));
    connect(m_ui->fltCountry->lineEdit(), &QLineEdit::returnPressed, this,
            guarded(this, &LinkReferencePage::Button38Click));
}

LinkReferencePage::~LinkReferencePage()
{
    // Queries go before the connection they run on.
    m_ui->DBGrid1->setModel(nullptr);
    // ADOTable1 is a child, deleted by QWidget's destructor only after the ADOConnection1 member
    // is gone, so its query is dropped here first.
    ADOTable1->close();
    GetSub = QSqlQuery();
}

bool LinkReferencePage::eventFilter(QObject* watched, QEvent* event)
{
    // The categories fill four columns of the list's width, top to bottom.
    if (watched == m_ui->lrCat->viewport() && event->type() == QEvent::Resize) {
        // Example: a 400 pixel viewport gives 100 pixel cells; qMax keeps the size at least 1 when
        // the viewport is narrower than four pixels.
        const int width = m_ui->lrCat->viewport()->width() / kCategoryColumns;
        m_ui->lrCat->setGridSize(QSize(qMax(width, 1), m_ui->lrCat->fontMetrics().height() + 4));
    }
    return QWidget::eventFilter(watched, event);
}

void LinkReferencePage::openPage()
{
    ADOConnection1.open();
    if (m_ui->lrCat->currentRow() < 0) {
        {
            // Blocked so the row change does not run lrCatClick through the connection; it is
            // called directly once below, and anything it throws leaves openPage.
            const QSignalBlocker blocker(m_ui->lrCat);
            m_ui->lrCat->setCurrentRow(0);
        }
        lrCatClick();
    }
}

QString LinkReferencePage::currentSubCat() const
{
    const QListWidgetItem* item = m_ui->lstSubCat->currentItem();
    return item ? item->text() : QString();
}

void LinkReferencePage::lrCatClick()
{
    {
        // Blocked so lstSubCatClick does not run while the old category's rows are still loaded.
        const QSignalBlocker blocker(m_ui->lstSubCat);
        m_ui->lstSubCat->clear();
    }
    const QListWidgetItem* item = m_ui->lrCat->currentItem();
    if (!item)
        return;
    const QString category = item->text();

    // Covers a category chosen before openPage ran; open() does nothing once the workbook has been
    // read.
    ADOConnection1.open();
    // The rows of the category chosen before must not stand under this one.
    ADOTable1->close();
    // A category without a worksheet gets a message naming the workbook and the sheet instead of
    // the database's error.
    if (!ADOConnection1.sheets().contains(category))
        throw AppError(QStringLiteral("The link reference \"%1\" has no worksheet \"%2\".")
                           .arg(ADOConnection1.dataSource(), category));
    GetSub = QSqlQuery(ADOConnection1.database());
    if (!GetSub.exec(LinkReference::subCategoryQuery(category)))
        throw AppError(GetSub.lastError().text());
    {
        // Blocked so that choosing the first sub-category does not filter the table before its new
        // name is set.
        const QSignalBlocker blocker(m_ui->lstSubCat);
        while (GetSub.next()) {
            // A site without a sub-category gives none to choose.
            const QString subCat = GetSub.value(0).toString();
            if (!subCat.isEmpty())
                m_ui->lstSubCat->addItem(subCat);
        }
        if (m_ui->lstSubCat->count() > 0)
            m_ui->lstSubCat->setCurrentRow(0);
    }

    // ADOTable1 was closed above, so the filter set next is only stored, and open() runs the
    // single SELECT with it.
    ADOTable1->setTableName(category);
    if (m_ui->chkAF->isChecked())
        Button38Click();
    else
        ADOTable1->setFilter(LinkReference::subCategoryFilter(currentSubCat()));
    ADOTable1->open();
    showRecords();
}

void LinkReferencePage::lstSubCatClick()
{
    if (m_ui->chkAF->isChecked()) {
        Button38Click();
        return;
    }
    ADOTable1->setFilter(LinkReference::subCategoryFilter(currentSubCat()));
    showRecords();
}

void LinkReferencePage::Button38Click()
{
    ADOTable1->setFilter(
        LinkReference::filter(currentSubCat(), m_ui->fltName->text(), m_ui->fltCountry->currentText()));
    showRecords();
}

void LinkReferencePage::Button39Click()
{
    ADOTable1->setFilter(LinkReference::subCategoryFilter(currentSubCat()));
    showRecords();
}

void LinkReferencePage::Button37Click()
{
    const QModelIndex current = m_ui->DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    // The grid shows DataSource1, an identity proxy, so its row numbers are ADOTable1's rows.
    const QString link = ADOTable1->fieldText(current.row(), QStringLiteral("WebsiteLink"));
    if (!link.isEmpty())
        Shell::open(link, 1);
}

void LinkReferencePage::DBGrid1DblClick()
{
    Button37Click();
}

// After every change of the rows: the columns as the grid shows them, and the first site current.
void LinkReferencePage::showRecords()
{
    QTableView* grid = m_ui->DBGrid1;
    for (const Column& column : kColumns) {
        // A field missing from the sheet gives -1 and keeps its default width.
        const int section = ADOTable1->fieldIndex(QLatin1String(column.field));
        if (section >= 0)
            grid->setColumnWidth(section, column.width);
    }
    const int hidden = ADOTable1->fieldIndex(QLatin1String(kHiddenField));
    if (hidden >= 0)
        grid->setColumnHidden(hidden, true);
    if (DataSource1->rowCount() > 0) {
        // When F6 is column 0 and hidden, the current cell goes to column 1 so that it is on a
        // visible column.
        const int first = hidden == 0 ? 1 : 0;
        grid->setCurrentIndex(DataSource1->index(0, first));
    }
}
