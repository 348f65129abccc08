#pragma once

#include <QString>
#include <QStringList>

// The user's text editor: $VISUAL, else $EDITOR, else the desktop's opener. Either variable may hold
// a program with arguments ("code --wait").
namespace TextEditor {

struct Command
{
    QString program;
    QStringList arguments; // the file comes last, as one argument whatever characters its path holds
};

// The program and arguments that open `filePath` in the editor; for SWSystem::RunProcess.
Command command(const QString& filePath);

} // namespace TextEditor
