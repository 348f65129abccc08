#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QAbstractButton;

// Every picture the windows show comes from here: one list of the shipped icons, each a hand-drawn
// 22-pixel bitmap for normal screens and a scalable drawing for every other size.
enum class Icon
{
    About,
    Bookmark,
    Capture,
    Copy,
    CopyTo,
    Count,
    Cut,
    Delete,
    Donate,
    Go,
    Home,
    Image,
    More,
    MoveTo,
    Paste,
    Pdf,
    Qr,
    Refresh,
    Search,
    Share,
    Shorten,
    Translate,
    Update,
    Url,
    View,
};

namespace Icons {

// Every icon, in the order above.
QList<Icon> all();
// The name of its files in resources/icons (without ".png" / ".svg").
QString fileName(Icon icon);

QIcon get(Icon icon);

// Shows the icon on the button with the caption as hint when it has none; the caption stays as the
// button's text for readers that need it but is not drawn.
void apply(QAbstractButton* button, Icon icon);

} // namespace Icons
