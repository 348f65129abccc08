#pragma once

#include <QString>

// The user's text editor: $VISUAL, else $EDITOR, else the desktop's opener. Either variable may hold
// a program with arguments ("code --wait").
namespace TextEditor {

// The command line that opens `filePath` in the editor, the path in double quotes; for
// SWSystem::RunProcess.
QString commandLine(const QString& filePath);

} // namespace TextEditor
