/*
 * Holds a grid's rows as string lists under a fixed header list, as a model for a Qt table view.
 * The column count comes from the headers, not from the rows, and each cell is read through
 * GridText::cell whatever the row's length. setRows and sort both replace the rows inside a model
 * reset, so attached views drop their indexes and read everything again.
 */
#include "support/TextGridModel.h"

#include "support/GridText.h"

#include <algorithm>

TextGridModel::TextGridModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void TextGridModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QString TextGridModel::cell(int row, int column) const
{
    // An out-of-range row gives an empty string; the column is left to GridText::cell to check.
    if (row < 0 || row >= m_rows.size())
        return {};
    return GridText::cell(m_rows.at(row), column);
}

int TextGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent stands for a child level, which has no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TextGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const
{
    // The tooltip shows the same text as the cell, so a cut-off cell can still be read in full.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return cell(index.row(), index.column());
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TextGridModel::sort(int column, Qt::SortOrder order)
{
    // A column beyond the list of sort kinds counts as None, so a click on its header leaves the
    // order as it was.
    const SortKind kind = m_sortKinds.value(column, SortKind::None);
    if (kind == SortKind::None)
        return;
    const auto compare = [kind, column](const QStringList& a, const QStringList& b) {
        const QString x = GridText::cell(a, column);
        const QString y = GridText::cell(b, column);
        switch (kind) {
        case SortKind::Number:
            // Text that does not parse reads as 0, so "abc" and "0" compare equal, while "12"
            // sorts after "9", unlike in text order.
            return x.toLongLong() < y.toLongLong() ? -1 : (y.toLongLong() < x.toLongLong() ? 1 : 0);
        case SortKind::TextNoCase:
            return x.compare(y, Qt::CaseInsensitive);
        default:
            return x.compare(y);
        }
    };
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const QStringList& a, const QStringList& b) {
        // Descending swaps the arguments instead of negating the result, so equal rows still
        // compare false and keep their order.
        return order == Qt::AscendingOrder ? compare(a, b) < 0 : compare(b, a) < 0;
    });
    endResetModel();
}
