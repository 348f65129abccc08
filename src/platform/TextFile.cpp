#include "platform/TextFile.h"

#include "platform/AppError.h"
#include "platform/MemoryHints.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Windows-1252 for the bytes 0x80-0x9F; the other bytes map to the same code point.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar cp1252Char(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
}

// The Windows-1252 byte of a character, or -1.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c)
            return 0x80 + i;
    }
    return -1;
}

void appendCp1252(QString& out, QByteArrayView bytes)
{
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    QChar* dst = out.data() + at;
    for (const char c : bytes)
        *dst++ = cp1252Char(static_cast<unsigned char>(c));
}

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool startsWithMark(QByteArrayView bytes)
{
    return bytes.startsWith(kByteOrderMark);
}

// The text of UTF-8 bytes without their mark; `valid` tells whether every sequence was UTF-8 (an
// invalid one becomes a replacement character).
QString decodeUtf8(QByteArrayView bytes, bool* valid = nullptr)
{
    if (startsWithMark(bytes))
        bytes = bytes.sliced(kByteOrderMark.size());
    // A second mark is a character of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text(utf8.requiredSpace(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * 2);
    const QChar* end = utf8.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    if (valid)
        *valid = !utf8.hasError();
    return text;
}

} // namespace

namespace TextFile {

void raiseCannotOpen(const QString& path, ReadStatus status, int error)
{
    if (status == ReadStatus::Missing && error == 0)
        error = ENOENT;
    throw AppError::cannotOpen(path, AppError::systemText(error ? error : EIO));
}

QChar fromWindows1252(unsigned char byte)
{
    return cp1252Char(byte);
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    appendCp1252(out, bytes);
    return out;
}

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

Encoding encodingOf(QByteArrayView bytes)
{
    return startsWithMark(bytes) || bytes.isValidUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return decodeUtf8(bytes);
    QString text;
    appendCp1252(text, bytes);
    return text;
}

QString decode(QByteArrayView bytes, Encoding* encoding)
{
    // One pass for the common case of a UTF-8 file; the rare 8-bit file is read a second time.
    bool valid = true;
    QString text = decodeUtf8(bytes, &valid);
    const Encoding found = valid || startsWithMark(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
    if (encoding)
        *encoding = found;
    if (found == Encoding::Utf8)
        return text;
    return decode(bytes, found);
}

Format formatOfBytes(QByteArrayView bytes)
{
    Format format;
    format.encoding = encodingOf(bytes);
    format.byteOrderMark = startsWithMark(bytes);
    return format;
}

QByteArray toBytes(const QString& text)
{
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes(utf8.requiredSpace(text.size()), Qt::Uninitialized);
    adviseHugePages(bytes.data(), bytes.size());
    const char* end = utf8.appendToBuffer(bytes.data(), text);
    bytes.truncate(end - bytes.constData());
    return bytes;
}

std::optional<QByteArray> toWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* dst = bytes.data();
    for (const QChar c : text) {
        const int b = cp1252Byte(c.unicode());
        if (b < 0)
            return std::nullopt;
        *dst++ = static_cast<char>(b);
    }
    return bytes;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    const QChar* data = text.constData();
    const qsizetype n = text.size();
    lines.reserve(text.count(QLatin1Char('\n')) + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\r' || c == u'\n') {
            lines.append(QString(data + start, i - start));
            if (c == u'\r' && i + 1 < n && data[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(QString(data + start, n - start));
    return lines;
}

QByteArray encodeLines(const QStringList& lines)
{
    return encodeLines(lines, Format());
}

QByteArray encodeLines(const QStringList& lines, const Format& format)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    const bool eightBit = format.encoding == Encoding::Windows1252;
    bytes.reserve(eightBit ? size : size + size / 8 + kByteOrderMark.size());
    // An empty list is an empty file, mark or not.
    if (!eightBit && format.byteOrderMark && !lines.isEmpty())
        bytes.append(kByteOrderMark);
    for (const QString& line : lines) {
        if (eightBit) {
            const std::optional<QByteArray> encoded = toWindows1252(line);
            // A character the 8-bit code has no byte for: the whole file goes to UTF-8, never a mix.
            if (!encoded)
                return encodeLines(lines, Format{Encoding::Utf8});
            bytes.append(*encoded);
        } else {
            bytes.append(line.toUtf8());
        }
        bytes.append("\r\n", 2);
    }
    // 8-bit bytes that happen to be valid UTF-8 throughout would read back as UTF-8 ("Ã©" as "é"): the
    // lines keep how they read only in UTF-8.
    if (eightBit && encodingOf(bytes) == Encoding::Utf8 && !isAscii(bytes))
        return encodeLines(lines, Format{Encoding::Utf8});
    return bytes;
}

int openRegular(const QString& path, ReadStatus& status, int& error)
{
    error = 0;
    status = ReadStatus::Read;
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    // The type first: opening a pipe would wait for a writer, and a device never ends.
    if (::stat(name.constData(), &info) != 0) {
        error = errno;
        status = (error == ENOENT || error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Failed;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        status = ReadStatus::NotAFile;
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        status = error == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return -1;
    }
    // The name may have been pointed elsewhere between the two looks.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = EINVAL;
        status = ReadStatus::NotAFile;
        return -1;
    }
    return fd;
}

ReadStatus readFile(const QString& path, QByteArray& bytes, int& error)
{
    error = 0;
    bytes.resize(0);
    // A file compiled into the program is read as it is; it is never a pipe or a device.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) {
            error = ENOENT;
            return ReadStatus::Missing;
        }
        bytes = resource.readAll();
        return ReadStatus::Read;
    }
    ReadStatus status = ReadStatus::Read;
    const int fd = openRegular(path, status, error);
    if (fd < 0)
        return status;
    struct stat info = {};
    ::fstat(fd, &info);
    // One byte more than the size, so that the end shows without growing; a growing file is read on.
    qsizetype size = 0;
    bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
    for (;;) {
        if (size == bytes.size())
            bytes.resize(bytes.size() + std::max<qsizetype>(bytes.size() / 2, 64 * 1024));
        const ssize_t got = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            ::close(fd);
            bytes.resize(0);
            return ReadStatus::Failed;
        }
        if (got == 0)
            break;
        size += got;
    }
    ::close(fd);
    bytes.resize(size);
    return ReadStatus::Read;
}

