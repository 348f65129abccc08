#pragma once

#include "store/LinkFileRead.h"
#include "store/LinkText.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QTimer>

#include <atomic>

#include <functional>
#include <memory>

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
    ~LinkGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The lines. While a file is being read in the background (see open), these first wait for it and
    // put its lines in place: whoever asks for the lines gets those of the file last opened. The view's
    // rowCount and data never wait: they show the grid as it stands.
    QStringList lines() const;
    qsizetype lineCount() const;
    QString line(qsizetype row) const;
    // The UTF-8 bytes of a line, valid until the lines change.
    QByteArrayView lineBytes(qsizetype row) const { return bytesOf(row); }
    void setLines(const QStringList& lines);
    // The bytes of a link file, read with the rules of TextFile::readLines (the whole file UTF-8, else
    // the whole file Windows-1252; CR LF, CR and LF end a line; a final break adds no empty line).
    void setFileBytes(QByteArray bytes);
    // The link file at path in place of the lines; a missing file is an empty category. The grid is
    // emptied at once. A small file is read at once; a big one (backgroundBytes() or more) is opened here,
    // then read and split on a worker while the window goes on: the view is shown its first lines as soon
    // as they are read, then told of every row (empty until the lines are in place), and the lines come
    // when the read is done. Either way opened() says when they are in place. Throws AppError "Cannot open
    // file ..." for anything but a readable regular file: at once, or for a background read (also one of a
    // file gone from its path meanwhile) from whatever puts its lines in place.
    void open(const QString& path);
    bool isLoading() const { return m_load != nullptr; }
    // Puts the lines of a background read in place now, waiting for it while the windows paint (user input
    // waits) when it is still busy; nothing when none is pending. Rethrows its failure (the grid stays
    // empty).
    void waitForLoad();
    void clear() { setFileBytes({}); }
    // Otherwise the view is told of many lines' first rows at once and of the rest in steps while the
    // program waits for input (rowCount grows to lineCount). These tell it of the rows up to `row`, or of
    // all, now: an edit and a row made current need the view's rows to be the lines.
    void showRowsTo(qsizetype row);
    void showAllRows();
    void appendLine(const QString& line);
    void removeLine(qsizetype row);
    void replaceLine(qsizetype row, const QString& line);

    // Files of this size or more open in the background.
    static qsizetype backgroundBytes();
    // For tests: while one lives, files of `from` bytes or more open in the background, `afterFirstLines`
    // runs on the worker once it has handed over the first lines of a big file, and such a file is read
    // (and counted) in pieces of at most `piece` bytes when that is set; `beforeRead` runs on the worker
    // before it reads anything. recounts() tells how many times since then the breaks counted during a
    // read did not fit the text and it was counted again.
    class LoadHook final
    {
    public:
        explicit LoadHook(qsizetype from, std::function<void()> afterFirstLines = {}, qsizetype piece = 0,
                          std::function<void()> beforeRead = {});
        static int recounts();
        ~LoadHook();
        LoadHook(const LoadHook&) = delete;
        LoadHook& operator=(const LoadHook&) = delete;

    private:
        std::unique_ptr<LinkReadHook> m_read;
    };

signals:
    // The lines of the last open are in place.
    void opened();
    // A background read has ended; waitForLoad puts its lines in place without waiting.
    void loadReady();

public:
    using Row = LinkRow;
    using Rows = LinkRows;

private:
    struct Load;
    QByteArrayView bytesOf(qsizetype row) const;
    Row append(const QString& line);
    void settle() const;
    // Stops a background read still running and drops it.
    void dropLoad();
    void setText(QByteArray text, Rows rows);
    void showFirstLines(const LinkText& first);
    void showLineCount(qsizetype count);
    // The rows the view may be told of: the lines, or while a read is under way the count it told.
    qsizetype rowsKnown() const;
    void showRestLater();
    void showRows(int count);

    QByteArray m_text;
    Rows m_rows;
    int m_shown = 0;
    qsizetype m_announced = 0;
    QTimer m_moreRows;
    std::unique_ptr<Load> m_load;
};
