#include "exports/MyLinksPage.h"

#include "exports/MyLinksExport.h"
#include "exports/MyLinksWorker.h"
#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/SWSystem.h"
#include "platform/Shell.h"
#include "store/LinkLibrary.h"
#include "store/LinkStore.h"
#include "ui_MyLinksPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

#include <cerrno>

// The resources live in a static library: they are registered by hand, outside any namespace.
static void initMyLinksResources()
{
    Q_INIT_RESOURCE(mylinks);
}

namespace {

const QString kExport = QStringLiteral("EXPORT");
const QString kAbort = QStringLiteral("ABORT");
const QString kTemplateItem = QStringLiteral(":/mylinks/MyLink");
// Rows of MLCat added at a time.
constexpr qsizetype kFillRows = 4096;

bool isIdCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

} // namespace

MyLinksPage::MyLinksPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MyLinksPage>()), m_context(context),
      trdML(new MyLinksWorker(this)), m_tempFolder(TempFolder2())
{
    initMyLinksResources();
    m_ui->setupUi(this);
    m_ui->mlVisit->setIcon(Icons::get(Icon::View));
    m_ui->sBitBtn24->setIcon(Icons::get(Icon::Folder));
    m_ui->MLCat->installEventFilter(this);
    m_ui->MLCat->viewport()->installEventFilter(this);
    m_ui->txtID->installEventFilter(this);
    // Text that arrives other than by a key (the context menu's Paste) keeps to the same characters.
    m_ui->txtID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]*")), m_ui->txtID));

    for (QRadioButton* choice : {m_ui->mlLocal, m_ui->mlNet, m_ui->mlBoth})
        connect(choice, &QRadioButton::clicked, this, guarded(this, &MyLinksPage::mlLocalClick));
    connect(m_ui->sBitBtn20, &QPushButton::clicked, this, guarded(this, &MyLinksPage::sBitBtn20Click));
    connect(m_ui->sBitBtn21, &QPushButton::clicked, this, guarded(this, &MyLinksPage::sBitBtn21Click));
    connect(m_ui->sBitBtn22, &QPushButton::clicked, this, guarded(this, &MyLinksPage::sBitBtn22Click));
    connect(m_ui->sBitBtn23, &QPushButton::clicked, this, guarded(this, &MyLinksPage::sBitBtn23Click));
    connect(m_ui->sBitBtn24, &QToolButton::clicked, this, guarded(this, &MyLinksPage::sBitBtn24Click));
    connect(trdML, &MyLinksWorker::progressed, m_ui->pbML, &QProgressBar::setValue);
    connect(trdML, &MyLinksWorker::completed, this, guarded(this, &MyLinksPage::trdMLWorkComplete));
    m_fillTimer = new QTimer(this);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, guarded([this] { fillSome(kFillRows); }));
}

MyLinksPage::~MyLinksPage() = default;

bool MyLinksPage::isExporting() const
{
    return trdML->isWorking();
}

void MyLinksPage::refillCategories()
{
    const QStringList names = categoryNames();
    QListWidget* list = m_ui->MLCat;
    // Refilled at every activation, after every message box too: when the names are those the list was
    // (or is being) filled from, a refill would change nothing.
    if (names == m_filledFrom && (fillPending() || list->count() == m_filledCount))
        return;
    // Marks and the current row stay with the names that stay, those not listed yet included.
    QSet<QString> checked = m_fillChecked;
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (item->checkState() == Qt::Checked)
            checked.insert(item->text());
    }
    const QString current = list->currentItem() ? list->currentItem()->text() : m_fillCurrent;
    QStringList unique;
    unique.reserve(names.size());
    QSet<QString> seen;
    seen.reserve(names.size());
    for (const QString& name : names) {
        const qsizetype before = seen.size();
        seen.insert(name);
        if (seen.size() != before)
            unique.append(name);
    }
    list->setUniformItemSizes(true);
    list->clear();
    m_filledFrom = names;
    m_filledCount = -1;
    m_fillNames = unique;
    m_fillAt = 0;
    m_fillChecked = checked;
    m_fillCurrent = current;
    // A library of many thousand categories must not hold the window: the first rows now, the others
    // while the program waits for input (sooner where the list is used).
    fillSome(kFillRows);
    if (fillPending())
        m_fillTimer->start();
}

bool MyLinksPage::fillPending() const
{
    return m_fillAt < m_fillNames.size();
}

void MyLinksPage::fillSome(qsizetype rows)
{
    QListWidget* list = m_ui->MLCat;
    const qsizetype end = std::min(m_fillNames.size(), m_fillAt + rows);
    if (m_fillAt < end) {
        list->setUpdatesEnabled(false);
        const auto resume = qScopeGuard([list] { list->setUpdatesEnabled(true); });
        const int first = list->count();
        // One insertion for the rows, and their flags and marks set before they are drawn: one notice
        // for all of them below, not two for each.
        list->addItems(m_fillNames.mid(m_fillAt, end - m_fillAt));
        QListWidgetItem* currentItem = nullptr;
        {
            const QSignalBlocker quiet(list->model());
            for (int row = first; row < list->count(); ++row) {
                QListWidgetItem* item = list->item(row);
                const QString& name = m_fillNames.at(m_fillAt + (row - first));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(m_fillChecked.contains(name) ? Qt::Checked : Qt::Unchecked);
                if (!m_fillCurrent.isNull() && name == m_fillCurrent)
                    currentItem = item;
            }
        }
        QAbstractItemModel* model = list->model();
        emit model->dataChanged(model->index(first, 0), model->index(list->count() - 1, 0));
        if (currentItem)
            list->setCurrentItem(currentItem);
        m_fillAt = end;
    }
    if (!fillPending()) {
        m_fillTimer->stop();
        m_filledCount = list->count();
        m_fillNames.clear();
        m_fillAt = 0;
        m_fillChecked.clear();
        m_fillCurrent.clear();
    }
}

