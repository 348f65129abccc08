#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringList>

// Small routines shared by many commands. Failures are raised as AppError.
namespace SWSystem {

// Starts a command line as a new process (programName, when not empty, is the program to run; the
// command line's first word is still the program's own name, and the words after it its arguments).
// With wait, returns when the process has ended; meanwhile windows repaint but take no input. A failed
// start throws
// "System Error.  Code: <errno>." followed by a line break and the system's text for the code.
void RunProcess(const QString& programName, const QString& commandLine, bool wait);
// The same with the arguments apart, each passed as it stands (no word splitting, no quoting).
void RunProcess(const QString& program, const QStringList& arguments, bool wait);

// The program's own temporary folder (TempFolder) with a trailing separator; empty when there is none.
QString GetTempDir();

// The name without the extension after its last path separator or colon.
QString RemoveFileExt(const QString& fileName);

// Copies one file; an existing target is replaced only with overwrite. A failure throws CopyFailed and
// leaves the target as it was.
void CopyFileOrRaise(const QString& source, const QString& target, bool overwrite);
// "Copy Failed (<errno>): <target>".
AppError CopyFailed(int code, const QString& target);

} // namespace SWSystem

// The text without the blanks and control characters at its ends.
QString TrimBlanks(const QString& text);
