#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows of a grid filled from tab-separated text; columns the view hides still hold their cells.
class TextGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TextGridModel(const QStringList& headers, QObject* parent = nullptr);

    // How a click on a column's header orders the rows; a column without a kind is not sorted.
    enum class SortKind
    {
        None,
        Text,
        TextNoCase,
        Number
    };
    void setSortKinds(QList<SortKind> kinds) { m_sortKinds = std::move(kinds); }

    void setRows(QList<QStringList> rows);
    const QList<QStringList>& rows() const { return m_rows; }
    QString cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Stable: rows that compare equal keep their order.
    void sort(int column, Qt::SortOrder order) override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<SortKind> m_sortKinds;
};