void MyLinksPage::finishFill()
{
    if (fillPending())
        fillSome(m_fillNames.size());
}

void MyLinksPage::showEvent(QShowEvent* event)
{
    finishFill();
    QWidget::showEvent(event);
}

void MyLinksPage::FormClose()
{
    if (!trdML->isWorking())
        return;
    trdML->requestCancel();
    trdML->waitForEnd();
}

QStringList MyLinksPage::categoryNames() const
{
    if (m_names)
        return m_names();
    return m_context.library ? m_context.library->categories() : QStringList();
}

QString MyLinksPage::dataPath() const
{
    if (!m_dataPath.isEmpty())
        return FileNames::withSeparator(m_dataPath);
    return m_context.library ? m_context.library->store().dataPath() : QString();
}

QString MyLinksPage::TempFolder2()
{
    return SWSystem::GetTempDir();
}

QByteArray MyLinksPage::mxStorage1() const
{
    QFile item(kTemplateItem);
    if (!item.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(kTemplateItem, item.errorString());
    return MyLinks::unpack(item.readAll());
}

void MyLinksPage::sBitBtn20Click()
{
    if (trdML->isWorking()) {
        trdML->requestCancel();
        return;
    }
    // The export works on the list as it stands now; the list stays free to change under it.
    finishFill();
    QList<MyLinksItem> items;
    for (int row = 0; row < m_ui->MLCat->count(); ++row) {
        const QListWidgetItem* item = m_ui->MLCat->item(row);
        items.append({item->text(), item->checkState() == Qt::Checked});
    }
    auto job = std::make_unique<MyLinksExport>(LinkStore(dataPath()), items, mxStorage1(), m_tempFolder);
    job->setStepHook(m_stepHook);
    job->setHomePage(m_homePage);
    m_ui->pbML->setRange(0, MyLinks::progressMaximum(int(items.size())));
    m_ui->pbML->setValue(0);
    m_ui->txtID->setEnabled(false);
    trdML->start(std::move(job));
    m_ui->sBitBtn20->setText(kAbort);
}

void MyLinksPage::trdMLWorkComplete(bool cancelled, const QString& error)
{
    m_ui->txtID->setEnabled(true);
    if (!error.isEmpty())
        Dialogs::error(error);
    m_ui->pbML->setValue(m_ui->pbML->maximum());
    m_ui->sBitBtn20->setText(kExport);
    Dialogs::plain(cancelled ? QStringLiteral("Exporting process ABORTED!")
                             : QStringLiteral("Exporting Process Completed!"));
}

void MyLinksPage::setAllChecks(const std::function<bool(bool)>& mark)
{
    finishFill();
    for (int row = 0; row < m_ui->MLCat->count(); ++row) {
        QListWidgetItem* item = m_ui->MLCat->item(row);
        item->setCheckState(mark(item->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked);
    }
}

void MyLinksPage::sBitBtn21Click()
{
    setAllChecks([](bool) { return true; });
}

void MyLinksPage::sBitBtn22Click()
{
    setAllChecks([](bool) { return false; });
}

void MyLinksPage::sBitBtn23Click()
{
    setAllChecks([](bool was) { return !was; });
}

void MyLinksPage::sBitBtn24Click()
{
    const QString folderOfData = dataPath();
    if (folderOfData.isEmpty())
        return;
    // The image-link extractor writes into "output": the same folder.
    const QString folder = FileNames::resolve(folderOfData, QStringLiteral("Output"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw AppError::cannotCreate(folder,
                                     AppError::systemText(QFileInfo::exists(folder) ? EEXIST : EACCES));
    Shell::open(folder, 5);
}

void MyLinksPage::mlLocalClick()
{
    const bool other = !m_ui->mlLocal->isChecked();
    m_ui->txtID->setEnabled(other);
    m_ui->mlVisit->setEnabled(other);
}

bool MyLinksPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->MLCat->viewport() && event->type() == QEvent::Resize) {
        // Three columns of names, filled top to bottom.
        const int width = qMax(40, m_ui->MLCat->viewport()->width() / 3 - 1);
        m_ui->MLCat->setGridSize(QSize(width, m_ui->MLCat->fontMetrics().height() + 6));
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_ui->MLCat && MLCatKeyPress(key))
            return true;
        if (watched == m_ui->txtID && txtIDKeyPress(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool MyLinksPage::MLCatKeyPress(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Space)
        return false;
    finishFill();
    // Space toggles the current check mark once and goes no further (no search by typed text).
    if (QListWidgetItem* item = m_ui->MLCat->currentItem())
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

bool MyLinksPage::txtIDKeyPress(const QKeyEvent* key)
{
    // Control letters (paste, cut, select all) are typed keys too and go like every other one.
    if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return true;
    const QString text = key->text();
    const bool passes = text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                        (text.size() == 1 && isIdCharacter(text.front()));
    return !passes;
}
