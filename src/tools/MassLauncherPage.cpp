/*
 * Connects the launcher page's three buttons and its drop target to their handlers, each wrapped
 * by guarded. Button35Click turns each line of the list into an address with NormalizeURL and
 * opens the non-empty ones in list order. Button34Click replaces the list with the clipboard's
 * text, and Button36Click empties it. dropMLLDrop loads the first dropped ".txt" file into the
 * registered memo it landed on. An event filter on the list's viewport turns mouse releases there
 * into linkListClicked.
 */
#include "tools/MassLauncherPage.h"

#include "platform/FileDrop.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/MemoLines.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "tools/URLRoutines.h"
#include "ui_MassLauncherPage.h"

#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>

MassLauncherPage::MassLauncherPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::MassLauncherPage>()), m_dropMLL(new FileDropTarget(this))
{
    m_ui->setupUi(this);
    connect(m_ui->Button35, &QPushButton::clicked, this, guarded(this, &MassLauncherPage::Button35Click));
    connect(m_ui->Button34, &QPushButton::clicked, this, guarded(this, &MassLauncherPage::Button34Click));
    connect(m_ui->Button36, &QPushButton::clicked, this, guarded(this, &MassLauncherPage::Button36Click));
    connect(m_dropMLL, &FileDropTarget::dropped, this, guarded(this, &MassLauncherPage::dropMLLDrop));
    m_ui->Button34->setIcon(Icons::get(Icon::Paste));
    m_ui->Button35->setIcon(Icons::get(Icon::Go));
    // The filter goes on the viewport rather than the editor, because a plain text edit receives
    // its mouse events through its viewport.
    m_ui->LinkList->viewport()->installEventFilter(this);
}

QWidget* MassLauncherPage::linkList() const
{
    return m_ui->LinkList;
}

bool MassLauncherPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->LinkList->viewport() && event->type() == QEvent::MouseButtonRelease)
        emit linkListClicked();
    // The event is passed on to the base filter after the signal, so the list still handles the
    // click itself.
    return QWidget::eventFilter(watched, event);
}

MassLauncherPage::~MassLauncherPage() = default;

void MassLauncherPage::Button35Click()
{
    for (const QString& line : memoLines(m_ui->LinkList)) {
        // An empty line would hand an empty address to the desktop, which opens nothing useful.
        const QString address = NormalizeURL(line);
        if (!address.isEmpty())
            Shell::open(address, 1);
    }
}

void MassLauncherPage::Button34Click()
{
    m_ui->LinkList->setPlainText(QGuiApplication::clipboard()->text());
}

void MassLauncherPage::Button36Click()
{
    m_ui->LinkList->clear();
}

void MassLauncherPage::dropMLLDrop(QWidget* Sender, const QStringList& files)
{
    // Sender is the control the drop landed on. A control that is not a plain text memo, or is not
    // registered with this drop target, is ignored, and so is an empty file list.
    auto* memo = qobject_cast<QPlainTextEdit*>(Sender);
    if (!memo || files.isEmpty() || !m_dropMLL->isRegistered(memo))
        return;
    // Only the first file counts, and its suffix is compared in lower case: "notes.TXT" loads,
    // while "notes.csv" or a name with no suffix does nothing.
    if (QFileInfo(files.first()).suffix().toLower() != QLatin1String("txt"))
        return;
    // Read first: a file that cannot be read leaves the memo as it was.
    setMemoLines(memo, TextFile::readLines(files.first()));
}
