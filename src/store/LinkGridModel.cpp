#include "store/LinkGridModel.h"

#include "platform/MemoryHints.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace {

// A UTF-16 character takes at most three UTF-8 bytes, so a prefix of this many bytes holds more than
// kShownChars characters even when it ends inside a character.
constexpr qsizetype kShownBytes = 3 * (kShownChars + 2);

// A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString shownBytes(QByteArrayView bytes)
{
    if (bytes.size() <= kShownBytes)
        return shownCell(fromUtf8(bytes));
    return fromUtf8(bytes.first(kShownBytes)).first(kShownChars) + QChar(0x2026);
}

} // namespace

QString shownCell(QStringView text)
{
    if (text.size() <= kShownChars)
        return text.toString();
    return text.first(kShownChars).toString() + QChar(0x2026);
}

LinkGridModel::LinkGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int LinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LinkGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QByteArrayView line = bytesOf(index.row());
    const qsizetype eq = line.indexOf('=');
    if (index.column() == 0)
        return eq < 0 ? QString() : shownBytes(line.first(eq));
    return shownBytes(eq < 0 ? line : line.sliced(eq + 1));
}

QVariant LinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("URL");
    return QAbstractTableModel::headerData(section, orientation, role);
}

QByteArrayView LinkGridModel::bytesOf(qsizetype row) const
{
    const Row& r = m_rows.at(row);
    return QByteArrayView(m_text.constData() + r.start, r.end - r.start);
}

QString LinkGridModel::line(qsizetype row) const
{
    return fromUtf8(bytesOf(row));
}

QStringList LinkGridModel::lines() const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        out.append(line(row));
    return out;
}

LinkGridModel::Row LinkGridModel::append(const QString& line)
{
    const qsizetype start = m_text.size();
    m_text.append(line.toUtf8());
    return {start, m_text.size()};
}

void LinkGridModel::setLines(const QStringList& lines)
{
    beginResetModel();
    m_text.clear();
    m_rows.clear();
    m_rows.reserve(lines.size());
    for (const QString& line : lines)
        m_rows.append(append(line));
    endResetModel();
}

void LinkGridModel::setFileBytes(QByteArray bytes)
{
    beginResetModel();
    m_rows.clear();
    qsizetype start = 0;
    if (!bytes.isValidUtf8()) {
        // Rare: a file an 8-bit program wrote. Its lines are made UTF-8 the way a read makes them text.
        bytes = TextFile::toBytes(TextFile::decode(bytes));
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        start = 3;
    }
    m_text = std::move(bytes);
    const char* data = m_text.constData();
    const qsizetype n = m_text.size();
    m_rows.reserve(std::count(data + start, data + n, '\n') + 1);
    // The C library finds the next break of each kind far faster than a loop over every byte.
    const auto next = [data, n](char c, qsizetype from) {
        const void* found = from < n ? std::memchr(data + from, c, static_cast<size_t>(n - from)) : nullptr;
        return found ? static_cast<const char*>(found) - data : n;
    };
    qsizetype lf = next('\n', start);
    qsizetype cr = next('\r', start);
    while (start < n) {
        const qsizetype end = std::min(lf, cr);
        m_rows.append({start, end});
        start = end + (end == cr && end + 1 < n && data[end + 1] == '\n' ? 2 : 1);
        if (lf < start)
            lf = next('\n', start);
        if (cr < start)
            cr = next('\r', start);
    }
    endResetModel();
}

void LinkGridModel::loadFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        clear();
        return;
    }
    // Read into a buffer made ready beforehand: a first touch of each small page costs more than the
    // copy into it.
    QByteArray bytes;
    bytes.reserve(info.size() + 1);
    adviseHugePages(bytes.data(), bytes.capacity());
    int error = 0;
    if (TextFile::readFile(path, bytes, error) != TextFile::ReadStatus::Read)
        bytes = TextFile::readBytes(path); // says why
    setFileBytes(std::move(bytes));
}

void LinkGridModel::appendLine(const QString& line)
{
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(append(line));
    endInsertRows();
}

void LinkGridModel::removeLine(qsizetype row)
{
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    // The bytes stay in the buffer until the next load; only the line's place goes.
    m_rows.removeAt(row);
    endRemoveRows();
}

void LinkGridModel::replaceLine(qsizetype row, const QString& line)
{
    m_rows[row] = append(line);
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), 1));
}
