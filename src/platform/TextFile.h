#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Whole-file text load and save with the line rules of the data files: CR LF after every line on
// save, the last one included, whatever the file had; CR LF, a lone CR and a lone LF all end a line on
// load; a final line break adds no empty line.
// Text is UTF-8, but a data folder may be shared with an older 8-bit program. The encoding belongs to
// the whole file, never to a line: an 8-bit line can be valid UTF-8 by chance ("\xC3\xA9" is both "Ã©"
// and "é"), so a file is UTF-8 only when it starts with the UTF-8 byte-order mark or is valid UTF-8
// throughout, and any other file is Windows-1252, every line of it. A file read in one is written
// back in the same one where it can be (its mark included), so lines nobody changed keep their bytes.
// Only regular files are read (a folder, a pipe or a device in place of a file is an unreadable file).
// Saves are atomic and checked: a failed save leaves the old file whole, and its error names the
// system's reason.
namespace TextFile {

enum class Encoding
{
    Utf8,
    Windows1252
};

// How a file was written, so that a rewrite keeps the bytes of the lines nobody changed.
struct Format
{
    Encoding encoding = Encoding::Utf8;
    // A UTF-8 file that started with the byte-order mark starts with it again.
    bool byteOrderMark = false;
    bool operator==(const Format&) const = default;
};

struct Text
{
    QStringList lines;
    Format format;
};

// Throws AppError "Cannot open file ..." when the file exists but cannot be read, or is missing.
QStringList readLines(const QString& path);
Text readText(const QString& path);
// The format to write the file at path back in; a file that is missing or cannot be read gives the
// format of a new file (UTF-8 without a mark).
Format formatOf(const QString& path);

// Throws AppError "Cannot create file ..." when the file cannot be written. Without a format the file
// is written as a new file.
void writeLines(const QString& path, const QStringList& lines);
void writeLines(const QString& path, const QStringList& lines, const Format& format);

// The pieces, for callers that hold bytes already. The encoding of a whole file's bytes, as above.
Encoding encodingOf(QByteArrayView bytes);
// True when no byte is beyond ASCII: the bytes read the same in both encodings.
bool isAscii(QByteArrayView bytes);
// The text of a whole file's bytes, in the encoding encodingOf gives (given back in `encoding`). A
// byte-order mark at the start is not text.
QString decode(QByteArrayView bytes, Encoding* encoding = nullptr);
// The text of bytes in an encoding known already (a piece of a file whose encoding was decided): a
// byte-order mark at the start is dropped in UTF-8.
QString decode(QByteArrayView bytes, Encoding encoding);
// The format of bytes as decode reads them.
Format formatOfBytes(QByteArrayView bytes);
// The UTF-8 bytes of a text (the inverse of decode for UTF-8 files).
QByteArray toBytes(const QString& text);
// The Windows-1252 bytes of a text; nothing when a character has no Windows-1252 byte.
std::optional<QByteArray> toWindows1252(QStringView text);
// Bytes read as Windows-1252.
QString fromWindows1252(QByteArrayView bytes);
QChar fromWindows1252(unsigned char byte);
QStringList splitLines(const QString& text);
QByteArray encodeLines(const QStringList& lines);
// In the format's encoding when every character fits and the 8-bit bytes would read back as 8-bit text,
// else in UTF-8.
QByteArray encodeLines(const QStringList& lines, const Format& format);

// Atomic whole-file write of raw bytes (same error as writeLines). A symbolic link under the name is
// followed, as an editor follows it.
void writeBytes(const QString& path, const QByteArray& bytes);
// Atomic whole-file write into a folder that others can reach (a working file, an export): whatever
// stands under the name, a symbolic link someone planted included, is replaced and never written
// through. The new file gets exactly these permissions. Same error as writeLines.
void replaceFile(const QString& path, const QList<QByteArrayView>& pieces,
                 QFileDevice::Permissions permissions);

// Whole-file read of a regular file without ever blocking on a pipe or reading a device.
enum class ReadStatus
{
    Read,
    Missing,
    NotAFile,
    Failed
};
// `bytes` keeps its buffer from call to call; `error` gets the errno value of a failure.
ReadStatus readFile(const QString& path, QByteArray& bytes, int& error);
// The regular file at path opened for reading, never blocking; -1 with the status and errno value of why
// not.
int openRegular(const QString& path, ReadStatus& status, int& error);
// The AppError "Cannot open file ..." of a read that ended with `status` and `error`.
[[noreturn]] void raiseCannotOpen(const QString& path, ReadStatus status, int error);
// Throws AppError "Cannot open file ..." for anything but a readable regular file.
QByteArray readBytes(const QString& path);

} // namespace TextFile
