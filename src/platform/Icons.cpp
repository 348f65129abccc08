#include "platform/Icons.h"

#include <QAbstractButton>
#include <QFile>
#include <QToolButton>

// The pictures live in the static library's resources, which a program or test must register once.
static void registerResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(quorrel);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Icons {

QIcon get(const QString& name)
{
    registerResources();
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".png");
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

void apply(QAbstractButton* button, const QString& name)
{
    if (!button)
        return;
    button->setIcon(get(name));
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    // A narrow tool button has room for its picture only; a squeezed caption would be cut to a stub.
    if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace Icons
