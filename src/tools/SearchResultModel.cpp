#include "tools/SearchResultModel.h"

#include "store/LinkGridModel.h"

#include <algorithm>
#include <limits>

void SearchBatch::append(QByteArrayView line, quint32 category)
{
    if (runs.isEmpty() || runs.constLast().category != category)
        runs.append({static_cast<quint32>(ends.size()), category});
    text.append(line);
    ends.append(static_cast<quint32>(text.size()));
}

void SearchBatch::append(const SearchBatch& other)
{
    const auto textBase = static_cast<quint32>(text.size());
    const auto rowBase = static_cast<quint32>(ends.size());
    for (const Run& run : other.runs) {
        if (runs.isEmpty() || runs.constLast().category != run.category)
            runs.append({rowBase + run.firstRow, run.category});
    }
    text.append(other.text);
    ends.reserve(ends.size() + other.ends.size());
    for (const quint32 end : other.ends)
        ends.append(textBase + end);
}

namespace {

// The shown part of a cell (shownCell) without decoding more of a huge line than is shown: a UTF-16
// character takes at most three UTF-8 bytes.
QString shownText(QByteArrayView bytes)
{
    constexpr qsizetype kShownBytes = 3 * (kShownChars + 1);
    return shownCell(QString::fromUtf8(bytes.size() > kShownBytes ? bytes.first(kShownBytes) : bytes));
}

} // namespace

SearchResultModel::SearchResultModel(QObject* parent) : QAbstractTableModel(parent) {}

int SearchResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SearchResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    if (index.column() == 0)
        return category(index.row());
    const QByteArrayView bytes = lineBytes(index.row());
    const qsizetype eq = bytes.indexOf('=');
    if (index.column() == 1)
        return eq < 0 ? QString() : shownText(bytes.first(eq));
    if (index.column() == 2)
        return shownText(eq < 0 ? bytes : bytes.sliced(eq + 1));
    return {};
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        return QStringLiteral("Category");
    case 1:
        return QStringLiteral("Link Name");
    case 2:
        return QStringLiteral("Link URL");
    default:
        return {};
    }
}

void SearchResultModel::reset(const QStringList& categories)
{
    beginResetModel();
    m_categories = categories;
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_rows = 0;
    endResetModel();
}

void SearchResultModel::appendBatch(const SearchBatch& batch)
{
    const qsizetype count = batch.rowCount();
    if (count == 0)
        return;
    // The grid counts rows in int; a search never gets near that.
    if (count > std::numeric_limits<int>::max() - m_rows)
        return;
    beginInsertRows({}, m_rows, m_rows + static_cast<int>(count) - 1);
    m_chunks.push_back({batch, m_rows});
    m_rows += static_cast<int>(count);
    endInsertRows();
}

SearchResultModel::Located SearchResultModel::locate(int row) const
{
    auto it = std::upper_bound(m_chunks.begin(), m_chunks.end(), row,
                               [](int r, const Chunk& chunk) { return r < chunk.firstRow; });
    --it;
    return {&*it, row - it->firstRow};
}

QByteArrayView SearchResultModel::lineBytes(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    const Located at = locate(row);
    const SearchBatch& b = at.chunk->batch;
    const qsizetype begin = at.index == 0 ? 0 : b.ends.at(at.index - 1);
    return QByteArrayView(b.text).sliced(begin, b.ends.at(at.index) - begin);
}

QString SearchResultModel::category(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    const Located at = locate(row);
    const QList<SearchBatch::Run>& runs = at.chunk->batch.runs;
    auto it = std::upper_bound(runs.begin(), runs.end(), static_cast<quint32>(at.index),
                               [](quint32 r, const SearchBatch::Run& run) { return r < run.firstRow; });
    const quint32 index = (it - 1)->category;
    return index < static_cast<quint32>(m_categories.size()) ? m_categories.at(index) : QString();
}

QString SearchResultModel::line(int row) const
{
    return QString::fromUtf8(lineBytes(row));
}

QString SearchResultModel::linkName(int row) const
{
    const QByteArrayView bytes = lineBytes(row);
    const qsizetype eq = bytes.indexOf('=');
    return eq < 0 ? QString() : QString::fromUtf8(bytes.first(eq));
}

QString SearchResultModel::linkUrl(int row) const
{
    const QByteArrayView bytes = lineBytes(row);
    const qsizetype eq = bytes.indexOf('=');
    return QString::fromUtf8(eq < 0 ? bytes : bytes.sliced(eq + 1));
}

qsizetype SearchResultModel::memoryBytes() const
{
    qsizetype bytes = static_cast<qsizetype>(sizeof(*this) + m_chunks.capacity() * sizeof(Chunk));
    for (const QString& name : m_categories)
        bytes += static_cast<qsizetype>(sizeof(QString)) + name.capacity() * 2;
    for (const Chunk& chunk : m_chunks) {
        const SearchBatch& b = chunk.batch;
        bytes += b.text.capacity() + b.ends.capacity() * static_cast<qsizetype>(sizeof(quint32)) +
                 b.runs.capacity() * static_cast<qsizetype>(sizeof(SearchBatch::Run));
    }
    return bytes;
}

qsizetype SearchResultModel::textBytes() const
{
    qsizetype bytes = 0;
    for (const Chunk& chunk : m_chunks)
        bytes += chunk.batch.text.size();
    return bytes;
}
