#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStringView>

// What a grid cell shows of a text: a line of megabytes would take seconds to lay out in one paint, so
// a cell shows its first kShownChars characters and "…"; copying and opening use the whole line.
constexpr qsizetype kShownChars = 4096;
QString shownCell(QStringView text);

// The lines of the shown category as a two-column grid: Name (text before the first "=") and URL.
// Holds the lines once; the columns are cut out (and shortened, see shownCell) when painted.
class LinkGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LinkGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QStringList& lines() const { return m_lines; }
    qsizetype lineCount() const { return m_lines.size(); }
    const QString& line(qsizetype row) const { return m_lines.at(row); }
    void setLines(QStringList lines);
    void clear() { setLines({}); }
    void appendLine(const QString& line);
    void removeLine(qsizetype row);
    void replaceLine(qsizetype row, const QString& line);

private:
    QStringList m_lines;
};
