/*
 * Builds the Support Us page from the maker's settings and routes its clicks. The constructor
 * colours the links and gives each picture, sign-up label and Payeer amount button its address, or
 * switches it off with a hint. It also fills the wallet boxes and disables CoinPayments, Skrill
 * and the mobile button when their values are missing. The handlers open stored addresses, copy
 * wallet text, build the CoinPayments and Skrill addresses from m_maker at click time, or show a
 * message.
 */
#include "support/SupportPage.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "platform/WidgetEvents.h"
#include "support/ContributorPage.h"
#include "support/Donations.h"
#include "support/SupportCommands.h"
#include "support/SupportUi.h"
#include "ui_SupportPage.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Label40's caption switches between these two texts as the pointer enters and leaves it.
const QString kDonation = QStringLiteral("4. Make a Donation");
const QString kDonationHover = QStringLiteral("4. Make a Donation & \"Save us from Collapse\"");

// A wallet box with no address shows that it is not set, and its "Copy" is switched off.
void setWallet(QLineEdit* edit, QPushButton* copy, const QString& address, const QString& coin)
{
    edit->setText(address);
    // The box is still filled with the empty text so the placeholder shows; Copy is switched off
    // because there is nothing to copy.
    if (address.isEmpty()) {
        edit->setPlaceholderText(QStringLiteral("not set"));
        copy->setEnabled(false);
        copy->setToolTip(QStringLiteral("The %1 wallet address is not set").arg(coin));
    }
}

} // namespace

SupportPage::SupportPage(QWidget* parent, const MakerSettings& maker)
    : QWidget(parent), m_ui(std::make_unique<Ui::SupportPage>()), m_maker(maker)
{
    m_ui->setupUi(this);
    SupportUi::setTextColor(m_ui->Label40, 3972662);
    for (QLabel* link : {m_ui->Label44, m_ui->Label48, m_ui->Label50, m_ui->Label51, m_ui->Label55})
        SupportUi::setTextColor(link, 0xFF0000);

    SupportUi::setAddress(m_ui->Label44, maker.supportPage, QStringLiteral("The support page"));
    SupportUi::setAddress(m_ui->Image1, maker.facebookShare, QStringLiteral("The Facebook share address"));
    SupportUi::setAddress(m_ui->Image4, maker.twitterStatus, QStringLiteral("The Twitter status address"));
    SupportUi::setAddress(m_ui->Image3, maker.alternativeTo, QStringLiteral("The AlternativeTo address"));
    SupportUi::setAddress(m_ui->Image2, maker.socialPage, QStringLiteral("The maker's social page"));
    SupportUi::setAddress(m_ui->Label48, maker.walletSignUp, QStringLiteral("The wallet sign-up address"));
    SupportUi::setAddress(m_ui->Label50, maker.coinPaymentsSignUp,
                          QStringLiteral("The CoinPayments sign-up address"));
    SupportUi::setAddress(m_ui->Label51, maker.payeerSignUp, QStringLiteral("The Payeer sign-up address"));
    SupportUi::setAddress(m_ui->Label55, maker.skrillSignUp, QStringLiteral("The Skrill sign-up address"));
    setWallet(m_ui->suBTC, m_ui->subBTC, maker.bitcoin, QStringLiteral("Bitcoin"));
    setWallet(m_ui->suLTC, m_ui->subLTC, maker.litecoin, QStringLiteral("Litecoin"));
    setWallet(m_ui->suDOGE, m_ui->subDOGE, maker.dogecoin, QStringLiteral("Dogecoin"));

    // The buttons are listed in ascending amount order so that index i matches payeerDonation[i]:
    // sBitBtn3 is $1, don5 $5, don10 $10, sBitBtn4 $20, up to sBitBtn7 at $100.
    QPushButton* const amounts[7] = {m_ui->sBitBtn3, m_ui->don5,     m_ui->don10,   m_ui->sBitBtn4,
                                     m_ui->sBitBtn5, m_ui->sBitBtn6, m_ui->sBitBtn7};
    for (int i = 0; i < 7; ++i) {
        SupportUi::setAddress(amounts[i], maker.payeerDonation[i],
                              QStringLiteral("The Payeer donation address"));
        // Capturing each button in its own lambda lets one handler serve all seven, since
        // VisitURL4 opens whatever address the sender holds.
        connect(amounts[i], &QPushButton::clicked, this, guarded([this, b = amounts[i]] { VisitURL4(b); }));
    }
    // The address needs both the endpoint and the merchant, so if either is missing the button is
    // disabled and imgCPClick2 cannot run.
    if (maker.coinPaymentsEndpoint.isEmpty() || maker.coinPaymentsMerchant.isEmpty()) {
        m_ui->imgCP->setEnabled(false);
        m_ui->imgCP->setToolTip(QStringLiteral("The CoinPayments merchant is not set"));
    }
    if (maker.skrillEndpoint.isEmpty() || maker.skrillAccount.isEmpty()) {
        m_ui->btnSkrill->setEnabled(false);
        m_ui->btnSkrill->setToolTip(QStringLiteral("The Skrill account is not set"));
    }
    if (maker.mobileNumber.isEmpty()) {
        m_ui->Image6->setEnabled(false);
        m_ui->Image6->setToolTip(QStringLiteral("The mobile number is not set"));
    }

    // Label44 opens through the main window's home command, the same path btnHome takes.
    WidgetEvents::onClick(m_ui->Label44, [this] { SupportCommands::btnHomeClick(m_ui->Label44); });
    // Image3 is not in this list; it is wired on its own to BClick2222.
    for (QToolButton* picture : {m_ui->Image1, m_ui->Image2, m_ui->Image4})
        connect(picture, &QToolButton::clicked, this, guarded([this, picture] { VisitURL3(picture); }));
    for (QLabel* link : {m_ui->Label48, m_ui->Label50, m_ui->Label51, m_ui->Label55})
        WidgetEvents::onClick(link, [this, link] { VisitURL3(link); });
    connect(m_ui->Image3, &QToolButton::clicked, this, guarded([this] { BClick2222(m_ui->Image3); }));
    connect(m_ui->subBTC, &QPushButton::clicked, this, guarded(this, &SupportPage::subBTCClick22));
    connect(m_ui->subLTC, &QPushButton::clicked, this, guarded(this, &SupportPage::subLTCClick22));
    connect(m_ui->subDOGE, &QPushButton::clicked, this, guarded(this, &SupportPage::subDOGEClick22));
    connect(m_ui->imgCP, &QToolButton::clicked, this, guarded(this, &SupportPage::imgCPClick2));
    connect(m_ui->btnSkrill, &QToolButton::clicked, this, guarded(this, &SupportPage::btnSkrillClick2));
    connect(m_ui->Image6, &QToolButton::clicked, this, guarded(this, &SupportPage::DonateTri2));
    connect(m_ui->btnDInfo, &QToolButton::clicked, this, guarded(this, &SupportPage::btnDInfoClick));
    WidgetEvents::onHover(
        m_ui->Label40, [this] { Label40MouseMove(); }, [this] { Label40MouseLeave(); });
    connect(m_ui->sBitBtn8, &QPushButton::clicked, this, guarded(this, &SupportPage::sBitBtn8Click));
}

