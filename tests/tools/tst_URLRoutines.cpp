/*
 * Checks the URL text routines against fixed tables and round trips: NormalizeURL gives typed text
 * a scheme and escapes blanks, URLEncode and URLDecode work on QString, DecodeEscaped takes
 * another escape character, and UrlBytes encodes and decodes raw bytes. Each data function lists
 * inputs with their exact expected output. The round-trip tests take text, and separately every
 * byte value, through encode then decode and require the input back unchanged.
 */
#include "tools/URLRoutines.h"

#include <QTest>

class TestURLRoutines : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void normalizeURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("one character") << "a"
                                       << "http://a";
        QTest::newRow("two characters") << "ab"
                                        << "http://ab";
        QTest::newRow("ftp. keeps its capitals") << "FTP.a/b c"
                                                 << "ftp://FTP.a/b%20c";
        QTest::newRow("mailto in mixed case") << "MailTo:someone x"
                                              << "MailTo:someone%20x";
        QTest::newRow("drive path, backslashes") << "C:\\My Files\\a.htm"
                                                 << "file:///C:\\My%20Files\\a.htm";
        QTest::newRow("drive path, slashes") << "C:/a b"
                                             << "file:///C:/a%20b";
        // A colon as the second character makes a drive path even after a digit.
        QTest::newRow("first character of a drive is not tested") << "1:/x"
                                                                  << "file:///1:/x";
        QTest::newRow("absolute path here") << "/home/me/a b.html"
                                            << "file:///home/me/a%20b.html";
        QTest::newRow("https in capitals") << "HTTPS://A/b"
                                           << "HTTPS://A/b";
        QTest::newRow("http kept") << "http://a.b/c d"
                                   << "http://a.b/c%20d";
        QTest::newRow("ftp scheme gets http") << "ftp://a/b"
                                              << "http://ftp://a/b";
        QTest::newRow("news scheme gets http") << "news:x"
                                               << "http://news:x";
        // Only blanks are escaped, each to %20, leading and trailing ones included; tabs, existing
        // percent signs and non-ASCII letters pass through.
        QTest::newRow("leading blank") << " x"
                                       << "http://%20x";
        QTest::newRow("trailing blanks kept") << "a  "
                                              << "http://a%20%20";
        QTest::newRow("only a blank") << " "
                                      << "http://%20";
        QTest::newRow("tab not encoded") << "a\tb"
                                         << "http://a\tb";
        QTest::newRow("percent not encoded") << "a%20b c"
                                             << "http://a%20b%20c";
        QTest::newRow("non-ASCII kept")
            << QStringLiteral("пример.рф/ä ö") << QStringLiteral("http://пример.рф/ä%20ö");
        QTest::newRow("short http is not a scheme") << "http:"
                                                    << "http://http:";
        QTest::newRow("ftp without dot") << "ftpserver"
                                         << "http://ftpserver";
    }
    // clang-format on
    void normalizeURL()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(NormalizeURL(text), address);
    }

    // clang-format off
    void urlEncode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        // Only ASCII letters and digits stay; every other character, "-", ".", "_" and "~"
        // included, becomes "%" and two uppercase hex digits per UTF-8 byte, so a percent sign is
        // escaped again as %25.
        QTest::newRow("blank, dash, dot") << "a b-c.d"
                                          << "a%20b%2Dc%2Ed";
        QTest::newRow("percent encoded again") << "%41"
                                               << "%2541";
        QTest::newRow("already encoded blank") << "%20"
                                               << "%2520";
        QTest::newRow("tilde") << "~"
                               << "%7E";
        QTest::newRow("tab, zero-padded") << "\t"
                                          << "%09";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters and digits kept") << "AZaz09"
                                                 << "AZaz09";
        QTest::newRow("reserved characters") << "+/:_?&="
                                             << "%2B%2F%3A%5F%3F%26%3D";
        QTest::newRow("control character") << QString(QChar(1)) << "%01";
        // NUL and other control characters are escaped like any other byte, always with two
        // digits.
        QTest::newRow("NUL") << QString(QChar(0)) << "%00";
        QTest::newRow("DEL") << "\x7f"
                             << "%7F";
        QTest::newRow("non-ASCII as UTF-8 bytes") << QStringLiteral("é€") << "%C3%A9%E2%82%AC";
        // As the program writes such a text to its files; QString::toUtf8 would give "?" instead.
        QTest::newRow("lone surrogate as U+FFFD") << QString(QChar(0xD800)) + "a" << "%EF%BF%BDa";
        QTest::newRow("line break") << "a\r\nb"
                                    << "a%0D%0Ab";
    }
    // clang-format on
    void urlEncode()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(URLEncode(text), encoded);
    }

    void urlEncodeBytes()
    {
        // Every byte value, including those that are not UTF-8 on their own.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QByteArray encoded = UrlBytes::encode(all);
        // Worked numbers: 62 of the 256 byte values are letters or digits and stay one character,
        // the other 194 take three, so the result is 3 × 194 + 62 = 644 bytes.
        QCOMPARE(encoded.left(9), QByteArray("%00%01%02"));
        QCOMPARE(encoded.right(9), QByteArray("%FD%FE%FF"));
        QVERIFY(encoded.contains("%2F0123456789%3A"));
        QVERIFY(encoded.contains("%40ABCDEFGHIJKLMNOPQRSTUVWXYZ%5B"));
        QCOMPARE(encoded.size(), 3 * (256 - 62) + 62);
    }

    // clang-format off
    void urlDecode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // Escapes take hex in either case; a percent not followed by two hex digits stays as text
        // and the next percent still starts an escape, so "%%41" gives "%A".
        QTest::newRow("both cases of hex") << "%41%4a%4A"
                                           << "AJJ";
        // A plus sign stays a plus; only percent escapes are decoded.
        QTest::newRow("plus stays") << "a+b"
                                    << "a+b";
        QTest::newRow("not hex: letters") << "%zz"
                                          << "%zz";
        QTest::newRow("not hex: second digit") << "%4g"
                                               << "%4g";
        QTest::newRow("not hex, in a text") << "%zz and %4g"
                                            << "%zz and %4g";
        QTest::newRow("escape after a literal escape") << "%%41"
                                                       << "%A";
        // An escape cut off by the end of the text is dropped: "ab%4" gives "ab" and a lone "%"
        // gives nothing, while "50% off" keeps its percent because a blank follows it.
        QTest::newRow("one digit at the end") << "ab%4"
                                              << "ab";
        QTest::newRow("escape last") << "100%"
                                     << "100";
        QTest::newRow("escape inside text") << "50% off"
                                            << "50% off";
        QTest::newRow("single escape") << "%"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no escape") << "plain text"
                                   << "plain text";
        // A percent before a line break removes both, the break being one CR, one LF, or one CR
        // and LF pair in either order; a second LF after that is kept.
        QTest::newRow("soft break LF") << "ab%\ncd"
                                       << "abcd";
        QTest::newRow("soft break CR") << "ab%\rcd"
                                       << "abcd";
        QTest::newRow("soft break CR LF") << "ab%\r\ncd"
                                          << "abcd";
        QTest::newRow("soft break LF CR") << "ab%\n\rcd"
                                          << "abcd";
        QTest::newRow("soft break keeps a second LF") << "ab%\n\ncd"
                                                      << "ab\ncd";
        QTest::newRow("escape and break at the end") << "ab%\n"
                                                     << "ab";
        QTest::newRow("truncated after a good escape") << "%41%4"
                                                       << "A";
        // Each escape is decoded once: "%2520" becomes "%20", not a blank.
        QTest::newRow("encoded percent once") << "%2520"
                                              << "%20";
        // Decoded bytes are read as UTF-8 wherever they form valid sequences; each byte that
        // doesn't, including encoded surrogate bytes, becomes one 8-bit character of its own,
        // while text that was never escaped keeps its characters.
        QTest::newRow("UTF-8 bytes") << "%C3%A9%E2%82%AC" << QStringLiteral("é€");
        QTest::newRow("8-bit byte read as such") << "caf%E9" << QStringLiteral("café");
        QTest::newRow("decoded line break") << "a%0D%0Ab"
                                            << "a\r\nb";
        QTest::newRow("non-ASCII text kept") << QStringLiteral("ä%20ö") << QStringLiteral("ä ö");
        QTest::newRow("decoded byte-order mark is text") << "%EF%BB%BFx" << QStringLiteral("\uFEFFx");
        // Only the decoded bytes that form no UTF-8 are read as 8-bit text; typed text stays as typed.
        QTest::newRow("8-bit escape beside typed text")
            << QStringLiteral("caf%E9 ñ") << QStringLiteral("café ñ");
        QTest::newRow("8-bit escape beside UTF-8 escapes") << "%E9%C3%B1" << QStringLiteral("éñ");
        // Worked example: "%E2%82" decodes to an incomplete UTF-8 sequence, so its two bytes
        // become two 8-bit characters, and the typed € after the blank is kept as it is.
        QTest::newRow("cut UTF-8 sequence") << QStringLiteral("%E2%82 €") << QStringLiteral("â‚ €");
        QTest::newRow("four-byte character beside an 8-bit byte")
            << "%F0%9F%98%80 caf%E9" << QStringLiteral("\U0001F600 caf\u00E9");
        QTest::newRow("surrogate bytes are 8-bit") << "%ED%A0%80" << QStringLiteral("í\u00A0€");
    }
    // clang-format on
    void urlDecode()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(URLDecode(text), decoded);
    }

    // clang-format off
    void decodeEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        // With '=' as the escape character the same rules apply to "=" instead of "%": "=3D"
        // decodes, "=" before CR LF is a soft break, and a percent is plain text.
        QTest::newRow("quoted-printable") << "a=3Db=\r\nc"
                                          << "a=bc";
        QTest::newRow("percent is text here") << "%41=41"
                                              << "%41A";
        QTest::newRow("escape last") << "x="
                                     << "x";
        QTest::newRow("not hex") << "a=xyz"
                                 << "a=xyz";
        // "a=b" has only one character after the escape, so the escape counts as cut off at the
        // end and "=b" is dropped; "a=xyz" has two non-hex characters and stays whole.
        QTest::newRow("one character after the escape") << "a=b"
                                                        << "a";
    }
    // clang-format on
    void decodeEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeEscaped(text, '='), decoded);
    }

    void decodedNeverLonger()
    {
        // Escapes that stay text must not grow the result past the input.
        const QByteArray text("%%%%%%zz%4");
        // Worked example: the six percent signs and "zz" stay as text, eight bytes, and the cut
        // "%4" is dropped, so ten input bytes give eight.
        const QByteArray decoded = UrlBytes::decode(text);
        QCOMPARE(decoded, QByteArray("%%%%%%zz"));
        QVERIFY(decoded.size() <= text.size());
    }

    // clang-format off
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII with every punctuation") << " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
        // "%41%zz%" comes back unchanged because the encoder escapes each percent, so the decoder
        // never sees these as escapes.
        QTest::newRow("already encoded") << "%41%zz%";
        QTest::newRow("Latin") << QStringLiteral("Crème brûlée à la carte");
        QTest::newRow("Cyrillic and CJK") << QStringLiteral("Привет 世界");
        QTest::newRow("outside the BMP") << QStringLiteral("emoji 😀 end");
        QTest::newRow("control characters") << QStringLiteral("a\tb\rc\nd");
        QTest::newRow("byte-order mark first") << QStringLiteral("\uFEFFa\uFEFF");
    }
    // clang-format on
    void roundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = URLEncode(text);
        // Encoded text may hold only ASCII, so every other character survives only as escapes.
        for (const QChar c : encoded)
            QVERIFY2(c.unicode() < 128, "an encoded text is plain ASCII");
        QCOMPARE(URLDecode(encoded), text);
        QCOMPARE(URLDecode(encoded).toUtf8(), text.toUtf8());
    }

    void roundTripEveryByte()
    {
        QByteArray bytes;
        for (int round = 0; round < 3; ++round)
            for (int b = 255; b >= 0; --b)
                bytes.append(static_cast<char>(b));
        QCOMPARE(UrlBytes::decode(UrlBytes::encode(bytes)), bytes);
    }
};

// QTEST_APPLESS_MAIN creates no application object; these string and byte functions don't need
// one.
QTEST_APPLESS_MAIN(TestURLRoutines)
#include "tst_URLRoutines.moc"