QByteArray readBytes(const QString& path)
{
    QByteArray bytes;
    int error = 0;
    const ReadStatus status = readFile(path, bytes, error);
    if (status != ReadStatus::Read)
        raiseCannotOpen(path, status, error);
    return bytes;
}

Text readText(const QString& path)
{
    const QByteArray bytes = readBytes(path);
    Text text;
    text.lines = splitLines(decode(bytes, &text.format.encoding));
    text.format.byteOrderMark = startsWithMark(bytes);
    return text;
}

QStringList readLines(const QString& path)
{
    return splitLines(decode(readBytes(path)));
}

Format formatOf(const QString& path)
{
    QByteArray bytes;
    int error = 0;
    if (readFile(path, bytes, error) != ReadStatus::Read)
        return {};
    return formatOfBytes(bytes);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Replacing the file through a rename would get past a read-only file, which must stay as it is.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw AppError::cannotCreate(path, AppError::systemText(info.isDir() ? EISDIR : EACCES));
    SaveFile file(path, SaveFile::Links::Follow);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw AppError::cannotCreate(path, AppError::systemText(file.error()));
}

void replaceFile(const QString& path, const QList<QByteArrayView>& pieces,
                 QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH}};
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    SaveFile file(path, SaveFile::Links::Replace);
    bool written = file.open(mode);
    for (const QByteArrayView piece : pieces)
        written = written && file.write(piece);
    // A working file or an export is made again at need: no wait for the disk.
    if (!written || !file.commit(SaveFile::Sync::Skip))
        throw AppError::cannotCreate(path, AppError::systemText(file.error()));
}

void writeLines(const QString& path, const QStringList& lines)
{
    writeBytes(path, encodeLines(lines));
}

void writeLines(const QString& path, const QStringList& lines, const Format& format)
{
    writeBytes(path, encodeLines(lines, format));
}

} // namespace TextFile
