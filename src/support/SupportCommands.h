#pragma once

#include <QString>

class QAbstractButton;
class QObject;
class QWidget;

// The main window's commands of the update check and the support windows.
namespace SupportCommands {

// btnUpdate: the update checker for program 28, current version from the version label.
void btnUpdateClick(QWidget* parent, const QString& versionLabel);
// btnAbout: the About window.
void btnAboutClick(QWidget* parent);
// btnDonate, and the start-up prompt: the support window for "Quorrel", program 28.
void Button1Click22(QWidget* parent);
// btnHome and the Support Us page's "How to Support Us?": open the sender's address ("HelpKeyword").
void btnHomeClick(QObject* Sender);
// Gives btnHome the maker's home page, or switches it off with a hint when there is none.
void setUpHomeButton(QAbstractButton* btnHome);

} // namespace SupportCommands
