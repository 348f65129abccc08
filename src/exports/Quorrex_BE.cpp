#include "exports/Quorrex_BE.h"

#include "platform/LinkOrder.h"

#include "exports/BookmarkFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Guarded.h"
#include "platform/Progress.h"
#include "platform/TextFile.h"
#include "platform/UserFolders.h"
#include "store/PageContext.h"
#include "ui_Quorrex_BE.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QScopeGuard>

#include <algorithm>

TfrmQuorrexBE::TfrmQuorrexBE(const QStringList& categories, const QString& current, MainWindowHost* host,
                             QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmQuorrexBE>()), m_categories(categories), m_host(host)
{
    m_ui->setupUi(this);
    setFixedSize(508, 341);
    connect(m_ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::Button1Click));
    connect(m_ui->Button2, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::Button2Click));
    connect(m_ui->Button3, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::Button3Click));
    connect(m_ui->sBitBtn1, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::sBitBtn1Click));
    connect(m_ui->sBitBtn2, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::sBitBtn2Click));
    connect(m_ui->sBitBtn3, &QPushButton::clicked, this, guarded(this, &TfrmQuorrexBE::sBitBtn3Click));
    // Space on an entry ticks or unticks it once and goes no further: the list's own check handling
    // takes the key before its type-ahead search would.
    FormCreate(current);
    m_ui->CLB->installEventFilter(this);
}

TfrmQuorrexBE::~TfrmQuorrexBE() = default;

void TfrmQuorrexBE::FormCreate(const QString& current)
{
    m_ui->txtOF->setText(FileNames::withSeparator(UserFolders::desktopOrHome()));
    for (const QString& name : std::as_const(m_categories)) {
        auto* item = new QListWidgetItem(name, m_ui->CLB);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (current.isEmpty())
        return;
    const qsizetype index = LinkOrder::indexOfSame(m_categories, current);
    if (index >= 0)
        m_ui->CLB->item(static_cast<int>(index))->setCheckState(Qt::Checked);
}

bool TfrmQuorrexBE::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->CLB && event->type() == QEvent::Resize)
        sizeColumns();
    return QDialog::eventFilter(watched, event);
}

// Two columns of whole names: each column is half the list wide, or as wide as the widest entry needs.
// The list measures one entry for all (a long list stays quick), so it is told the size of the widest.
void TfrmQuorrexBE::sizeColumns()
{
    QListWidget* list = m_ui->CLB;
    const QFontMetrics metrics = list->fontMetrics();
    int widest = -1;
    int widestRow = -1;
    for (int i = 0; i < list->count(); ++i) {
        const int width = metrics.horizontalAdvance(list->item(i)->text());
        if (width > widest) {
            widest = width;
            widestRow = i;
        }
    }
    if (widestRow < 0)
        return;
    const QSize entry = list->sizeHintForIndex(list->model()->index(widestRow, 0));
    const int half = list->contentsRect().width() / 2;
    list->setGridSize(QSize(std::max(half, entry.width()), entry.height()));
}

void TfrmQuorrexBE::Button1Click()
{
    const QString folder = Dialogs::pickFolder(QStringLiteral("Select Directory"), QDir::rootPath());
    if (!folder.isEmpty())
        m_ui->txtOF->setText(QDir::toNativeSeparators(folder));
}

void TfrmQuorrexBE::Button2Click()
{
    const QString folder = m_ui->txtOF->text();
    if (folder.isEmpty())
        return;
    // The window goes whether the file was written or not; the error box follows it.
    const auto closeWindow = qScopeGuard([this] { close(); });
    QList<int> ticked;
    for (int i = 0; i < m_ui->CLB->count(); ++i) {
        if (m_ui->CLB->item(i)->checkState() == Qt::Checked)
            ticked.append(i);
    }
    BookmarkFile file;
    {
        Progress progress(QStringLiteral("Exporting bookmarks..."), ticked.size(), this);
        qsizetype done = 0;
        for (const int i : std::as_const(ticked)) {
            // Entry i is entry i of the main window's list: two names that differ in case only are two
            // categories. The category is read as the main window shows it, so the file holds what the
            // user sees.
            QStringList lines;
            if (m_host && m_host->showCategoryAt(i))
                lines = m_host->shownLines();
            // A big file grows by copying: that step waits aside while the windows paint.
            if (!file.hasRoomFor(m_categories.at(i), lines))
                progress.runAside([&] { file.makeRoomFor(m_categories.at(i), lines); });
            file.addCategory(m_categories.at(i), lines, [&progress] { progress.keepPainting(); });
            progress.setValue(++done);
        }
        // The file of a big library is joined, written and synced aside while the windows paint.
        const QString path = BookmarkFile::filePath(folder, QDateTime::currentDateTime());
        progress.runAside([&file, &path] { TextFile::writeBytes(path, file.takeBytes()); });
    }

    Dialogs::information(QStringLiteral("Bookmarks exporting process Completed!"));
}

void TfrmQuorrexBE::Button3Click()
{
    close();
}

void TfrmQuorrexBE::sBitBtn1Click()
{
    for (int i = 0; i < m_ui->CLB->count(); ++i)
        m_ui->CLB->item(i)->setCheckState(Qt::Checked);
}

void TfrmQuorrexBE::sBitBtn2Click()
{
    for (int i = 0; i < m_ui->CLB->count(); ++i)
        m_ui->CLB->item(i)->setCheckState(Qt::Unchecked);
}

void TfrmQuorrexBE::sBitBtn3Click()
{
    for (int i = 0; i < m_ui->CLB->count(); ++i) {
        QListWidgetItem* item = m_ui->CLB->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}
