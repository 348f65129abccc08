#include "store/LinkGridModel.h"

QString shownCell(QStringView text)
{
    if (text.size() <= kShownChars)
        return text.toString();
    return text.first(kShownChars).toString() + QChar(0x2026);
}

LinkGridModel::LinkGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int LinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
}

int LinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LinkGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QStringView line = m_lines.at(index.row());
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (index.column() == 0)
        return eq < 0 ? QString() : shownCell(line.first(eq));
    return shownCell(eq < 0 ? line : line.sliced(eq + 1));
}

QVariant LinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("URL");
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LinkGridModel::setLines(QStringList lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void LinkGridModel::appendLine(const QString& line)
{
    const int row = static_cast<int>(m_lines.size());
    beginInsertRows({}, row, row);
    m_lines.append(line);
    endInsertRows();
}

void LinkGridModel::removeLine(qsizetype row)
{
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    m_lines.removeAt(row);
    endRemoveRows();
}

void LinkGridModel::replaceLine(qsizetype row, const QString& line)
{
    m_lines[row] = line;
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), 1));
}