SupportPage::~SupportPage() = default;

void SupportPage::VisitURL3(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 1);
}

void SupportPage::BClick2222(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 5);
}

void SupportPage::VisitURL4(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 1);
}

void SupportPage::subBTCClick22()
{
    // Copies the box's text as it stands at the click, not the value from the settings.
    QGuiApplication::clipboard()->setText(m_ui->suBTC->text());
}

void SupportPage::subLTCClick22()
{
    QGuiApplication::clipboard()->setText(m_ui->suLTC->text());
}

void SupportPage::subDOGEClick22()
{
    QGuiApplication::clipboard()->setText(m_ui->suDOGE->text());
}

void SupportPage::imgCPClick2()
{
    // The corrected amount is written back to the box before the address is built, so a 0 becomes
    // 5 in both the box and the address.
    m_ui->amCP->setValue(Donations::amount(m_ui->amCP->value()));
    Shell::open(Donations::coinPaymentsAddress(m_maker.coinPaymentsEndpoint, m_maker.coinPaymentsMerchant,
                                               QString::number(m_ui->amCP->value())),
                5);
}

void SupportPage::btnSkrillClick2()
{
    // Same order as imgCPClick2: the box shows the corrected amount before the Skrill address is
    // built from it.
    m_ui->amSkrill->setValue(Donations::amount(m_ui->amSkrill->value()));
    Shell::open(Donations::skrillAddress(m_maker.skrillEndpoint, m_maker.skrillAccount,
                                         QString::number(m_ui->amSkrill->value())),
                5);
}

void SupportPage::DonateTri2()
{
    // Runs only while a number is set, because the constructor disables Image6 when it is empty.
    Dialogs::inputBox(QStringLiteral("Support Us"),
                      QStringLiteral("If you live in the maker's country and want to support our Software "
                                     "Development, you can send a Donation to Our mobile modem number below."
                                     "\n\nThanks!"),
                      m_maker.mobileNumber);
}

void SupportPage::btnDInfoClick()
{
    Dialogs::information(QStringLiteral("Your Donation will be used to :\n\n"
                                        "1. Keep our Software Development going\n\n"
                                        "2. Buy our own Domain & Web Hosting\n"
                                        "( Currently We still using Subdomain & Free Webhosting\n"
                                        "which can be Suspended anytime )\n\n"
                                        "3. Save our Virtual Company from Collapse\n"
                                        "( Our funds was limited, and our Virtual Company will be Collapsed\n"
                                        "when We run out of Money, Sooner or Later )"));
}

void SupportPage::Label40MouseMove()
{
    m_ui->Label40->setText(kDonationHover);
}

void SupportPage::Label40MouseLeave()
{
    m_ui->Label40->setText(kDonation);
}

void SupportPage::sBitBtn8Click()
{
    // The contributor grid is filled after its sheet is shown; a null sheet, or one without a
    // ContributorPage, does nothing.
    QWidget* sheet = SupportUi::showSheet(this, QStringLiteral("shtContrib"));
    if (auto* contributors = sheet ? sheet->findChild<ContributorPage*>() : nullptr)
        contributors->fillOnce();
}
