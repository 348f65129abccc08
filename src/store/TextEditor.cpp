#include "store/TextEditor.h"

#include <QDir>
#include <QProcess>

namespace TextEditor {

Command command(const QString& filePath)
{
    QString editor = qEnvironmentVariable("VISUAL").trimmed();
    if (editor.isEmpty())
        editor = qEnvironmentVariable("EDITOR").trimmed();
    // Only the variable is split into words; the path is never part of a command line, so a quote or
    // a blank in a file name cannot make two arguments of it.
    QStringList words = QProcess::splitCommand(editor);
    if (words.isEmpty())
        words = {QStringLiteral("xdg-open")};
    Command result{words.takeFirst(), words};
    result.arguments.append(QDir::toNativeSeparators(filePath));
    return result;
}

} // namespace TextEditor
