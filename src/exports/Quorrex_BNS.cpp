/*
 * A modal share window that lists the services of a share table as checkable items and opens, for
 * each checked one, that service's address built from the edited title and URL. The table is
 * loaded in the constructor before the interface is built, and FormCreate adds one item per table
 * row in order, so item i of the list is row i of m_table, which Button1Click relies on. An event
 * filter on both edits, the list, its viewport and Label2 routes double-clicks, Enter and Escape
 * to the named handlers, each inside runGuarded.
 */
#include "exports/Quorrex_BNS.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "platform/WidgetEvents.h"
#include "tools/ServiceData.h"
#include "ui_Quorrex_BNS.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

// Passed as Shell::open's show mode for every opened service.
constexpr int kShowMode = 5;

bool isEnter(const QKeyEvent* key)
{
    // Both the main Return key and the keypad Enter count.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

void ShareTo(const TBNS& service, const QString& title, const QString& url)
{
    const QString address = ShareAddress(service, title, url);
    // An empty address from ShareAddress opens nothing, so one unusable service does not stop the
    // others.
    if (!address.isEmpty())
        Shell::open(address, kShowMode);
}

void ShowShareDialog(const QString& title, const QString& url, QWidget* parent)
{
    TfrmBNS frmBNS(parent);
    frmBNS.setTitleAndUrl(title, url);
    Modal::show(frmBNS);
}

TfrmBNS::TfrmBNS(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmBNS>())
{
    // The table first: a damaged file ends here, before the window lists anything.
    m_table = LoadShareTable(ServiceData::shareTablePath());
    m_ui->setupUi(this);
    // Escape only empties an edit.
    WidgetEvents::keepOpenOnEscape(this);
    FormCreate();
    connect(m_ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmBNS::Button1Click));
    connect(m_ui->Button2, &QPushButton::clicked, this, guarded(this, &TfrmBNS::Button2Click));
    for (QObject* watched :
         {static_cast<QObject*>(m_ui->txtTitle), static_cast<QObject*>(m_ui->txtUTS),
          static_cast<QObject*>(m_ui->bnslist), static_cast<QObject*>(m_ui->bnslist->viewport()),
          static_cast<QObject*>(m_ui->Label2)})
        watched->installEventFilter(this);
}

TfrmBNS::~TfrmBNS() = default;

void TfrmBNS::FormCreate()
{
    QListWidget* list = m_ui->bnslist;
    list->setWrapping(true);
    for (const TBNS& service : m_table) {
        auto* item = new QListWidgetItem(service.name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Four columns across the window's width, once the layout has given the list its size (room kept
    // for the vertical scroll bar); the rows scroll up and down, never sideways.
    layout()->activate();
    // Each cell is a quarter of the list width less 24 pixels kept for the scroll bar; a list 424
    // wide gives (424 - 24) / 4 = 100 per column, and each row is one text line plus 6.
    list->setGridSize(QSize((list->width() - 24) / 4, list->fontMetrics().height() + 6));
    // No item starts current, so OK does nothing until the user picks one.
    list->setCurrentRow(-1);
    // The window keeps the size the layout gave it, so the grid computed above stays four columns.
    setFixedSize(size());
}

void TfrmBNS::setTitleAndUrl(const QString& title, const QString& url)
{
    m_ui->txtTitle->setText(title);
    m_ui->txtUTS->setText(url);
}

void TfrmBNS::Button1Click()
{
    QListWidget* list = m_ui->bnslist;
    // Checked items alone are not enough: without a current item OK returns at once and the window
    // stays open.
    if (list->currentRow() < 0)
        return;
    // Services open in list order; i indexes m_table directly because list rows and table rows
    // match.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ShareTo(m_table.at(i), m_ui->txtTitle->text(), m_ui->txtUTS->text());
    accept();
}

void TfrmBNS::bnslistDblClick()
{
    Button1Click();
}

void TfrmBNS::bnslistKeyPress(QChar Key)
{
    if (Key == QChar(13))
        Button1Click();
}

void TfrmBNS::txtTitleKeyPress(QLineEdit* Sender, QChar Key)
{
    if (Key == QChar(27))
        Sender->clear();
}

void TfrmBNS::Button2Click()
{
    reject();
}

void TfrmBNS::Label2DblClick()
{
    Dialogs::plain(QString::number(m_ui->bnslist->count()));
}

bool TfrmBNS::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_ui->bnslist->viewport()) {
            // The second press of a double-click makes the item under it current, as a single press does.
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (QListWidgetItem* item = m_ui->bnslist->itemAt(at))
                m_ui->bnslist->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            runGuarded([this] { bnslistDblClick(); });
        } else if (watched == m_ui->Label2)
            runGuarded([this] { Label2DblClick(); });
        // Double-clicks are not consumed, so the list and label still handle them as usual.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the list shares and is consumed, so neither the list nor the dialog handles the
    // same key again.
    if (watched == m_ui->bnslist && isEnter(key)) {
        runGuarded([this] { bnslistKeyPress(QChar(13)); });
        return true;
    }
    // Escape in either edit is consumed after clearing it; other keys reach the edits unchanged.
    if ((watched == m_ui->txtTitle || watched == m_ui->txtUTS) && key->key() == Qt::Key_Escape) {
        runGuarded([this, watched] { txtTitleKeyPress(static_cast<QLineEdit*>(watched), QChar(27)); });
        return true;
    }
    return false;
}
