#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QStringList>

#include <memory>
#include <vector>

// Memory for the rows one thread lays out, carved from big blocks: a search that finds a million lines
// keeps a hundred megabytes, and filling that many fresh small pages costs more than the search itself.
// A batch keeps its block alive, so a block lives as long as the model holds any row of it.
class RowArena final
{
public:
    struct Space
    {
        std::shared_ptr<char[]> block;
        char* data = nullptr;
    };
    // Room for `bytes` bytes (aligned for 32-bit numbers).
    Space take(qsizetype bytes);

private:
    std::shared_ptr<char[]> m_block;
    char* m_free = nullptr;
    qsizetype m_left = 0;
    bool m_big = false;
};

// Rows found by a search, in order, as the search thread hands them over: the matching lines as UTF-8
// one after another, where each line ends, and the category of each run of rows. A batch has room for
// the rows it was made for and is filled once; copies share its bytes.
class SearchBatch
{
public:
    struct Run
    {
        quint32 firstRow; // index within this batch
        quint32 category; // index into the search's category names
    };

    SearchBatch() = default;
    // Room for `rows` rows of `textBytes` bytes in all, from the arena, or of its own without one.
    SearchBatch(qsizetype rows, qsizetype textBytes, RowArena* arena = nullptr);

    // Within the room the batch was made with.
    void append(QByteArrayView line, quint32 category);
    // Appends every row of another batch.
    void append(const SearchBatch& other);

    qsizetype rowCount() const { return m_rows; }
    qsizetype textSize() const { return m_rows == 0 ? 0 : m_ends[m_rows - 1]; }
    QByteArrayView line(qsizetype row) const;
    // The category index of a row.
    quint32 category(qsizetype row) const;
    // Bytes this batch was given (its share of a block).
    qsizetype capacityBytes() const;
    const QList<Run>& runs() const { return m_runs; }

private:
    std::shared_ptr<char[]> m_block;
    quint32* m_ends = nullptr;
    char* m_text = nullptr;
    qsizetype m_rows = 0;
    qsizetype m_rowRoom = 0;
    qsizetype m_textRoom = 0;
    QList<Run> m_runs;
};
Q_DECLARE_METATYPE(SearchBatch)

// The search results as a three-column grid (Category, Link Name, Link URL). A search can find a
// million links, so rows are kept as the batches arrived, UTF-8 text with one offset per row, and the
// cells are cut out when painted.
class SearchResultModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SearchResultModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // No rows; the names the next rows' category indexes refer to.
    void reset(const QStringList& categories);
    // The rows of the batches in order, told to the views as one insertion.
    void appendBatches(const QList<SearchBatch>& batches);

    QString category(int row) const;
    // The link line as it stands in its file.
    QString line(int row) const;
    QString linkName(int row) const;
    QString linkUrl(int row) const;

    // Bytes held for the rows, and the size of the rows' link lines as UTF-8.
    qsizetype memoryBytes() const;
    qsizetype textBytes() const;

private:
    struct Chunk
    {
        SearchBatch batch;
        int firstRow = 0;
    };
    struct Located
    {
        const Chunk* chunk;
        qsizetype index;
    };
    Located locate(int row) const;
    QByteArrayView lineBytes(int row) const;

    QStringList m_categories;
    std::vector<Chunk> m_chunks;
    int m_rows = 0;
};
