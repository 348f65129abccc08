/*
 * Page around an embedded web view. A search sets the user agent and navigates to the endpoint's
 * search address. It also stores the harvest mode on the harvest button, so GetLink later reads
 * either the document's links or its HTML and appends the addresses to the list. The list's items
 * open on Enter and go on Delete, and the save buttons write the list into the output folder under
 * DataPath. Every button handler is connected through guarded, and the event filter's handlers run
 * through runGuarded.
 */
#include "tools/ImageLinkPage.h"

#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/SettingsFiles.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"
#include "tools/ImageLinkHarvest.h"
#include "ui_ImageLinkPage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <cerrno>

namespace {

// Name of the dynamic property on sBitBtn16 that holds the harvest mode: 1 reads links, 2 reads
// HTML. Before any search it is unset and reads as 0.
const char kTag[] = "Tag";

// Empty text when the resource cannot be opened. A missing data file then gives an empty endpoint,
// and a missing help page gives an empty view.
QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

const QString ImageLinkPage::kDesktopAgent =
    QStringLiteral("Mozilla/5.0 (compatible, MSIE 11, Windows NT 6.3; Trident/7.0; rv:11.0) like Gecko");
const QString ImageLinkPage::kMobileAgent =
    QStringLiteral("Mozilla/5.0 (compatible; MSIE 9.0; Windows Phone OS 7.5; Trident/5.0; IEMobile/9.0)");
const QString ImageLinkPage::kLiveEditScript =
    QStringLiteral("javascript:document.body.contentEditable='true'; document.designMode='on'; void 0");

ImageLinkPage::ImageLinkPage(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::ImageLinkPage>())
{
    // Registers the imagelinks resources so the ":/imagelinks/" paths below and in loadHelp can be
    // read; it must come before them.
    Q_INIT_RESOURCE(imagelinks);
    m_ui->setupUi(this);
    m_ui->sBitBtn19->setIcon(Icons::get(Icon::Folder));
    m_ui->WB->setUserAgent(kDesktopAgent);
    // The program's folder is its data folder until the window says otherwise.
    setDataPath(QCoreApplication::applicationDirPath());
    // The endpoint is read once here; setSearchEndpoint replaces it later.
    m_endpoint = ImageLinkHarvest::endpointFrom(TextFile::splitLines(
        resourceText(SettingsFiles::path(QStringLiteral(":/imagelinks/ImageSearch.txt")))));

    connect(m_ui->sBitBtn13, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn13Click));
    connect(m_ui->TTS, &QLineEdit::returnPressed, this, guarded(this, &ImageLinkPage::sBitBtn13Click));
    connect(m_ui->UA1, &QRadioButton::clicked, this, guarded(this, &ImageLinkPage::UA1Click));
    connect(m_ui->UA2, &QRadioButton::clicked, this, guarded(this, &ImageLinkPage::UA2Click));
    connect(m_ui->sBitBtn11, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn11Click));
    connect(m_ui->sBitBtn12, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn12Click));
    connect(m_ui->sBitBtn16, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn16Click));
    connect(m_ui->sBitBtn17, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn17Click));
    connect(m_ui->sBitBtn14, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn14Click));
    connect(m_ui->sBitBtn15, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn15Click));
    connect(m_ui->sBitBtn19, &QToolButton::clicked, this, guarded(this, &ImageLinkPage::sBitBtn19Click));
    connect(m_ui->Button54, &QPushButton::clicked, this, guarded(this, &ImageLinkPage::Button54Click));
    // Double clicks on both labels and key presses on the list reach eventFilter through these
    // filters.
    m_ui->Label58->installEventFilter(this);
    m_ui->Label62->installEventFilter(this);
    m_ui->listLinks->installEventFilter(this);
}

ImageLinkPage::~ImageLinkPage() = default;

