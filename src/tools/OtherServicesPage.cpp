/*
 * Builds the OTHER page: a paste button that fills the text field from the clipboard, and eleven
 * service buttons that all call Button31Click with themselves as Sender. Button31Click reads the
 * button's Tag. The share Tag emits shareLink with an empty title, and every other Tag goes
 * through OtherServiceAddress, opening the address on the desktop when one comes back. The two
 * download buttons take their captions from the loaded endpoints.
 */
#include "tools/OtherServicesPage.h"

#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/Shell.h"
#include "tools/OnlineServices.h"
#include "tools/ServiceData.h"
#include "ui_OtherServicesPage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

namespace {
constexpr int kShowNormal = 1;
}

OtherServicesPage::OtherServicesPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::OtherServicesPage>())
{
    m_ui->setupUi(this);
    // The same picture as the link page's paste button.
    m_ui->Button30->setIcon(Icons::get(Icon::Paste));
    connect(m_ui->Button30, &QPushButton::clicked, this, guarded(this, &OtherServicesPage::Button30Click));
    // The lambda captures the button, so Button31Click learns which control was clicked without a
    // sender lookup.
    for (QPushButton* button :
         {m_ui->BitBtn1, m_ui->BitBtn5, m_ui->BitBtn2, m_ui->BitBtn3, m_ui->BitBtn4, m_ui->BitBtn7,
          m_ui->sBitBtn1, m_ui->sBitBtn2, m_ui->othWTI, m_ui->othSaveFrom, m_ui->sBitBtn25})
        connect(button, &QPushButton::clicked, this, guarded([this, button] { Button31Click(button); }));
    // The two download buttons name their service's domain, which comes with its endpoint.
    runGuarded([this] {
        // If ServiceData::endpoints() throws, it does so before either setText, so both captions
        // stay as designed.
        const ServiceEndpoints& endpoints = ServiceData::endpoints();
        m_ui->othSaveFrom->setText(QStringLiteral("Download via ") +
                                   endpoints.domain(QStringLiteral("video1")));
        m_ui->sBitBtn25->setText(QStringLiteral("Download via ") +
                                 endpoints.domain(QStringLiteral("video2")));
    });
}

OtherServicesPage::~OtherServicesPage() = default;

void OtherServicesPage::Button31Click(QObject* Sender)
{
    // Not trimmed: a text of blanks still goes to the service.
    const QString text = m_ui->otxt->text();
    if (text.isEmpty() || !Sender)
        return;
    bool hasTag = false;
    // A button with no Tag property, or one whose Tag does not convert to an int, does nothing.
    const int tag = Sender->property("Tag").toInt(&hasTag);
    if (!hasTag)
        return;
    if (tag == kOtherShareTag) {
        emit shareLink(QString(), text);
        return;
    }
    // A Tag out of range gives an empty address, and an empty address opens nothing.
    const QString address = OtherServiceAddress(ServiceData::endpoints(), tag, text);
    if (!address.isEmpty())
        Shell::open(address, kShowNormal);
}

void OtherServicesPage::Button30Click()
{
    m_ui->otxt->setText(QGuiApplication::clipboard()->text());
}
