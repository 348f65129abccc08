#include "platform/Modal.h"

#include <QDialog>

namespace Modal {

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
    if (g_hook) {
        ++g_hook->m_count;
        dialog.setModal(true);
        dialog.show();
        g_hook->m_handler(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }
    return dialog.exec();
}

} // namespace Modal

