#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The address and percent-encoding routines of the whole program. Every caller (launcher, shortener,
// share window, bookmark export, image-link extractor) uses these; none keeps a variant of its own.
// They work on the bytes of the text in the system code page (UTF-8 here) and accept any input.

// A typed address made openable by the launch rules of a link (an empty text stays empty, "ftp." gets
// "ftp://", "mailto:" stays, a drive path gets "file:///" and a path from "/" gets "file://", "http://"
// and "https://" in any case stay, anything else gets "http://"), then every blank becomes "%20".
// Nothing else is touched: no trimming, no other character encoded, no change of case.
QString NormalizeURL(const QString& text);

// Every byte other than 0-9, A-Z and a-z becomes "%" and two upper-case hexadecimal digits.
QString URLEncode(const QString& text);

// esc and two hexadecimal digits become that byte. An esc followed by a line break is a soft line
// break and is dropped with it; an esc without two hexadecimal digits after it stays as text; an esc
// among the last two characters ends the result there. esc is an ASCII character.
QString DecodeEscaped(const QString& text, char esc);

// DecodeEscaped with "%". Decoded bytes that do not form UTF-8 are read as Windows-1252, each on its
// own; the rest of the text (what was typed, and escapes that form UTF-8) stays UTF-8.
QString URLDecode(const QString& text);

// The same routines on bytes, for callers that hold bytes and must get exactly those bytes back.
namespace UrlBytes {
QByteArray encode(QByteArrayView bytes);
QByteArray decodeEscaped(QByteArrayView bytes, char esc);
inline QByteArray decode(QByteArrayView bytes)
{
    return decodeEscaped(bytes, '%');
}
} // namespace UrlBytes
