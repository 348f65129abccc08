#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file text load and save with the line rules of the data files: CR LF after every line on
// save; CR LF, a lone CR and a lone LF all end a line on load; a final line break adds no empty line.
// Text is UTF-8; a file that is not valid UTF-8 was written by an older 8-bit program and is read as
// Windows-1252. Saves are atomic: a failed save leaves the old file whole.
namespace TextFile {

// Throws AppError "Cannot open file ..." when the file exists but cannot be read, or is missing.
QStringList readLines(const QString& path);

// Throws AppError "Cannot create file ..." when the file cannot be written.
void writeLines(const QString& path, const QStringList& lines);

// The pieces, for callers that hold bytes already.
QString decode(const QByteArray& bytes);
// The UTF-8 bytes of a text (the inverse of decode for UTF-8 files).
QByteArray toBytes(const QString& text);
QStringList splitLines(const QString& text);
QByteArray encodeLines(const QStringList& lines);

// Atomic whole-file write of raw bytes (same error as writeLines).
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace TextFile
