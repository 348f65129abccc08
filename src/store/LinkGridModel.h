#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>

// What a grid cell shows of a text: a line of megabytes would take seconds to lay out in one paint, so
// a cell shows its first kShownChars characters and "…"; copying and opening use the whole line.
constexpr qsizetype kShownChars = 4096;
QString shownCell(QStringView text);

// The lines of the shown category as a two-column grid: Name (text before the first "=") and URL.
// A category may hold a million lines: they are kept as one UTF-8 buffer and the place of each line in
// it, not as a string each, so that an open costs one read and one scan for line breaks. The columns
// are cut out (and shortened, see shownCell) when painted; a line is made a string only when asked for.
class LinkGridModel final : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LinkGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every line, made on demand.
    QStringList lines() const;
    qsizetype lineCount() const { return m_rows.size(); }
    QString line(qsizetype row) const;
    // The UTF-8 bytes of a line, valid until the lines change.
    QByteArrayView lineBytes(qsizetype row) const { return bytesOf(row); }
    void setLines(const QStringList& lines);
    // The bytes of a link file, read with the line rules of TextFile::readLines (UTF-8, else
    // Windows-1252 line by line; CR LF, CR and LF end a line; a final break adds no empty line).
    void setFileBytes(QByteArray bytes);
    // The link file at path; a missing file is an empty category. Throws AppError "Cannot open file ..."
    // for anything but a readable regular file.
    void loadFile(const QString& path);
    void clear() { setFileBytes({}); }
    void appendLine(const QString& line);
    void removeLine(qsizetype row);
    void replaceLine(qsizetype row, const QString& line);

private:
    struct Row
    {
        qsizetype start;
        qsizetype end;
    };
    QByteArrayView bytesOf(qsizetype row) const;
    Row append(const QString& line);

    QByteArray m_text;
    QList<Row> m_rows;
};
