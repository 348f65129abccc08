#pragma once

#include <QList>
#include <QString>

class AccountStore;

// The settings of one template button: the link shorteners of the shortener page, and the library
// page's shorten button, which borrows those of usBitly.
struct TemplateButton
{
    QString name;
    QString caption;
    // Address template: "%s" takes the prepared link, "{key}" an account value (ServiceAccounts.h).
    QString HelpKeyword;
    // Plus rule: 1 "+" becomes "%2B", 2 "%252B"; other values keep it.
    int HelpContext = 0;
    // Blank rule: -1 a blank becomes "-", 0 "%20", 1 "+", 2 "_"; other values keep it.
    int Tag = 0;
    // Encode flag: the normalized link is percent-encoded too.
    bool Cancel = false;
};

// The buttons from their data file, in page order: button name, caption, plus rule, blank rule, encode
// flag (0 or 1) and template, tab-separated; lines starting with "#" are comments. Throws AppError naming
// the file and the line of a malformed row or of an account name the program does not know.
QList<TemplateButton> LoadShortenerButtons(const QString& path);

// The button named `name`; throws AppError when the list has none.
const TemplateButton& FindTemplateButton(const QList<TemplateButton>& buttons, const QString& name);

// The address LaunchHK opens for a link; empty when the trimmed link is empty and nothing opens.
// Account values are read from `accounts` only when the template names them.
QString LaunchHKAddress(const TemplateButton& Sender, const QString& url, bool encode,
                        const AccountStore& accounts);
