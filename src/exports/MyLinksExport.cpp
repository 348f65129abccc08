#include "exports/MyLinksExport.h"

#include "exports/HtmlBytes.h"
#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/MemoryHints.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Bytes of UTF-8 text that cannot stand as they are: the field separator, the HTML specials, backslash,
// control characters and the first byte of U+2028 / U+2029.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    for (const unsigned char c : {'*', '&', '<', '>', '"', '\'', '\\', '\x7F', '\xE2'})
        table[c] = true;
    return table;
}();

// The longest escape of one byte ("&quot;", "\u001f").
constexpr qsizetype kWorstEscape = 6;

// Writes straight into a QByteArray's storage: a large export appends millions of short pieces, and
// room for a whole line is made once before it is written.
class Writer final
{
public:
    explicit Writer(QByteArray& out) : m_out(out), m_size(out.size()) { m_out.resize(m_out.capacity()); }
    ~Writer() { m_out.resize(m_size); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void reserve(qsizetype bytes)
    {
        if (m_out.size() - m_size < bytes)
            m_out.resize(std::max(m_out.size() * 2, m_size + bytes));
    }
    char* at() { return m_out.data() + m_size; }
    void advanceTo(const char* end) { m_size = end - m_out.constData(); }
    template <qsizetype N> void literal(const char (&text)[N])
    {
        reserve(N);
        std::memcpy(at(), text, N - 1);
        m_size += N - 1;
    }

private:
    QByteArray& m_out;
    qsizetype m_size;
};

template <qsizetype N> char* put(char* w, const char (&text)[N])
{
    std::memcpy(w, text, N - 1);
    return w + N - 1;
}

// Escapes [p, end) to w, which has room for kWorstEscape bytes per input byte; returns the new end.
char* escapeTo(char* w, const char* p, const char* end)
{
    while (p < end) {
        const auto c = static_cast<unsigned char>(*p++);
        if (!kSpecial[c]) {
            *w++ = char(c);
            continue;
        }
        switch (c) {
        case '*':
            *w++ = '^';
            break;
        case '&':
            w = put(w, "&amp;");
            break;
        case '<':
            w = put(w, "&lt;");
            break;
        case '>':
            w = put(w, "&gt;");
            break;
        case '"':
            w = put(w, "&quot;");
            break;
        case '\'':
            w = put(w, "&#39;");
            break;
        case '\\':
            w = put(w, "\\\\");
            break;
        case 0xE2:
            // U+2028 and U+2029 end a JavaScript line in older engines.
            if (end - p >= 2 && static_cast<unsigned char>(p[0]) == 0x80 &&
                (static_cast<unsigned char>(p[1]) == 0xA8 || static_cast<unsigned char>(p[1]) == 0xA9)) {
                w = put(w, static_cast<unsigned char>(p[1]) == 0xA8 ? "\\u2028" : "\\u2029");
                p += 2;
            } else {
                *w++ = char(c);
            }
            break;
        default: {
            // Control characters would not pass the HTML parser unchanged.
            static constexpr char kHex[] = "0123456789abcdef";
            w = put(w, "\\u00");
            *w++ = kHex[c >> 4];
            *w++ = kHex[c & 15];
        }
        }
    }
    return w;
}

void appendEscaped(Writer& out, const QByteArray& text)
{
    out.reserve(text.size() * kWorstEscape);
    out.advanceTo(escapeTo(out.at(), text.constData(), text.constData() + text.size()));
}

// The record of one category from the UTF-8 text of its link file (lines as TextFile splits them), every
// line followed by CR LF. Returns the number of links.
int appendRecord(QByteArray& buffer, const QString& category, const QByteArray& text)
{
    Writer out(buffer);
    out.literal("\r\n\r\ndirs[i++] = [\r\n\"ROOT\\\\");
    appendEscaped(out, category.toUtf8());
    out.literal("*0*\",\r\n");
    int links = 0;
    const char* p = text.constData();
    const char* const end = p + text.size();
    static constexpr char kOpen[] = "*0*<a href='";
    static constexpr char kMiddle[] = "' target='_blank'>";
    static constexpr char kClose[] = "</a>\",\r\n";
    while (p < end) {
        // CR LF, a lone CR and a lone LF each end a line.
        const auto* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol)
            eol = end;
        if (const auto* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(eol - p))))
            eol = cr;
        const auto* eq = static_cast<const char*>(std::memchr(p, '=', size_t(eol - p)));
        out.reserve((eol - p) * 2 * kWorstEscape + 64);
        char* w = out.at();
        *w++ = '"';
        if (eq)
            w = escapeTo(w, p, eq);
        w = put(w, kOpen);
        char* const url = w;
        w = escapeTo(w, eq ? eq + 1 : p, eol);
        const qsizetype urlSize = w - url;
        w = put(w, kMiddle);
        std::memcpy(w, url, size_t(urlSize));
        w = put(w + urlSize, kClose);
        out.advanceTo(w);
        ++links;
        p = eol;
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            p += 2;
        else if (p < end)
            ++p;
    }
    out.literal("0,\"\"];\r\n");
    return links;
}

