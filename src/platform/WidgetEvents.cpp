/*
 * Attaches actions to widget events through a small event filter object parented to the widget, so
 * it is destroyed with the widget. Each public function builds a filter whose handler runs its
 * action through runGuarded and returns false, so the event goes on. The Escape handlers instead
 * return true, which swallows the key press.
 */
#include "platform/WidgetEvents.h"

#include "platform/Guarded.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Hands each event of the widget to a handler, which answers whether the event stops there.
class EventAction final : public QObject
{
public:
    EventAction(QWidget* widget, std::function<bool(QEvent*)> action)
        : QObject(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // When the handler takes the event, it stops here; otherwise the base filter decides, and
        // it passes the event on.
        return m_action(event) || QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QEvent*)> m_action;
};

} // namespace

namespace WidgetEvents {

void onClick(QWidget* widget, std::function<void()> action)
{
    new EventAction(widget, [widget, action = std::move(action)](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Checked on release, so a press dragged off the widget and released outside triggers
        // nothing.
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
            runGuarded(action);
        return false;
    });
}

void onEvent(QWidget* widget, QEvent::Type type, std::function<void()> action)
{
    new EventAction(widget, [type, action = std::move(action)](QEvent* event) {
        if (event->type() == type)
            runGuarded(action);
        return false;
    });
}

void onHover(QWidget* widget, std::function<void()> enter, std::function<void()> leave)
{
    // Without mouse tracking, moves arrive only while a button is held.
    widget->setMouseTracking(true);
    new EventAction(widget, [enter = std::move(enter), leave = std::move(leave)](QEvent* event) {
        // Enter also fires on every move, so it can run many times between one Leave and the next.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            runGuarded(enter);
        else if (event->type() == QEvent::Leave)
            runGuarded(leave);
        return false;
    });
}

void keepOpenOnEscape(QDialog* dialog)
{
    new EventAction(dialog, [](QEvent* event) {
        // Filtering the Escape key press keeps it from reaching the dialog's own key handling,
        // which is what closes a dialog on Escape.
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    });
}

bool EscClear(QLineEdit* Sender, int Key)
{
    if (Key != Qt::Key_Escape)
        return false;
    Sender->clear();
    return true;
}

void installEscClear(QLineEdit* box)
{
    static const char* const bound = "escClearBound";
    // A dynamic property marks the box, so a second call installs no second filter; a null box is
    // ignored.
    if (!box || box->property(bound).toBool())
        return;
    box->setProperty(bound, true);
    new EventAction(box, [box](QEvent* event) {
        return event->type() == QEvent::KeyPress && EscClear(box, static_cast<QKeyEvent*>(event)->key());
    });
}

} // namespace WidgetEvents
