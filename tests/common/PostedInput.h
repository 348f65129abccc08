#pragma once

// Input as the window system delivers it: queued for the program, and handled only when an event loop that
// takes input gets to it. A loop that holds input back (a wait while a step runs aside) leaves it queued,
// so a test sees what a user who clicks and types ahead meets; QTest's events, sent straight to a widget,
// cannot show that.
#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

namespace PostedInput {

using Async = QWindowSystemInterface::AsynchronousDelivery;

inline QWindow* windowOf(QWidget* widget)
{
    QWidget* top = widget->window();
    top->winId();
    return top->windowHandle();
}

// A left click at `at` in widget (its centre when not given).
inline void click(QWidget* widget, QPoint at = QPoint(-1, -1), bool twice = false)
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWidget* top = widget->window();
    const QPointF local = widget->mapTo(top, at);
    const QPointF global = widget->mapToGlobal(at);
    QWindow* window = windowOf(widget);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                        QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<Async>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                        QEvent::MouseButtonRelease);
    }
}

// A key pressed and released in widget's window (it goes to that window's focus widget).
inline void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = QString())
{
    QWindow* window = windowOf(widget);
    QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Async>(window, QEvent::KeyRelease, key, modifiers, text);
}

// Typed text, a key a character.
inline void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        key(widget, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

// The window's close button.
inline void close(QWidget* widget)
{
    QWindowSystemInterface::handleCloseEvent<Async>(windowOf(widget));
}

// Hands everything queued to the program as an idle event loop would, until nothing is left.
inline void deliver()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace PostedInput