bool ImageLinkPage::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on either label toggles the Live Edit button. Returning true keeps the label
    // from seeing the event.
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == m_ui->Label58 || watched == m_ui->Label62)) {
        runGuarded([this] { Label58DblClick(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_ui->listLinks) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // taken is set only when listLinksKeyDown returns. While it stays false, the list handles
        // the key itself.
        bool taken = false;
        runGuarded([&] { taken = listLinksKeyDown(key); });
        return taken;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageLinkPage::setDataPath(const QString& dataPath)
{
    // The trailing separator lets outputFolder resolve "output" inside this folder.
    DataPath = FileNames::withSeparator(dataPath);
}

void ImageLinkPage::setSearchEndpoint(const QString& endpoint)
{
    m_endpoint = endpoint;
}

WebView* ImageLinkPage::WB() const
{
    return m_ui->WB;
}

void ImageLinkPage::loadHelp()
{
    // At every activation of the window: the window goes on while the view loads it.
    m_ui->WB->showHTMLString(resourceText(QStringLiteral(":/imagelinks/help.htm")));
}

int ImageLinkPage::harvestMode() const
{
    return m_ui->sBitBtn16->property(kTag).toInt();
}

void ImageLinkPage::sBitBtn13Click()
{
    const QString keyword = m_ui->TTS->text();
    // An empty keyword changes neither the mode nor the agent.
    if (keyword.isEmpty())
        return;
    // The mode is fixed at search time. Switching the radio buttons afterwards changes nothing
    // until the next search.
    m_ui->sBitBtn16->setProperty(kTag, m_ui->UA1->isChecked() ? 1 : 2);
    // An empty agent box keeps whatever agent the view already has.
    if (!m_ui->txtUA->text().isEmpty())
        m_ui->WB->setUserAgent(m_ui->txtUA->text());
    // Stopping first cancels a load still running before the new address is given.
    m_ui->WB->stop();
    m_ui->WB->navigate(ImageLinkHarvest::searchAddress(m_endpoint, keyword));
}

void ImageLinkPage::UA1Click()
{
    m_ui->txtUA->setText(kDesktopAgent);
}

void ImageLinkPage::UA2Click()
{
    m_ui->txtUA->setText(kMobileAgent);
}

void ImageLinkPage::sBitBtn11Click()
{
    m_ui->WB->stop();
}

void ImageLinkPage::sBitBtn12Click()
{
    m_ui->WB->reload();
}

void ImageLinkPage::sBitBtn16Click()
{
    GetLink();
}

void ImageLinkPage::GetLink()
{
    switch (harvestMode()) {
    case 1:
        appendLinks(ImageLinkHarvest::fromLinks(m_ui->WB->GetDocumentLinks()));
        break;
    case 2: {
        // The source passes through the mGILE memo, and the harvest works on the memo's text.
        m_ui->mGILE->setPlainText(m_ui->WB->GetDocumentHTML());
        appendLinks(ImageLinkHarvest::fromHtml(m_ui->mGILE->toPlainText()));
        break;
    }
    default:
        break;
    }
}

void ImageLinkPage::appendLinks(const QStringList& entries)
{
    m_ui->listLinks->addItems(entries);
}

QStringList ImageLinkPage::links() const
{
    QStringList entries;
    for (int i = 0; i < m_ui->listLinks->count(); ++i)
        entries.append(m_ui->listLinks->item(i)->text());
    return entries;
}

void ImageLinkPage::sBitBtn17Click()
{
    m_ui->listLinks->clear();
}

QString ImageLinkPage::outputFolder() const
{
    const QString folder = FileNames::resolve(DataPath, QStringLiteral("output"));
    // An existing folder is used as is. When mkpath fails without setting errno, EACCES stands in
    // for the error text.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw AppError::cannotCreate(folder, AppError::systemText(errno ? errno : EACCES));
    return FileNames::withSeparator(folder);
}

void ImageLinkPage::sBitBtn14Click()
{
    const QStringList entries = links();
    if (entries.isEmpty())
        return;
    // Throws before anything is written if the folder cannot be made.
    const QString folder = outputFolder();
    // The stamp has one-second resolution: two saves in the same second give the same file name.
    TextFile::writeLines(folder + ImageLinkHarvest::textListName(QDateTime::currentDateTime()), entries);
}

void ImageLinkPage::sBitBtn15Click()
{
    const QStringList entries = links();
    if (entries.isEmpty())
        return;
    const QString folder = outputFolder();
    TextFile::writeLines(folder + ImageLinkHarvest::htmlListName(QDateTime::currentDateTime()),
                         ImageLinkHarvest::htmlListLines(entries));
}

void ImageLinkPage::sBitBtn19Click()
{
    const QString folder = outputFolder();
    // cleanPath drops the trailing separator that outputFolder adds.
    Shell::open(QDir::cleanPath(folder), 1);
}

void ImageLinkPage::Button54Click()
{
    m_ui->WB->ExecScript(kLiveEditScript, QStringLiteral("javascript"));
}

void ImageLinkPage::Label58DblClick()
{
    // isHidden is true for a hidden button, so this shows it; for a shown button it hides it.
    m_ui->Button54->setVisible(m_ui->Button54->isHidden());
}

bool ImageLinkPage::listLinksKeyDown(int Key)
{
    QListWidget* list = m_ui->listLinks;
    // Without a current item even Enter and Delete go to the list itself.
    if (!list->currentItem())
        return false;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Every selected item opens, not only the current one.
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected())
                Shell::open(list->item(i)->text(), 1);
        }
        return true;
    }
    if (Key == Qt::Key_Delete) {
        // Going backwards keeps the rows not yet visited at their indices while takeItem removes
        // rows. delete frees each taken item.
        for (int i = list->count() - 1; i >= 0; --i) {
            if (list->item(i)->isSelected())
                delete list->takeItem(i);
        }
        return true;
    }
    return false;
}
