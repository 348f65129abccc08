#pragma once

#include "store/LinkStore.h"

#include <QString>
#include <QStringList>

// Putting removed links back from the trash. Every step that moves lines writes the receiving link
// file first; the caller changes the trash only after that write succeeded, so a failed write leaves
// the link in the trash rather than nowhere.
namespace TrashRecovery {

// The category that takes links recovered away from their own category.
inline const QString kRecoveredCategory = QStringLiteral("( RECOVERED )");

// Creates the trash folder when missing (its result is not tested) and lists the trash categories in
// list order, hidden files included.
QStringList trashCategories(const LinkStore& store);

// Adds one line to the target's link file at its sorted place (creating the file and the link folder
// when missing) and rewrites the file whole in list order; returns the lines written. Throws AppError
// when the file cannot be read or written.
QStringList recoverLine(const LinkStore& store, const QString& target, const QString& line);

// Merges every line of the category's trash file into its link file (duplicates kept) and rewrites
// the link file in list order; the trash file is left as it is. A trash file or Category.dat that is
// missing or cannot be read (a folder in its place included) throws the file-open error before anything
// is written. Returns the lines written.
QStringList recoverCategory(const LinkStore& store, const QString& category);

// The path of the category's trash file (an existing one whatever the case of its name).
QString trashFile(const LinkStore& store, const QString& category);

// The lines of the category's trash file; a missing file gives none.
QStringList readTrash(const LinkStore& store, const QString& category);

// Deletes the trash file; one that cannot be deleted is an AppError (the caller keeps its entry).
void removeTrashFile(const LinkStore& store, const QString& category);

} // namespace TrashRecovery
