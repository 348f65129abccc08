/*
 * Serves the category names to views as a flat list model over a SortedStringList. Each change is
 * wrapped in the model's reset, insert or remove notifications, so attached views stay in step.
 */
#include "store/CategoryListModel.h"

CategoryListModel::CategoryListModel(QObject* parent) : QAbstractListModel(parent) {}

int CategoryListModel::rowCount(const QModelIndex& parent) const
{
    // A list has no children: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
}

QVariant CategoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return m_names.at(index.row());
}

void CategoryListModel::setNames(QStringList names)
{
    setNames(SortedStringList(std::move(names)));
}

void CategoryListModel::setNames(SortedStringList names)
{
    beginResetModel();
    m_names = std::move(names);
    endResetModel();
}

qsizetype CategoryListModel::add(const QString& name)
{
    // The row is taken before the insert, so views are told the place the name will occupy.
    const int row = static_cast<int>(m_names.insertionIndex(name));
    beginInsertRows({}, row, row);
    m_names.add(name);
    endInsertRows();
    return row;
}

void CategoryListModel::removeAt(qsizetype row)
{
    // row must be in range; it is not checked here.
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    m_names.removeAt(row);
    endRemoveRows();
}
