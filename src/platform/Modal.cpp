/*
 * Runs a dialog with exec(), or, while a Hook is installed, shows it, passes it to the newest
 * hook's handler and then closes it. Either way ModalEvents::ended fires for the owner window once
 * show returns. Hooks stack through g_hook and m_previous, so they must end in reverse order.
 */
#include "platform/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

ModalEvents* ModalEvents::instance()
{
    static ModalEvents events;
    return &events;
}

namespace Modal {

void notifyEnded(QWidget* owner)
{
    emit ModalEvents::instance()->ended(owner);
}

namespace {
Hook* g_hook = nullptr;
}

Hook::Hook(std::function<void(QDialog&)> handler) : m_handler(std::move(handler)), m_previous(g_hook)
{
    g_hook = this;
}

Hook::~Hook()
{
    g_hook = m_previous;
}

int show(QDialog& dialog)
{
    const QPointer<QWidget> owner =
        dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    // QPointer gives null if the owner window is destroyed while the dialog runs.
    const auto ended = qScopeGuard([&owner] { notifyEnded(owner.data()); });
    if (g_hook) {
        ++g_hook->m_count;
        dialog.setModal(true);
        dialog.show();
        g_hook->m_handler(dialog);
        // A handler that leaves the dialog open gets it rejected, so the result is never left
        // unset.
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace Modal
