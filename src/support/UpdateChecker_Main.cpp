/*
 * Drives the update-check dialog. Each of three server buttons keeps its base address in
 * HelpKeyword; choosing one sets UpdateURL, and BitBtn1Click downloads that address into the temp
 * folder, reads the section for the program number taken from Tag, and compares its version with
 * the current-version label. The result label then carries either the vetted download link, opened
 * in the browser on click, or an empty address. The constructor selects the second server, so
 * UpdateURL is set before any click; server text is always shown as plain text, elided to a width
 * fixed at construction.
 */
#include "support/UpdateChecker_Main.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "platform/WidgetEvents.h"
#include "support/SupportUi.h"
#include "support/UpdateCheck.h"
#include "support/UpdateDownload.h"
#include "ui_UpdateChecker_Main.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <cerrno>

namespace {

const QString kFailed = QStringLiteral("Update Check failed!");
const QString kFailedText =
    QStringLiteral("Update Check failed!\n\nPlease check your Internet Connection or Choose another Server!");

constexpr unsigned kGreen = 0x008000;
constexpr unsigned kBlue = 0xFF0000;
constexpr unsigned kRed = 0x0000FF;
constexpr unsigned kHeader = 10245416;

const QString kNoServer =
    QStringLiteral("The update server is not set: set Server2 in the [Update] section of "
                   "maker.ini in the program's folder");

// A hint guesses markup as a label does; a text from a settings file that looks like markup is shown
// escaped, as written.
QString plainHint(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // white-space:pre keeps the line breaks and runs of blanks the plain hint had, now that it is
    // shown as rich text.
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

TfrmUCheck::TfrmUCheck(QWidget* parent, const MakerSettings& maker)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmUCheck>()), m_connected(&UpdateDownloader::isConnected)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The result line takes its room from the start, so the fixed window has space for it.
    QSizePolicy keepRoom = m_ui->lblRes->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_ui->lblRes->setSizePolicy(keepRoom);
    m_ui->lblRes->setMinimumWidth(m_ui->lblRes->fontMetrics().horizontalAdvance(
        QStringLiteral("NEW Updates Available, Click here to Download!")));
    // What the server sends is shown as written, never as markup; a long version is cut to the room of
    // its column instead of widening the window.
    for (QLabel* label : {m_ui->lblCurrent, m_ui->lblLatest, m_ui->lblRes})
        label->setTextFormat(Qt::PlainText);
    m_ui->lblLatest->setSizePolicy(QSizePolicy::Ignored, m_ui->lblLatest->sizePolicy().verticalPolicy());
    // Half the result line's width less one spacing: a 400-pixel result line with spacing 6 leaves
    // 194 pixels for the latest version.
    m_latestRoom = m_ui->lblRes->minimumWidth() / 2 - layout()->spacing();
    // SetFixedSize pins the dialog to its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The header panels keep their own colour whatever the skin says.
    SupportUi::setBackground(m_ui->Shape1, kHeader);
    SupportUi::setBackground(m_ui->Shape2, kHeader);
    SupportUi::setTextColor(m_ui->Label1, 0xFFFFFF);
    SupportUi::setTextColor(m_ui->Label2, 0xFFFFFF);
    SupportUi::setTextColor(m_ui->BitBtn1, kGreen);

    QToolButton* const servers[3] = {m_ui->srv1, m_ui->srv2, m_ui->srv4};
    for (int i = 0; i < 3; ++i) {
        const QString base = maker.updateServer[i];
        // The base goes straight onto the property, not through setAddress, so a button without a
        // server stays enabled, and ServerSelect disables the check button instead.
        servers[i]->setProperty("HelpKeyword", base);
        QString hint = QStringLiteral("Server %1 : %2")
                           .arg(servers[i]->text(), base.isEmpty() ? QStringLiteral("not set") : base);
        if (i != 1)
            hint += QStringLiteral(" (DEAD)");
        servers[i]->setToolTip(plainHint(hint));
        connect(servers[i], &QToolButton::clicked, this,
                guarded([this, button = servers[i]] { ServerSelect(button); }));
    }
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, guarded(this, &TfrmUCheck::BitBtn1Click));
    WidgetEvents::onClick(m_ui->lblRes, [this] { lblResClick(); });
    FormCreate();
}

TfrmUCheck::~TfrmUCheck() = default;

void TfrmUCheck::FormCreate()
{
    // Selecting the second server sets UpdateURL and the check button's state before the dialog is
    // shown.
    ServerSelect(m_ui->srv2);
}

