/*
 * Opens the update checker, About and support windows modally for the main window, and sets up the
 * home button's address. Each window is built on the stack, so it is destroyed when its command
 * function returns after Modal::show.
 */
#include "support/SupportCommands.h"

#include "platform/Modal.h"
#include "support/Donate_Main.h"
#include "support/Quorrex_About.h"
#include "support/SupportUi.h"
#include "support/UpdateChecker_Main.h"

#include <QAbstractButton>

namespace SupportCommands {

void btnUpdateClick(QWidget* parent, const QString& versionLabel)
{
    TfrmUCheck window(parent);
    window.Tag = 28;
    window.setCurrentVersion(versionLabel);
    Modal::show(window);
}

void btnAboutClick(QWidget* parent)
{
    TfrmKVAbout window(parent);
    Modal::show(window);
}

void Button1Click22(QWidget* parent)
{
    TfrmDonate window(parent);
    window.HelpKeyword = QStringLiteral("Quorrel");
    // A nonzero Tag makes the support window record its start-up choice in the registry value it
    // names; 0 would record nothing.
    window.Tag = 28;
    Modal::show(window);
}

void btnHomeClick(QObject* Sender)
{
    SupportUi::openKeyword(Sender, 5);
}

void setUpHomeButton(QAbstractButton* btnHome)
{
    SupportUi::setAddress(btnHome, SupportUi::maker().homePage, QStringLiteral("The home page"));
}

} // namespace SupportCommands
