/*
 * Stores search results as packed UTF-8 lines and shows them as a three-column table. A
 * SearchBatch keeps its rows in one buffer: an array of 32-bit end offsets followed by the text,
 * plus runs that record the row where each category starts. RowArena hands out such buffers as
 * slices of shared blocks. SearchResultModel keeps the batches as chunks tagged with their first
 * row, finds a row's chunk by binary search, and splits each line at its first "=" into link name
 * and URL. Rows are only appended until reset clears them all.
 */
#include "tools/SearchResultModel.h"

#include "platform/MemoryHints.h"
#include "store/LinkGridModel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The first block of an arena is small, so that a search finding a few rows holds little; later ones are
// big enough to be backed by huge pages.
constexpr qsizetype kFirstBlock = 256 * 1024;
constexpr qsizetype kBigBlock = 8 * 1024 * 1024;

} // namespace

RowArena::Space RowArena::take(qsizetype bytes)
{
    // The request is rounded up to a multiple of 8, so every slice starts 8-byte aligned for the
    // quint32 end array at its front: a request of 13 bytes takes 16.
    bytes = (bytes + 7) & ~qsizetype{7};
    if (bytes > m_left) {
        // The first block is kFirstBlock unless the request is bigger, and every later block is at
        // least kBigBlock. A request that does not fit abandons the rest of the old block, which
        // lives on only while batches still point into it.
        const qsizetype size = std::max(bytes, m_big ? kBigBlock : kFirstBlock);
        if (size >= kBigBlock) {
            // One huge page more than used, so that the room starts on a huge-page boundary; the bytes
            // before it are never touched.
            m_block.reset(new char[static_cast<size_t>(size + kHugePageBytes)]);
            const auto at = reinterpret_cast<quintptr>(m_block.get());
            // The address is rounded up to the next multiple of kHugePageBytes; this mask works
            // only when that value is a power of two.
            const quintptr aligned = (at + kHugePageBytes - 1) & ~quintptr{kHugePageBytes - 1};
            m_free = m_block.get() + (aligned - at);
            adviseHugePages(m_free, size);
        } else {
            m_block.reset(new char[static_cast<size_t>(size)]);
            m_free = m_block.get();
        }
        m_left = size;
        // m_big is set after the first block, so every later block takes the big size.
        m_big = true;
    }
    // The batch receives a share of the block together with its pointer, so the block outlives the
    // arena moving on to a new one.
    Space space{m_block, m_free};
    m_free += bytes;
    m_left -= bytes;
    return space;
}

SearchBatch::SearchBatch(qsizetype rows, qsizetype textBytes, RowArena* arena)
{
    // A batch for no rows allocates nothing.
    if (rows <= 0)
        return;
    // Row ends are 32-bit offsets.
    if (textBytes > static_cast<qsizetype>(std::numeric_limits<quint32>::max()))
        throw std::length_error("search batch too big");
    // The end array comes first: for 10 rows and 500 text bytes, 40 bytes of ends are followed by
    // the text at offset 40, which is 540 bytes, rounded to 544 when taken from an arena.
    const qsizetype endBytes = rows * static_cast<qsizetype>(sizeof(quint32));
    char* data = nullptr;
    if (arena) {
        RowArena::Space space = arena->take(endBytes + textBytes);
        m_block = std::move(space.block);
        data = space.data;
    } else {
        m_block.reset(new char[static_cast<size_t>(endBytes + textBytes)]);
        data = m_block.get();
    }
    m_ends = reinterpret_cast<quint32*>(data);
    m_text = data + endBytes;
    m_rowRoom = rows;
    m_textRoom = textBytes;
}

void SearchBatch::append(QByteArrayView line, quint32 category)
{
    const qsizetype used = textSize();
    // A batch that overflowed would write over its neighbours in the block.
    if (m_rows >= m_rowRoom || line.size() > m_textRoom - used)
        throw std::length_error("search batch full");
    // A new run starts only when the category changes: rows with categories 3, 3, 5 give the runs
    // {0, 3} and {2, 5}.
    if (m_runs.isEmpty() || m_runs.constLast().category != category)
        m_runs.append({static_cast<quint32>(m_rows), category});
    if (!line.isEmpty())
        std::memcpy(m_text + used, line.data(), static_cast<size_t>(line.size()));
    // End offsets are cumulative, so a row spans from the previous row's end to its own; an empty
    // line simply repeats the previous end.
    m_ends[m_rows++] = static_cast<quint32>(used + line.size());
}