// The character between the numbers of a date or time format of the locale.
QString separatorOf(const QString& format, const QString& fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!c.isLetter() && !quoted)
            return QString(c);
    }
    return fallback;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

namespace MyLinks {

QStringList recordLines(const QString& category, const QStringList& fileLines)
{
    QByteArray record;
    appendRecord(record, category, TextFile::encodeLines(fileLines));
    QStringList lines = QString::fromUtf8(record).split(kCrLf);
    lines.removeLast();
    return lines;
}

QString BuildSeq(int n)
{
    QString seq;
    for (int k = 1; k <= n; ++k) {
        if (k > 1)
            seq += u'*';
        seq += QString::number(k);
    }
    return seq;
}

QString summary(int linkCount, int categoryCount)
{
    return QString::number(linkCount) + QStringLiteral(" Links in ") + QString::number(categoryCount) +
           QStringLiteral(" Categories");
}

QString generatedText(const QDateTime& when, const QLocale& locale)
{
    const QString ds = separatorOf(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
    const QString ts = separatorOf(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::number(d.year()).rightJustified(4, u'0') + ds + twoDigits(d.month()) + ds +
           twoDigits(d.day()) + QStringLiteral("  ") + twoDigits(t.hour()) + ts + twoDigits(t.minute()) + ts +
           twoDigits(t.second());
}

QString homeLink(const QString& homePage)
{
    const QUrl url(homePage);
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!web)
        return kHomeLink;
    return kHomeLink + QStringLiteral(" href=\"") + homePage.toHtmlEscaped() + QLatin1Char('"');
}

QString fileName(const QDateTime& when)
{
    return QStringLiteral("MyLinks_") + when.toString(QStringLiteral("yyyy-MM-dd_HH.mm.ss")) +
           QStringLiteral(".html");
}

QByteArray pack(const QByteArray& page)
{
    QByteArray raw(4, Qt::Uninitialized);
    const auto n = quint32(page.size());
    for (int k = 0; k < 4; ++k)
        raw[k] = char((n >> (8 * k)) & 0xFF);
    raw += page;
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw AppError(QStringLiteral("The My Links template cannot be packed."));
    out.truncate(qsizetype(size));
    return out;
}

QByteArray unpack(const QByteArray& stored)
{
    const AppError damaged(QStringLiteral("The My Links template inside the program is damaged."));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw damaged;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stored.constData()));
    zs.avail_in = uInt(stored.size());
    QByteArray raw;
    char buffer[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        raw.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || raw.size() < 4)
        throw damaged;
    quint32 n = 0;
    for (int k = 0; k < 4; ++k)
        n |= quint32(static_cast<unsigned char>(raw[k])) << (8 * k);
    if (qsizetype(n) != raw.size() - 4)
        throw damaged;
    return raw.sliced(4);
}

} // namespace MyLinks

MyLinksExport::MyLinksExport(LinkStore store, QList<MyLinksItem> items, QByteArray templatePage,
                             QString tempFolder)
    : m_store(std::move(store)), m_items(std::move(items)), m_template(std::move(templatePage)),
      m_tempFolder(FileNames::withSeparator(std::move(tempFolder)))
{
}

QString MyLinksExport::workingCopyPath() const
{
    return m_tempFolder + QStringLiteral("MyLinks.html");
}

