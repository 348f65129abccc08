#pragma once

#include <QEvent>
#include <functional>

class QDialog;
class QLineEdit;
class QWidget;

// Commands on the mouse and key events of controls that have no signal for them. Each action runs
// through the guard; the event goes on to the control as usual.
namespace WidgetEvents {

// A left click released over the widget.
void onClick(QWidget* widget, std::function<void()> action);
// Any event of one type (a double click, say).
void onEvent(QWidget* widget, QEvent::Type type, std::function<void()> action);
// enter when the mouse comes over the widget or moves on it, leave when it goes.
void onHover(QWidget* widget, std::function<void()> enter, std::function<void()> leave);

// Escape no longer closes the dialog: its choice is made with its own buttons.
void keepOpenOnEscape(QDialog* dialog);

// Esc empties the box that received it; true when the key was Esc (taken), false for other keys.
bool EscClear(QLineEdit* Sender, int Key);
// Binds EscClear to a box's key presses. Binding twice is harmless.
void installEscClear(QLineEdit* box);

} // namespace WidgetEvents