void TfrmUCheck::setCurrentVersion(const QString& versionLabel)
{
    m_ui->lblCurrent->setText(UpdateCheck::trimmedVersion(versionLabel));
}

void TfrmUCheck::ServerSelect(QToolButton* Sender)
{
    const QString base = SupportUi::helpKeyword(Sender);
    // With an empty base UpdateURL is just "/update.php", which isWebAddress rejects, so no
    // download is tried from it.
    UpdateURL = base + QStringLiteral("/update.php");
    // Without a server the check cannot ask anyone.
    m_ui->BitBtn1->setEnabled(!base.isEmpty());
    m_ui->BitBtn1->setToolTip(base.isEmpty() ? kNoServer : QString());
}

void TfrmUCheck::showFailure()
{
    m_ui->lblRes->setText(kFailed);
    // Clearing the address makes a click on the failure text open nothing.
    m_ui->lblRes->setProperty("HelpKeyword", QString());
    SupportUi::setTextColor(m_ui->lblRes, kRed);
    m_ui->lblRes->setVisible(true);
    m_ui->lblLatest->setText(QStringLiteral("-"));
}

void TfrmUCheck::showLatest(const QString& version)
{
    // The text is cut on the right with an ellipsis once it is wider than m_latestRoom pixels.
    m_ui->lblLatest->setText(
        m_ui->lblLatest->fontMetrics().elidedText(version, Qt::ElideRight, m_latestRoom));
}

void TfrmUCheck::BitBtn1Click()
{
    // A failed connection test ends the check before the button is disabled or any file is
    // touched.
    if (!m_connected()) {
        showFailure();
        Dialogs::error(QStringLiteral("You're not Connected to Internet!"));
        return;
    }

    // Only a file this check wrote is read: a stale or planted update.ini never counts.
    QString file;
    bool fetched = false;
    // Disabled during the download and enabled again below, whether the download succeeded, failed
    // or threw.
    m_ui->BitBtn1->setEnabled(false);
    try {
        const QString folder = UpdateCheck::GetTempFolder();
        if (folder.isEmpty())
            throw AppError(kFailed);
        file = folder + UpdateCheck::updateFileName();
        const QFileInfo info(file);
        // An existing file, or a link whose target is gone, is removed first; if removal fails,
        // fetched stays false and the old content is never read.
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file))
            throw AppError::cannotCreate(file, AppError::systemText(EACCES));
        // fetched is true only when the whole reply was written to file.
        fetched = UpdateDownloader(m_timeoutMs).DownloadToFile(UpdateURL, file);
    } catch (const std::exception&) {
        // Only a throw before or during the download lands here; the result labels are still set
        // below from the default info.
        showFailure();
        Dialogs::plain(kFailedText);
    }
    m_ui->BitBtn1->setEnabled(true);

    // Only the low byte of Tag counts: Tag 284 (0x11C) gives program 28 (0x1C).
    ProgramNo = Tag & 0xFF;
    const UpdateCheck::UpdateInfo info =
        fetched ? UpdateCheck::readUpdateFile(file, ProgramNo) : UpdateCheck::UpdateInfo{};
    showLatest(info.version);
    // The current version is read back from the label, so setCurrentVersion must have run; an
    // empty label is never counted older.
    if (UpdateCheck::IsNewerVersion(m_ui->lblCurrent->text(), info.version)) {
        m_ui->lblRes->setText(QStringLiteral("NEW Updates Available, Click here to Download!"));
        // The link was vetted by readUpdateFile and may be empty; lblResClick checks it again
        // before opening.
        m_ui->lblRes->setProperty("HelpKeyword", info.link);
        SupportUi::setTextColor(m_ui->lblRes, kGreen);
        m_ui->lblRes->setCursor(Qt::PointingHandCursor);
    } else {
        m_ui->lblRes->setText(QStringLiteral("NO Updates Available"));
        m_ui->lblRes->setProperty("HelpKeyword", QString());
        SupportUi::setTextColor(m_ui->lblRes, kBlue);
        m_ui->lblRes->setCursor(Qt::ArrowCursor);
    }
    m_ui->lblRes->setVisible(true);
    // A "-" version means no file, no section or no Version key; the failure overwrites the result
    // just shown.
    if (info.version == QLatin1String("-")) {
        showFailure();
        Dialogs::error(kFailedText);
    }
}

void TfrmUCheck::lblResClick()
{
    const QString link = SupportUi::helpKeyword(m_ui->lblRes);
    // The address is vetted again at the point of use, so only an http or https address reaches
    // the shell.
    if (UpdateCheck::isWebAddress(link))
        Shell::open(link, 5);
}
