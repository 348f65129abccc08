/*
 * Builds the About window from the maker's settings: the logo, the coloured band carrying the
 * notice, picture buttons for the social, share and status addresses, a wallet button, and link
 * labels for the home page, social page, forum and up to six thanked parties. A link label is
 * opened from its own caption, so setLinkLabel decides both what is shown and what a click opens.
 * Picture buttons open the address given to them through SupportUi::setAddress.
 */
#include "support/Quorrex_About.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/Shell.h"
#include "platform/WidgetEvents.h"
#include "support/SupportUi.h"
#include "ui_Quorrex_About.h"

namespace {

constexpr unsigned kBand = 10245416;

// A link label shows its address as its caption; without one it says so and stays inert.
void setLinkLabel(QLabel* label, const QString& address)
{
    label->setTextFormat(Qt::PlainText);
    if (address.isEmpty()) {
        label->setText(QStringLiteral("not set"));
        // Disabling matters because Label5Click checks isEnabled, so the "not set" caption is
        // never opened as an address.
        label->setEnabled(false);
        label->setCursor(Qt::ArrowCursor);
        label->setToolTip(QStringLiteral("This address is not set"));
        return;
    }
    label->setText(address);
    SupportUi::setTextColor(label, 0xFF0000);
}

} // namespace

TfrmKVAbout::TfrmKVAbout(QWidget* parent, const MakerSettings& maker)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmKVAbout>()), m_wallet(maker.bitcoin)
{
    m_ui->setupUi(this);
    WidgetEvents::keepOpenOnEscape(this);
    // These flags give a title, system menu, minimize and close buttons, and leave out the
    // context-help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Icons::showPicture(m_ui->Image1, Icons::logo(), m_ui->Image1->maximumSize());
    SupportUi::setBackground(m_ui->Shape1, kBand);
    SupportUi::setTextColor(m_ui->Label3, 0xFFFFFF);
    // The maker's values come from a file a user may replace: shown as written, never as markup.
    m_ui->Label3->setTextFormat(Qt::PlainText);
    m_ui->Label3->setText(maker.notice);

    SupportUi::setAddress(m_ui->FB28, maker.socialPage, QStringLiteral("The maker's social page"));
    SupportUi::setAddress(m_ui->Image3, maker.facebookShare, QStringLiteral("The Facebook share address"));
    SupportUi::setAddress(m_ui->Image4, maker.twitterStatus, QStringLiteral("The Twitter status address"));
    // With no bitcoin address the button is disabled, so Image2Click2 never shows an empty wallet
    // box.
    if (m_wallet.isEmpty()) {
        m_ui->Image2->setEnabled(false);
        m_ui->Image2->setToolTip(QStringLiteral("The donation wallet address is not set"));
    }

    setLinkLabel(m_ui->Label7, maker.homePage);
    setLinkLabel(m_ui->Label9, maker.socialPage);
    setLinkLabel(m_ui->Label5, maker.forum);
    QLabel* const names[6] = {m_ui->Label18, m_ui->Label10, m_ui->Label12,
                              m_ui->Label14, m_ui->Label16, m_ui->Label20};
    QLabel* const links[6] = {m_ui->Label19, m_ui->Label11, m_ui->Label13,
                              m_ui->Label15, m_ui->Label17, m_ui->Label21};
    for (int i = 0; i < 6; ++i) {
        const bool listed = i < maker.thanks.size();
        names[i]->setTextFormat(Qt::PlainText);
        // leftJustified(16) pads a short name with spaces so the colons line up: "Ab" becomes "Ab"
        // plus 14 spaces, then ":". Names longer than 16 are not cut.
        names[i]->setText(listed ? maker.thanks.at(i).name.leftJustified(16) + QStringLiteral(":")
                                 : QString());
        // Only listed rows get a link. Unlisted rows have both labels blanked; the cleared link
        // keeps its click handler, but its empty text is ignored by Label5Click.
        if (listed)
            setLinkLabel(links[i], maker.thanks.at(i).address);
        else
            links[i]->clear();
    }

    for (QLabel* label : {m_ui->Label7, m_ui->Label9, m_ui->Label5, m_ui->Label19, m_ui->Label11,
                          m_ui->Label13, m_ui->Label15, m_ui->Label17, m_ui->Label21})
        WidgetEvents::onClick(label, [this, label] { Label5Click(label); });
    for (QToolButton* picture : {m_ui->FB28, m_ui->Image3, m_ui->Image4})
        connect(picture, &QToolButton::clicked, this, guarded([this, picture] { BClick2(picture); }));
    connect(m_ui->Image2, &QToolButton::clicked, this, guarded(this, &TfrmKVAbout::Image2Click2));
    connect(m_ui->Button1, &QPushButton::clicked, this, guarded(this, &TfrmKVAbout::Button1Click));
}

TfrmKVAbout::~TfrmKVAbout() = default;

void TfrmKVAbout::Label5Click(QLabel* Sender)
{
    // Both tests are needed: an unset link is disabled but still says "not set", while a cleared
    // one is enabled but empty.
    if (Sender->isEnabled() && !Sender->text().isEmpty())
        Shell::open(Sender->text(), 5);
}

void TfrmKVAbout::BClick2(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 5);
}

void TfrmKVAbout::Image2Click2()
{
    Dialogs::inputBox(
        QStringLiteral("Support Us"),
        QStringLiteral("If you want to support our Software Development, you can send a Donation to Our "
                       "BitCoin Address\n\nThanks!"),
        m_wallet);
}

void TfrmKVAbout::Button1Click()
{
    close();
}
