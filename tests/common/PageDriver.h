#pragma once

// Drives a page or window in tests through its controls' object names, the interface users and the
// acceptance run see.
#include "common/TestSupport.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

class Controls
{
public:
    explicit Controls(QWidget* root) : m_root(root) {}

    template <typename T = QWidget> T* control(const QString& name) const { return child<T>(m_root, name); }
    QString text(const QString& name) const { return control(name)->property("text").toString(); }
    void setText(const QString& name, const QString& value) const
    {
        control<QLineEdit>(name)->setText(value);
    }
    bool enabled(const QString& name) const { return control(name)->isEnabled(); }
    // A click as the user gives it: on a shown control by the mouse, on a page never shown by the button.
    void click(const QString& name) const
    {
        auto* button = control<QAbstractButton>(name);
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->click();
    }
    void key(const QString& name, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* target = control(name);
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

private:
    QWidget* m_root;
};
