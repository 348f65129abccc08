#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QAbstractButton;
class QLabel;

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
    Folder,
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

// The program's logo, a scalable drawing.
QIcon logo();

// Shows a picture on a label of that fixed size, drawn for the pixel ratio of the label's screen (and
// again when the label moves to a screen of another ratio), so it is never blown up from fewer pixels.
void showPicture(QLabel* label, const QIcon& picture, QSize size);

// Shows the icon on the button with the caption as hint when it has none; the caption stays as the
// button's text for readers that need it but is not drawn.
void apply(QAbstractButton* button, Icon icon);

} // namespace Icons
