/*
 * Runs one command and shows the text of any AppError or other std::exception in the error box.
 * AppError is caught first so that its QString message is used instead of what().
 */
#include "platform/Guarded.h"

#include "platform/AppError.h"
#include "platform/Dialogs.h"

#include <exception>

void runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const AppError& e) {
        Dialogs::error(e.message());
    } catch (const std::exception& e) {
        // Only std::exception and the types derived from it are caught here.
        Dialogs::error(QString::fromLocal8Bit(e.what()));
    }
}
