#pragma once

#include <QByteArray>
#include <QString>

// The program's own temporary folder. The system's temporary folder is shared by every user of the
// machine, and a name there may be a link that someone else left to make the program overwrite a file
// the link points at; working files therefore go into a folder inside it that only this user can
// enter: "quorrel-" and the user's number, created with no rights for anyone else, and used only while
// it is a real folder (not a link) of this user. A folder of this user with wider rights is narrowed to
// the user alone. When that name is taken by anything else, a folder of a fresh random name serves for
// the rest of the run.
namespace TempFolder {

// The folder with a trailing separator; empty when none can be made.
QString path();

// Writes a working file of that name into the folder: whatever stands under the name is replaced, never
// written through. Throws AppError "Cannot create file ..." when there is no folder or the file cannot
// be written.
void writeFile(const QString& name, const QByteArray& bytes);

} // namespace TempFolder
