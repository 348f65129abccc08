#pragma once

#include <QStringList>

class QPlainTextEdit;

// A memo's whole text as it stands, lines broken by LF. Unlike the editor's own plain text, a
// non-breaking space stays one: it is a character of the line, not a blank.
QString memoText(const QPlainTextEdit* memo);

// A memo's text as lines: split at CR, LF or CR LF; a final line break starts no further line, so an
// empty memo has no lines and a memo of one line break has one empty line.
QStringList memoLines(const QPlainTextEdit* memo);

// Replaces a memo's text by the lines, each followed by a line break, so that memoLines gives the same
// lines back, empty ones at the end included.
void setMemoLines(QPlainTextEdit* memo, const QStringList& lines);
