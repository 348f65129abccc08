#pragma once

#include "store/LinkStore.h"

#include <QString>
#include <QStringList>

// The file steps of the link library's commands. Every step that moves links between files writes the
// receiving file first (the trash before the link file, the target before the source), so a failed write
// leaves a link in both places and never in none. File errors are thrown as AppError.
namespace LinkEdits {

// The question asked before a category (or a trash category) is removed.
QString removeCategoryQuestion(const QString& category);

// A bare domain word completed into an address: "http://www." + text + suffix. A text that already holds
// "http://" (in any letter case) comes back unchanged.
QString completeDomain(const QString& text, const QString& suffix);

// The entry offered first for a remembered target: the first entry when nothing is remembered, else the
// first entry equal to it without regard to case, else none (-1).
int preselectTarget(const QStringList& names, const QString& remembered);

// Merges lines into the category's trash file, which is rewritten whole in list order (duplicates kept);
// returns the lines written. Creates the trash folder when missing.
QStringList addToTrash(const LinkStore& store, const QString& category, const QStringList& lines);

// Removing a category: when it has a link file, its lines go into the trash first and the link file is
// deleted afterwards. A link file that cannot be deleted is an AppError, and the trash file is put back as
// it was: the category then keeps its file, its links and its entry (the caller removes the entry only
// when this returns). A category without a link file writes nothing.
void trashCategory(const LinkStore& store, const QString& category);

// Deletes a file of the data folder; a file that stays (read-only folder, locked) is an AppError naming
// it. A missing file is no error.
void removeFile(const QString& path);

// Gives the category's link file the new name. A category without a link file has nothing to rename.
// Refuses (AppError, nothing changed) when another file of the new name is already in the link folder:
// renaming onto it would silently replace it. A change of letter case only is a rename of the same file.
void renameLinkFile(const LinkStore& store, const QString& from, const QString& to);

// Appends the line to the end of the category's link file, creating the file when missing; not sorted.
void appendLink(const LinkStore& store, const QString& category, const QString& line);

// Deletes the first line equal to `line` without regard to case from the category's link file and saves it.
// False (and nothing written) when there is no such line.
bool removeLink(const LinkStore& store, const QString& category, const QString& line);

} // namespace LinkEdits
