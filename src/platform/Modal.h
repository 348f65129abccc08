#pragma once

#include <functional>

class QDialog;

// Secondary windows are shown modally and destroyed when closed. In tests a hook receives the dialog
// instead of exec(), drives it through its object names and closes it.
namespace Modal {

// Runs the dialog modally; returns its result code.
int show(QDialog& dialog);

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
