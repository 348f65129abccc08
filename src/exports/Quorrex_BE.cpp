#include "exports/Quorrex_BE.h"

#include "platform/LinkOrder.h"

#include "exports/BookmarkFile.h"
#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "platform/Guarded.h"
#include "platform/TextFile.h"
#include "store/PageContext.h"
#include "ui_Quorrex_BE.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>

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
}

TfrmQuorrexBE::~TfrmQuorrexBE() = default;

void TfrmQuorrexBE::FormCreate(const QString& current)
{
    m_ui->txtOF->setText(
        FileNames::withSeparator(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)));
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
    BookmarkFile file;
    for (int i = 0; i < m_ui->CLB->count(); ++i) {
        if (m_ui->CLB->item(i)->checkState() != Qt::Checked)
            continue;
        const QString& name = m_categories.at(i);
        // The category is read as the main window shows it, so the file holds what the user sees.
        QStringList lines;
        if (m_host && m_host->showCategory(name))
            lines = m_host->shownLines();
        file.addCategory(name, lines);
    }
    TextFile::writeLines(BookmarkFile::filePath(folder, QDateTime::currentDateTime()), file.lines());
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
