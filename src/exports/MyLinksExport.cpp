#include "exports/MyLinksExport.h"

#include "platform/AppError.h"
#include "platform/FileNames.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <zlib.h>

#include <cerrno>
#include <cstdio>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void appendEscaped(QString& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'*':
            out += u'^';
            break;
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        case u'"':
            out += u"&quot;";
            break;
        case u'\'':
            out += u"&#39;";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        default:
            // Line breaks end a JavaScript string; other control characters would not survive the HTML
            // parser as they are.
            if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
                out += u"\\u";
                out += QString::number(c, 16).rightJustified(4, u'0');
            } else {
                out += ch;
            }
        }
    }
}

// The record of one category, every line followed by CR LF.
void appendRecord(QString& out, const QString& category, const QStringList& fileLines)
{
    out += kCrLf;
    out += kCrLf;
    out += u"dirs[i++] = [\r\n";
    out += u"\"ROOT\\\\";
    appendEscaped(out, category);
    out += u"*0*\",\r\n";
    for (const QString& line : fileLines) {
        const qsizetype eq = line.indexOf(u'=');
        QString url;
        out += u'"';
        if (eq >= 0) {
            appendEscaped(out, line.first(eq));
            url = line.sliced(eq + 1);
        } else {
            url = line;
        }
        out += u"*0*<a href='";
        const qsizetype urlStart = out.size();
        appendEscaped(out, url);
        const QString escapedUrl = out.sliced(urlStart);
        out += u"' target='_blank'>";
        out += escapedUrl;
        out += u"</a>\",\r\n";
    }
    out += u"0,\"\"];\r\n";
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

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

QStringList recordLines(const QString& category, const QStringList& fileLines)
{
    QString text;
    appendRecord(text, category, fileLines);
    QStringList lines = text.split(kCrLf);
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
    const QStringList lines = TextFile::readLines(path);
    QString text;
    appendRecord(text, category, lines);
    data += TextFile::toBytes(text);
    LinkCount += int(lines.size());
    return true;
}

void MyLinksExport::writeWorkingCopy() const
{
    // The temporary folder is shared: a file or link planted under the name is replaced, never written
    // through, so the copy goes beside it first and is renamed over it.
    const QString target = workingCopyPath();
    QTemporaryFile file(m_tempFolder + QStringLiteral("MyLinks.XXXXXX.tmp"));
    if (!file.open())
        throw AppError::cannotCreate(target, file.errorString());
    if (file.write(m_template) != m_template.size() || !file.flush())
        throw AppError::cannotCreate(target, file.errorString());
    file.close();
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(target).constData()) !=
        0)
        throw AppError::cannotCreate(target, AppError::systemText(errno));
    file.setAutoRemove(false);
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
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        throw AppError::cannotCreate(path, AppError::systemText(info.isDir() ? EISDIR : EACCES));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError::cannotCreate(path, file.errorString());
    bool ok = true;
    for (qsizetype k = 0; k < parts.size() && ok; ++k) {
        if (k > 0)
            ok = file.write(data) == data.size();
        ok = ok && file.write(parts[k]) == parts[k].size();
    }
    if (!ok) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw AppError::cannotCreate(path, reason);
    }
    if (!file.commit())
        throw AppError::cannotCreate(path, file.errorString());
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

    QByteArray data;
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
