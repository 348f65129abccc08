#include "platform/TextFile.h"

#include "platform/AppError.h"
#include "platform/MemoryHints.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>

namespace {

// Windows-1252 for the bytes 0x80-0x9F; the other bytes map to the same code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    adviseHugePages(out.data(), out.size() * 2);
    QChar* dst = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QString reasonOf(const QFileDevice& file)
{
    // QFile keeps only a text; errno still holds the cause of the failed system call.
    const int code = errno;
    if (code != 0)
        return AppError::systemText(code);
    return file.errorString();
}

} // namespace

namespace TextFile {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text(utf8.requiredSpace(bytes.size()), Qt::Uninitialized);
    adviseHugePages(text.data(), text.size() * 2);
    const QChar* end = utf8.appendToBuffer(text.data(), bytes);
    if (utf8.hasError())
        return decodeCp1252(bytes);
    text.truncate(end - text.constData());
    return text;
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
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size + size / 8);
    for (const QString& line : lines) {
        bytes.append(line.toUtf8());
        bytes.append("\r\n", 2);
    }
    return bytes;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(path, reasonOf(file));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError::cannotOpen(path, reasonOf(file));
    return splitLines(decode(bytes));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Replacing the file through a rename would get past a read-only file, which must stay as it is.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw AppError::cannotCreate(path, AppError::systemText(info.isDir() ? EISDIR : EACCES));
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::cannotCreate(path, reasonOf(file));
    if (file.write(bytes) != bytes.size()) {
        const QString reason = reasonOf(file);
        file.cancelWriting();
        throw AppError::cannotCreate(path, reason);
    }
    if (!file.commit())
        throw AppError::cannotCreate(path, reasonOf(file));
}

void writeLines(const QString& path, const QStringList& lines)
{
    writeBytes(path, encodeLines(lines));
}

} // namespace TextFile
