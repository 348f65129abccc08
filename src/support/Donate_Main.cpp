/*
 * Builds the support prompt from MakerSettings. Each address widget gets its address through
 * SupportUi::setAddress, and the wallet button is disabled while no wallet is set. At the first
 * show, FormShow puts HelpKeyword in place of each %s and sets chkShow from the registry value
 * named for Tag. Every closing that goes through done writes the check box back under that name as
 * "1" or "0", unless Tag is 0. Escape does not close the dialog, so it ends through Close
 * (Button1) or the title bar's close button.
 */
#include "support/Donate_Main.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/UserRegistry.h"
#include "platform/WidgetEvents.h"
#include "store/LinkStore.h"
#include "support/SupportPrompt.h"
#include "support/SupportUi.h"
#include "ui_Donate_Main.h"

#include <QScreen>

TfrmDonate::TfrmDonate(QWidget* parent, const MakerSettings& maker)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmDonate>()), m_wallet(maker.bitcoin)
{
    m_ui->setupUi(this);
    // The choice is made with "Close", which stores whether the window shows again.
    WidgetEvents::keepOpenOnEscape(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const int width = 480;
    // The height is the layout's height for a width of 480 when the layout has one, else the size
    // hint's height; both are then fixed.
    setFixedSize(width,
                 layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height());
    // Without autofill, the white Window colour would not paint the background.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    SupportUi::setTextColor(m_ui->Label11, 0x008000);
    SupportUi::setTextColor(m_ui->Label3, 33023);

    SupportUi::setAddress(m_ui->FB28, maker.socialPage, QStringLiteral("The maker's social page"));
    SupportUi::setAddress(m_ui->Image2, maker.facebookShare, QStringLiteral("The Facebook share address"));
    SupportUi::setAddress(m_ui->Image3, maker.twitterStatus, QStringLiteral("The Twitter status address"));
    SupportUi::setAddress(m_ui->Label3, maker.walletSignUp, QStringLiteral("The wallet sign-up address"));
    SupportUi::setAddress(m_ui->Button2, maker.donationPage, QStringLiteral("The donation page"));
    // An empty wallet leaves Image4 disabled, with a tooltip saying why.
    if (m_wallet.isEmpty()) {
        m_ui->Image4->setEnabled(false);
        m_ui->Image4->setToolTip(QStringLiteral("The donation wallet address is not set"));
    }

    connect(m_ui->Button2, &QPushButton::clicked, this, guarded(this, &TfrmDonate::Button2Click));
    for (QToolButton* picture : {m_ui->Image2, m_ui->Image3})
        connect(picture, &QToolButton::clicked, this, guarded([this, picture] { imgPaypalClick(picture); }));
    connect(m_ui->FB28, &QToolButton::clicked, this, guarded([this] { BClick(m_ui->FB28); }));
    // Label3 is not a button; its clicks come through WidgetEvents::onClick.
    WidgetEvents::onClick(m_ui->Label3, [this] { BClick(m_ui->Label3); });
    connect(m_ui->Image4, &QToolButton::clicked, this, guarded(this, &TfrmDonate::Image4Click));
    connect(m_ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmDonate::Button1Click));
}

TfrmDonate::~TfrmDonate() = default;

void TfrmDonate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show. Run again, it would find no %s left, and it would
    // double the "&" of HelpKeyword once more.
    if (m_shown)
        return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
    // It may open before the main window: centred on the desktop, not on a parent.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmDonate::FormShow()
{
    // Doubled so that a button or check box shows an "&" of the name instead of taking it as a mnemonic.
    HelpKeyword.replace(QLatin1String("&"), QLatin1String("&&"));
    const QString name = HelpKeyword;
    QString single = name;
    single.replace(QLatin1String("&&"), QLatin1String("&"));
    setWindowTitle(windowTitle().replace(QLatin1String("%s"), single));
    // Labels show "&" as it stands; the check box takes "&&" for one.
    m_ui->Label11->setText(m_ui->Label11->text().replace(QLatin1String("%s"), single));
    m_ui->Label1->setText(m_ui->Label1->text().replace(QLatin1String("%s"), single));
    m_ui->chkShow->setText(m_ui->chkShow->text().replace(QLatin1String("%s"), name));
    const QString value = ReadRegCU(SupportPrompt::registryKey(), SupportPrompt::valueName(Tag));
    // The registry value named for Tag decides, through showsAtStart, whether the box starts
    // checked.
    m_ui->chkShow->setChecked(SupportPrompt::showsAtStart(value));
}

void TfrmDonate::done(int result)
{
    // FormClose runs before the base done, so the choice is stored whatever the result. runGuarded
    // keeps an error from stopping the close.
    runGuarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmDonate::FormClose()
{
    // A Tag of 0 names no registry value, so nothing is stored.
    if (Tag == 0)
        return;
    const QString name = SupportPrompt::valueName(Tag);
    UserRegistry::writeString(SupportPrompt::registryKey(), name,
                              m_ui->chkShow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmDonate::Button2Click()
{
    SupportUi::openKeyword(m_ui->Button2, 5);
}

void TfrmDonate::imgPaypalClick(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 5);
}

void TfrmDonate::BClick(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 5);
}

void TfrmDonate::Image4Click()
{
    // The wallet is put in an input box so that the address can be selected and copied.
    Dialogs::inputBox(
        QStringLiteral("Support Us"),
        QStringLiteral("If you want to Support Our Software Development, you can Send a Donation to Our "
                       "BitCoin Address\n\nThanks!"),
        m_wallet);
}

void TfrmDonate::Button1Click()
{
    // close leads through reject to done, which stores the check box.
    close();
}
