#include "tools/URLRoutines.h"

#include "platform/MemoryHints.h"
#include "platform/TextFile.h"
#include "store/LinkLaunch.h"

#include <QStringDecoder>

#include <array>

namespace {

// How each byte is written: itself, or "%" and two upper-case hexadecimal digits.
struct Encoded
{
    char text[3];
    unsigned char size;
};

constexpr std::array<Encoded, 256> makeEncodedBytes()
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<Encoded, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
        if (kept)
            table[b] = {{static_cast<char>(b), 0, 0}, 1};
        else
            table[b] = {{'%', digits[b >> 4], digits[b & 0x0F]}, 3};
    }
    return table;
}

constexpr std::array<Encoded, 256> kEncoded = makeEncodedBytes();

// -1 for a byte that is not a hexadecimal digit.
constexpr std::array<signed char, 256> makeHexValues()
{
    std::array<signed char, 256> values{};
    for (int b = 0; b < 256; ++b) {
        if (b >= '0' && b <= '9')
            values[b] = static_cast<signed char>(b - '0');
        else if (b >= 'A' && b <= 'F')
            values[b] = static_cast<signed char>(b - 'A' + 10);
        else if (b >= 'a' && b <= 'f')
            values[b] = static_cast<signed char>(b - 'a' + 10);
        else
            values[b] = -1;
    }
    return values;
}

constexpr std::array<signed char, 256> kHexValues = makeHexValues();

// Writes the encoding of n bytes to dst, which holds room for 3 * n characters; returns the end.
// Every byte writes three characters and moves on by its own size, so the loop has no branch.
template <typename Char> Char* encodeInto(const unsigned char* src, qsizetype n, Char* dst)
{
    for (qsizetype i = 0; i < n; ++i) {
        const Encoded& e = kEncoded[src[i]];
        dst[0] = static_cast<Char>(e.text[0]);
        dst[1] = static_cast<Char>(e.text[1]);
        dst[2] = static_cast<Char>(e.text[2]);
        dst += e.size;
    }
    return dst;
}

// Length of the well-formed UTF-8 sequence at data[i], or 0 when the bytes there form none.
qsizetype utf8SequenceAt(const unsigned char* data, qsizetype i, qsizetype n)
{
    const unsigned char b = data[i];
    if (b < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            low = 0xA0; // no overlong form
        else if (b == 0xED)
            high = 0x9F; // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > n || data[i + 1] < low || data[i + 1] > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (data[i + k] < 0x80 || data[i + k] > 0xBF)
            return 0;
    }
    return length;
}

// Runs of bytes that form UTF-8 are UTF-8; every other byte is read as Windows-1252. Text typed as
// characters goes in as UTF-8, so only the decoded bytes of an 8-bit escape are read as Windows-1252.
QString decodeMixed(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // No byte gives more than one UTF-16 character; a four-byte sequence gives two.
    QString out(n, Qt::Uninitialized);
    adviseHugePages(out.data(), out.size() * 2);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* const begin = dst;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            *dst++ = b;
            ++i;
            continue;
        }
        const qsizetype length = utf8SequenceAt(data, i, n);
        if (length == 0) {
            *dst++ = TextFile::fromWindows1252(b).unicode();
            ++i;
            continue;
        }
        char32_t code = b & (0x7F >> length);
        for (qsizetype k = 1; k < length; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        if (code >= 0x10000) {
            *dst++ = static_cast<char16_t>(0xD7C0 + (code >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 | (code & 0x3FF));
        } else {
            *dst++ = static_cast<char16_t>(code);
        }
        i += length;
    }
    out.truncate(dst - begin);
    return out;
}

} // namespace

namespace UrlBytes {

QByteArray encode(QByteArrayView bytes)
{
    QByteArray out(bytes.size() * 3, Qt::Uninitialized);
    adviseHugePages(out.data(), out.size());
    const char* end =
        encodeInto(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
    out.truncate(end - out.constData());
    return out;
}

QByteArray decodeEscaped(QByteArrayView bytes, char esc)
{
    const qsizetype n = bytes.size();
    const char* src = bytes.data();
    QByteArray out(n, Qt::Uninitialized);
    adviseHugePages(out.data(), out.size());
    char* dst = out.data();
    qsizetype i = 0;
    while (i < n) {
        const char c = src[i];
        if (c != esc) {
            *dst++ = c;
            ++i;
            continue;
        }
        // An escape needs two characters after it; too close to the end, decoding stops.
        if (n - i - 1 < 2)
            break;
        const char first = src[i + 1];
        const int high = kHexValues[static_cast<unsigned char>(first)];
        const int low = kHexValues[static_cast<unsigned char>(src[i + 2])];
        if (high >= 0 && low >= 0) {
            *dst++ = static_cast<char>((high << 4) | low);
            i += 3;
        } else if (first == '\n' || first == '\r') {
            // A soft line break: the escape, the break and its partner (CR LF or LF CR) go.
            const char partner = first == '\n' ? '\r' : '\n';
            i += 2;
            if (i < n && src[i] == partner)
                ++i;
        } else {
            // Not an escape after all: the escape character is text, and what follows may start one.
            *dst++ = esc;
            ++i;
        }
    }
    out.truncate(dst - out.constData());
    return out;
}

} // namespace UrlBytes

QString NormalizeURL(const QString& text)
{
    QString address = LaunchAddress(text);
    address.replace(QLatin1Char(' '), QLatin1String("%20"));
    return address;
}

QString URLEncode(const QString& text)
{
    // Straight into the text's characters: the result is ASCII, and a text the size of a big file
    // should not be built twice.
    const QByteArray bytes = TextFile::toBytes(text);
    QString out(bytes.size() * 3, Qt::Uninitialized);
    adviseHugePages(out.data(), out.size() * 2);
    auto* begin = reinterpret_cast<char16_t*>(out.data());
    const char16_t* end =
        encodeInto(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), begin);
    out.truncate(end - begin);
    return out;
}

QString DecodeEscaped(const QString& text, char esc)
{
    const QByteArray bytes = UrlBytes::decodeEscaped(TextFile::toBytes(text), esc);
    // A decoded byte-order mark is a character of the text, not the mark of a file, so it stays.
    if (!QByteArrayView(bytes).isValidUtf8())
        return decodeMixed(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(bytes);
    return TextFile::decode(bytes);
}

QString URLDecode(const QString& text)
{
    return DecodeEscaped(text, '%');
}
