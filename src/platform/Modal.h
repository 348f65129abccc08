#pragma once

#include <QObject>
#include <functional>

class QDialog;
class QWidget;

// Tells the windows of the program that a modal window or message box has closed, so that the window
// it was opened over runs its activation step then, whatever the window system does with the focus.
class ModalEvents final : public QObject
{
    Q_OBJECT
public:
    static ModalEvents* instance();

signals:
    // owner: the window that was active when the modal one opened (null when none was).
    void ended(QWidget* owner);
};

// Secondary windows are shown modally and destroyed when closed. In tests a hook receives the dialog
// instead of exec(), drives it through its object names and closes it.
namespace Modal {

// Runs the dialog modally; returns its result code.
int show(QDialog& dialog);

// Announces the end of a modal window or box opened over `owner`.
void notifyEnded(QWidget* owner);

class Hook final
{
public:
    explicit Hook(std::function<void(QDialog&)> handler);
    ~Hook();
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    int count() const { return m_count; }

private:
    friend int show(QDialog&);
    std::function<void(QDialog&)> m_handler;
    Hook* m_previous = nullptr;
    int m_count = 0;
};

} // namespace Modal