void SearchBatch::append(const SearchBatch& other)
{
    const qsizetype used = textSize();
    // Both limits are checked before anything is copied, so a batch that does not fit is left
    // unchanged.
    if (other.m_rows > m_rowRoom - m_rows || other.textSize() > m_textRoom - used)
        throw std::length_error("search batch full");
    if (other.m_rows == 0)
        return;
    const auto rowBase = static_cast<quint32>(m_rows);
    // Other's first run merges into this batch's last run when the categories match; each later
    // run is shifted by rowBase.
    for (const Run& run : other.m_runs) {
        if (m_runs.isEmpty() || m_runs.constLast().category != run.category)
            m_runs.append({rowBase + run.firstRow, run.category});
    }
    if (other.textSize() > 0)
        std::memcpy(m_text + used, other.m_text, static_cast<size_t>(other.textSize()));
    const auto textBase = static_cast<quint32>(used);
    // Other's end offsets are relative to its own text, so this batch's text length from before
    // the copy is added to each of them.
    for (qsizetype r = 0; r < other.m_rows; ++r)
        m_ends[m_rows + r] = textBase + other.m_ends[r];
    m_rows += other.m_rows;
}

QByteArrayView SearchBatch::line(qsizetype row) const
{
    const qsizetype begin = row == 0 ? 0 : m_ends[row - 1];
    return QByteArrayView(m_text + begin, m_ends[row] - begin);
}

quint32 SearchBatch::category(qsizetype row) const
{
    // upper_bound finds the first run that starts after the row, and the run just before it covers
    // the row. With runs {0, 3} and {2, 5}, row 1 lands on {2, 5}, so its category is 3. The first
    // run always starts at row 0.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), static_cast<quint32>(row),
                               [](quint32 r, const Run& run) { return r < run.firstRow; });
    return (it - 1)->category;
}

qsizetype SearchBatch::capacityBytes() const
{
    return m_rowRoom * static_cast<qsizetype>(sizeof(quint32)) + m_textRoom +
           m_runs.capacity() * static_cast<qsizetype>(sizeof(Run));
}

namespace {

// The shown part of a cell (shownCell) without decoding more of a huge line than is shown: a UTF-16
// character takes at most three UTF-8 bytes.
QString shownText(QByteArrayView bytes)
{
    // However long the line is, at most three times (kShownChars + 1) bytes are decoded.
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
    // Only the display and tooltip roles return text, so both show the same shortened cell.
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
    // shrink_to_fit frees the chunk list's room, so each batch, and each arena block it shares,
    // goes with its last reference.
    m_chunks.shrink_to_fit();
    m_rows = 0;
    endResetModel();
}

void SearchResultModel::appendBatches(const QList<SearchBatch>& batches)
{
    qsizetype count = 0;
    for (const SearchBatch& batch : batches)
        count += batch.rowCount();
    // The grid counts rows in int; a search never gets near that.
    if (count == 0 || count > std::numeric_limits<int>::max() - m_rows)
        return;
    beginInsertRows({}, m_rows, m_rows + static_cast<int>(count) - 1);
    for (const SearchBatch& batch : batches) {
        if (batch.rowCount() > 0) {
            // Only non-empty batches become chunks, so the firstRow values strictly increase and
            // locate never lands on an empty chunk.
            m_chunks.push_back({batch, m_rows});
            m_rows += static_cast<int>(batch.rowCount());
        }
    }
    endInsertRows();
}

SearchResultModel::Located SearchResultModel::locate(int row) const
{
    // This finds the last chunk whose firstRow is at or below the row. With chunks starting at 0
    // and 500, row 620 gives the second chunk at index 120. Callers check the row's range first,
    // and the first chunk starts at 0.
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
    return at.chunk->batch.line(at.index);
}

QString SearchResultModel::category(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    const Located at = locate(row);
    const quint32 index = at.chunk->batch.category(at.index);
    // A category index outside the list passed to reset shows as an empty string.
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
    // This is an estimate: category names count two bytes per reserved UTF-16 unit, and each batch
    // counts its reserved room rather than its used room.
    qsizetype bytes = static_cast<qsizetype>(sizeof(*this) + m_chunks.capacity() * sizeof(Chunk));
    for (const QString& name : m_categories)
        bytes += static_cast<qsizetype>(sizeof(QString)) + name.capacity() * 2;
    for (const Chunk& chunk : m_chunks)
        bytes += chunk.batch.capacityBytes();
    return bytes;
}

qsizetype SearchResultModel::textBytes() const
{
    qsizetype bytes = 0;
    // This counts only the text bytes in use, leaving out end offsets and unused room.
    for (const Chunk& chunk : m_chunks)
        bytes += chunk.batch.textSize();
    return bytes;
}
