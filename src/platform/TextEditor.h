#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The user's text editor, started on one file and waited for.
//
// Which editor: $VISUAL, else $EDITOR, when it opens a window of its own or this program has a terminal
// to lend it; then the desktop's default application for plain text (its desktop entry's command). The
// first of these that starts is the one used; when none starts, the start error of the first one tried
// is raised (the system error of SWSystem::RunProcess), or "file not found" when there is none at all.
namespace TextEditor {

struct Command
{
    QString program;
    QStringList arguments; // the file is always one argument of its own, whatever characters its path holds

    bool operator==(const Command& other) const = default;
};

// Runs the editor on filePath and returns when it has ended. Throws AppError when no editor starts.
void edit(const QString& filePath);

// The commands edit() tries, in order.
QList<Command> commands(const QString& filePath, bool terminalAttached);

// Whether the editor named by a command's words works only inside a terminal.
bool needsTerminal(const QStringList& words);

// A desktop entry's Exec value made into a command on filePath: the value unquoted as desktop entries
// quote it, %f %F %u %U replaced by the path, every other field code dropped. An Exec without a file
// code gets the path as its last argument. An empty program when the value cannot be read.
Command fromExec(const QString& exec, const QString& filePath);

// The file of a desktop entry by its id ("org.example.Edit.desktop") in the XDG data folders
// ($XDG_DATA_HOME, then $XDG_DATA_DIRS); empty when there is none.
QString desktopEntryFile(const QString& desktopId);

// The command of the desktop entry `desktopId` on filePath; an empty program when the entry is missing,
// hidden, its TryExec program is not installed, or it needs a terminal that is not there.
Command desktopCommand(const QString& desktopId, const QString& filePath, bool terminalAttached);

// The id of the desktop's default application for text/plain, as xdg-mime reports it; empty when
// there is none.
QString defaultDesktopId();

} // namespace TextEditor
