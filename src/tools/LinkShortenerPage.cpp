/*
 * Builds the link shortener page: the form, a paste button that fills Edit1 from the clipboard, an
 * accounts dialog, and a grid of shortener buttons made from ServiceData's list. createButtons
 * maps each new button to its TemplateButton in m_buttons. A click looks its button up there and
 * hands Edit1's text to LaunchHK, which opens the address LaunchHKAddress builds from the standard
 * accounts, unless that address is empty.
 */
#include "tools/LinkShortenerPage.h"

#include "platform/Guarded.h"
#include "platform/Icons.h"
#include "platform/Modal.h"
#include "platform/Shell.h"
#include "tools/ServiceAccounts.h"
#include "tools/ServiceAccountsDialog.h"
#include "tools/ServiceData.h"
#include "ui_LinkShortenerPage.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>

namespace {
constexpr int kShowNormal = 1;
// Buttons fill the grid row by row, five per row: the button at index 7 goes to row 1, column 2.
constexpr int kColumns = 5;
} // namespace

void LaunchHK(const TemplateButton& Sender, const QString& url, bool encode)
{
    const QString address = LaunchHKAddress(Sender, url, encode, AccountStore::standard());
    if (!address.isEmpty())
        Shell::open(address, kShowNormal);
}

LinkShortenerPage::LinkShortenerPage(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkShortenerPage>())
{
    m_ui->setupUi(this);
    // The same picture as the link page's paste button.
    m_ui->Button29->setIcon(Icons::get(Icon::Paste));
    connect(m_ui->Button29, &QPushButton::clicked, this, guarded(this, &LinkShortenerPage::Button29Click));
    connect(m_ui->btnAccounts, &QPushButton::clicked, this,
            guarded(this, &LinkShortenerPage::btnAccountsClick));
    // A damaged list shows its error and leaves the page without shortener buttons.
    runGuarded([this] { createButtons(); });
}

LinkShortenerPage::~LinkShortenerPage() = default;

void LinkShortenerPage::createButtons()
{
    const QList<TemplateButton>& buttons = ServiceData::shortenerButtons();
    // The form must give pnlShorteners a grid layout; this cast does not check it.
    auto* grid = static_cast<QGridLayout*>(m_ui->pnlShorteners->layout());
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i).caption, m_ui->pnlShorteners);
        button->setObjectName(buttons.at(i).name);
        button->setAutoDefault(false);
        grid->addWidget(button, i / kColumns, i % kColumns);
        m_buttons.insert(button, buttons.at(i));
        connect(button, &QPushButton::clicked, this, guarded([this, button] { DoOLTools(button); }));
    }
}

void LinkShortenerPage::DoOLTools(QObject* Sender)
{
    // A sender that createButtons did not make has no template, so the click does nothing.
    const auto found = m_buttons.constFind(Sender);
    if (found == m_buttons.constEnd())
        return;
    // The button's Cancel field is what is passed as the encode flag.
    LaunchHK(*found, m_ui->Edit1->text(), found->Cancel);
}

void LinkShortenerPage::Button29Click()
{
    m_ui->Edit1->setText(QGuiApplication::clipboard()->text());
}

void LinkShortenerPage::btnAccountsClick()
{
    ServiceAccountsDialog dialog(AccountStore::standard(), window());
    Modal::show(dialog);
}