bool MyLinksExport::GenML(const QString& category, QByteArray& data)
{
    const QString path = m_store.linkFilePath(category);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // A pipe or device under the name would block the export or feed it without end.
    if (!info.isFile())
        throw AppError::cannotOpen(path, AppError::systemText(info.isDir() ? EISDIR : EINVAL));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(path, errno ? AppError::systemText(errno) : file.errorString());
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AppError::cannotOpen(path, errno ? AppError::systemText(errno) : file.errorString());
    // Plain ASCII is UTF-8 as it stands; anything else is read as the other files are (UTF-8, else an
    // 8-bit file) and written as UTF-8.
    if (!TextFile::isAscii(text))
        text = TextFile::toBytes(TextFile::decode(text));
    LinkCount += appendRecord(data, category, text);
    return true;
}

void MyLinksExport::writeWorkingCopy() const
{
    if (m_tempFolder.isEmpty())
        throw AppError::cannotCreate(QStringLiteral("MyLinks.html"), AppError::systemText(ENOENT));
    TextFile::replaceFile(workingCopyPath(), {m_template}, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString MyLinksExport::outputFolder() const
{
    if (!m_store.hasDataFolder())
        throw AppError::cannotCreate(QStringLiteral("Output"), AppError::systemText(ENOENT));
    const QString folder = FileNames::resolve(m_store.dataPath(), QStringLiteral("Output"));
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw AppError::cannotCreate(folder,
                                     AppError::systemText(QFileInfo::exists(folder) ? EEXIST : EACCES));
    return FileNames::withSeparator(folder);
}

void MyLinksExport::writePage(const QString& path, const QList<QByteArray>& parts,
                              const QByteArray& data) const
{
    // A read-only page stays as it is, although a rename could replace it.
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw AppError::cannotCreate(path, AppError::systemText(info.isDir() ? EISDIR : EACCES));
    QList<QByteArrayView> pieces;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k > 0)
            pieces.append(data);
        pieces.append(parts[k]);
    }
    // A file or link that stands under the name is replaced, never written through.
    TextFile::replaceFile(path, pieces,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::ReadOther);
}

bool MyLinksExport::run(const std::atomic_bool& cancel, const std::function<void(int)>& progress)
{
    int position = 0;
    const auto advance = [&](int step) {
        position += step;
        progress(position);
    };
    progress(0);
    m_categoryCount = 0;
    LinkCount = 0;
    m_outputPath.clear();

    // The records of a large export take hundreds of megabytes: one block, sized from the files up front
    // (each URL is written twice) and backed by huge pages, fills without copies and with few page faults.
    QByteArray data;
    qint64 estimate = 0;
    for (const MyLinksItem& item : std::as_const(m_items)) {
        if (item.checked)
            estimate += QFileInfo(m_store.linkFilePath(item.name)).size() * 5 / 2 + 512;
    }
    data.reserve(qsizetype(std::min<qint64>(estimate, qint64(1) << 31)));
    adviseHugePages(data.data(), data.capacity());
    bool cancelled = false;
    for (int k = 0; k < listedCount(); ++k) {
        if (m_stepHook)
            m_stepHook(k);
        if (cancel.load()) {
            cancelled = true;
            break;
        }
        if (m_items[k].checked && GenML(m_items[k].name, data))
            ++m_categoryCount;
        advance(2);
    }

    writeWorkingCopy();
    advance(5);
    // The page's lines end with CR LF whatever the template's source used.
    QString page = TextFile::splitLines(TextFile::decode(m_template)).join(kCrLf) + kCrLf;
    advance(5);
    page.replace((MyLinks::kNumOfCat), MyLinks::BuildSeq(m_categoryCount));
    advance(5);
    page.replace((MyLinks::kNumOfLink), MyLinks::summary(LinkCount, m_categoryCount));
    advance(5);
    page.replace((MyLinks::kGenerated), MyLinks::generatedText(m_clock(), m_locale));
    page.replace(MyLinks::kHomeLink, MyLinks::homeLink(m_homePage));
    advance(5);
    // The link data go in last and whole, so a name that holds one of the marks is written as it is.
    QList<QByteArray> parts;
    for (const QString& part : page.split((MyLinks::kYourLinkHere)))
        parts.append(TextFile::toBytes(part));
    advance(5);
    const QString path = outputFolder() + MyLinks::fileName(m_clock());
    writePage(path, parts, data);
    m_outputPath = path;
    advance(5);
    return cancelled;
}
