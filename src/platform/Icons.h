#pragma once

#include <QIcon>
#include <QString>

class QAbstractButton;

// Every picture the windows show comes from here: one place that names the shipped icon files.
namespace Icons {

// The icon of the given name (a file of resources/icons without ".png"); null for an unknown name.
QIcon get(const QString& name);

// Shows the icon on the button with the caption as hint when it has none; the caption stays as the
// button's text for readers that need it but is not drawn.
void apply(QAbstractButton* button, const QString& name);

} // namespace Icons
