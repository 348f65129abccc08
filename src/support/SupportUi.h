#pragma once

#include "support/MakerSettings.h"

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

// What the support windows and pages share: their data files, the address a control carries, and
// clicks and hovers on controls that have no such signal.
namespace SupportUi {

// The maker's settings (maker.ini in the program's folder, else the built-in copy) and the lists, from
// the resources.
MakerSettings maker();
QStringList moreSoftwareList();
QStringList contributorList();

// The address a control opens is its "HelpKeyword" property. An empty address disables the control
// and its hint says so; `what` names the value ("The maker's home page").
void setAddress(QWidget* control, const QString& address, const QString& what);
QString helpKeyword(const QObject* control);

// Hands the control's address to the desktop; nothing when it is empty.
void openKeyword(const QObject* control, int showMode);

// Makes the sheet of that name of the page control holding `from` the active page; returns the
// sheet, null when there is none.
QWidget* showSheet(QWidget* from, const QString& name);

// A colour given as one number with blue in the high byte, then green, then red (0xFF0000 is blue).
void setTextColor(QWidget* widget, unsigned value);
void setBackground(QWidget* widget, unsigned value);

} // namespace SupportUi
