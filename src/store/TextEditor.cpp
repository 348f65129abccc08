#include "store/TextEditor.h"

#include <QDir>

namespace TextEditor {

QString commandLine(const QString& filePath)
{
    QString editor = qEnvironmentVariable("VISUAL").trimmed();
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR").trimmed();
    if (editor.isEmpty())
        editor = QStringLiteral("xdg-open");
    return editor + QStringLiteral(" \"") + QDir::toNativeSeparators(filePath) + QLatin1Char('"');
}

} // namespace TextEditor
