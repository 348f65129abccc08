#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QStringList>

#include <vector>

// Rows found by a search, in order, as the search thread hands them over: the matching lines as UTF-8
// one after another, where each line ends, and the category of each run of rows.
struct SearchBatch
{
    struct Run
    {
        quint32 firstRow; // index within this batch
        quint32 category; // index into the search's category names
    };

    QByteArray text;
    QList<quint32> ends;
    QList<Run> runs;

    qsizetype rowCount() const { return ends.size(); }
    void append(QByteArrayView line, quint32 category);
    // Appends every row of another batch.
    void append(const SearchBatch& other);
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
    void appendBatch(const SearchBatch& batch);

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
