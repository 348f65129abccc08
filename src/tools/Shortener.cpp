/*
 * Reads the shortener button table and builds the address a button opens for a link.
 * LoadShortenerButtons checks each row fully, including that every braced name is a known account
 * field, and throws at the first bad row. FindTemplateButton looks a button up in the result.
 * LaunchHKAddress rewrites the link by the button's plus and blank rules, normalizes it and fills
 * the template in one pass, reading account values from the given store.
 */
#include "tools/Shortener.h"

#include "platform/AppError.h"
#include "platform/SWSystem.h"
#include "platform/TextFile.h"
#include "tools/ServiceAccounts.h"
#include "tools/URLRoutines.h"

namespace {

AppError badLine(const QString& path, int line, const QString& reason)
{
    return AppError(
        QStringLiteral("The shortener list %1 is damaged at line %2: %3.").arg(path).arg(line).arg(reason));
}

int toInt(const QString& text, bool* ok)
{
    // Blanks around the number are allowed, so " 2 " reads as 2.
    return text.trimmed().toInt(ok);
}

// The account names a template uses, in order; closed turns false at a "{" without its "}".
QStringList accountNames(const QString& templ, bool* closed)
{
    QStringList names;
    *closed = true;
    qsizetype at = 0;
    // For example, "a{x}b{y" gives ["x"] and sets closed false; "{}" gives an empty name, which no
    // field key matches, so the loader rejects it.
    while ((at = templ.indexOf(QLatin1Char('{'), at)) >= 0) {
        const qsizetype end = templ.indexOf(QLatin1Char('}'), at);
        if (end < 0) {
            *closed = false;
            break;
        }
        names.append(templ.mid(at + 1, end - at - 1));
        at = end + 1;
    }
    return names;
}

} // namespace

QList<TemplateButton> LoadShortenerButtons(const QString& path)
{
    const QStringList lines = TextFile::readLines(path);
    QList<TemplateButton> buttons;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Exactly six cells, so a template cannot hold a tab, and a trailing empty cell still
        // counts.
        if (cells.size() != 6)
            throw badLine(path, i + 1, QStringLiteral("expected six tab-separated fields"));
        TemplateButton button;
        button.name = cells.at(0);
        button.caption = cells.at(1);
        bool okPlus = false;
        bool okBlank = false;
        button.HelpContext = toInt(cells.at(2), &okPlus);
        button.Tag = toInt(cells.at(3), &okBlank);
        button.HelpKeyword = cells.at(5);
        if (button.name.isEmpty() || button.caption.isEmpty() || !okPlus || !okBlank)
            throw badLine(path, i + 1, QStringLiteral("a name, a caption and two whole numbers are needed"));
        // Unlike the two numbers, the flag is compared untrimmed.
        if (cells.at(4) != QLatin1String("0") && cells.at(4) != QLatin1String("1"))
            throw badLine(path, i + 1, QStringLiteral("the encode flag is 0 or 1"));
        button.Cancel = cells.at(4) == QLatin1String("1");
        if (!button.HelpKeyword.contains(QLatin1String("%s")))
            throw badLine(path, i + 1, QStringLiteral("the template has no \"%s\""));
        bool closed = true;
        // Names are checked before the unclosed brace, so "{bad}{" reports the unknown name.
        for (const QString& name : accountNames(button.HelpKeyword, &closed))
            if (!IsServiceAccountKey(name))
                throw badLine(path, i + 1, QStringLiteral("unknown account value {%1}").arg(name));
        if (!closed)
            throw badLine(path, i + 1, QStringLiteral("a \"{\" without its \"}\""));
        for (const TemplateButton& other : buttons)
            if (other.name == button.name)
                throw badLine(path, i + 1, QStringLiteral("the button %1 is listed twice").arg(button.name));
        buttons.append(button);
    }
    return buttons;
}

const TemplateButton& FindTemplateButton(const QList<TemplateButton>& buttons, const QString& name)
{
    for (const TemplateButton& button : buttons)
        if (button.name == name)
            return button;
    throw AppError(QStringLiteral("The shortener list has no button %1.").arg(name));
}

QString LaunchHKAddress(const TemplateButton& Sender, const QString& url, bool encode,
                        const AccountStore& accounts)
{
    QString s = TrimBlanks(url);
    if (s.isEmpty())
        return {};
    // For example, "a b+c" with plus rule 1 and blank rule 1 becomes "a b%2Bc" and then "a+b%2Bc".
    if (Sender.HelpContext == 1)
        s.replace(QLatin1Char('+'), QLatin1String("%2B"));
    else if (Sender.HelpContext == 2)
        s.replace(QLatin1Char('+'), QLatin1String("%252B"));
    // After the plus rule, so that a blank made "+" here stays a "+".
    switch (Sender.Tag) {
    case -1:
        s.replace(QLatin1Char(' '), QLatin1Char('-'));
        break;
    case 0:
        s.replace(QLatin1Char(' '), QLatin1String("%20"));
        break;
    case 1:
        s.replace(QLatin1Char(' '), QLatin1Char('+'));
        break;
    case 2:
        s.replace(QLatin1Char(' '), QLatin1Char('_'));
        break;
    default:
        break;
    }
    QString u = NormalizeURL(s);
    if (encode)
        u = URLEncode(u);
    // One pass over the template: neither the link nor an account value is searched again, so a link
    // that spells "{usBitly.apiKey}" can never pull a key into another service's address.
    const QString& templ = Sender.HelpKeyword;
    QString address;
    for (qsizetype i = 0; i < templ.size();) {
        // A "%" not followed by "s" is copied as it is.
        if (templ.at(i) == QLatin1Char('%') && i + 1 < templ.size() && templ.at(i + 1) == QLatin1Char('s')) {
            address += u;
            i += 2;
        } else if (const qsizetype end = templ.indexOf(QLatin1Char('}'), i);
                   templ.at(i) == QLatin1Char('{') && end > i) {
            const QString name = templ.mid(i + 1, end - i - 1);
            address += accounts.value(name);
            i = end + 1;
        } else {
            address += templ.at(i);
            ++i;
        }
    }
    return address;
}
