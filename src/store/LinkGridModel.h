#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <QTimer>

#include <atomic>

#include <functional>
#include <memory>
#include <vector>

struct LinkText;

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
    // emptied at once. A small file is read at once; a big one (backgroundBytes() or more) is read and
    // split on a worker thread while the window goes on: the view is shown its first lines as soon as
    // they are read, then told of every row (empty until the lines are in place), and the lines come when
    // the read is done. Either way opened() says when they are in place. Throws AppError "Cannot open file
    // ..." for anything but a readable regular file: at once, or for a background read from whatever puts its
    // lines in place.
    void open(const QString& path);
    bool isLoading() const { return m_load != nullptr; }
    // Puts the lines of a background read in place now, waiting for it when it is still busy; nothing
    // when none is pending. Rethrows its failure (the grid stays empty).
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
    // (and counted) in pieces of at most `piece` bytes when that is set. recounts() tells how many times
    // since then the breaks counted during a read did not fit the text and it was counted again.
    class LoadHook final
    {
    public:
        explicit LoadHook(qsizetype from, std::function<void()> afterFirstLines = {}, qsizetype piece = 0);
        static int recounts();
        ~LoadHook();
        LoadHook(const LoadHook&) = delete;
        LoadHook& operator=(const LoadHook&) = delete;
    };

signals:
    // The lines of the last open are in place.
    void opened();
    // A background read has ended; waitForLoad puts its lines in place without waiting.
    void loadReady();

public:
    struct Row
    {
        qsizetype start;
        qsizetype end;
    };
    // Rows left unset when the list grows: a load fills them on several threads, and zeroing them first
    // would touch every page of a big list once more on one thread.
    template <typename T> struct UninitAllocator : std::allocator<T>
    {
        template <typename U> struct rebind
        {
            using other = UninitAllocator<U>;
        };
        UninitAllocator() = default;
        template <typename U> UninitAllocator(const UninitAllocator<U>&) {}
        template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <typename U, typename... Args> void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };
    using Rows = std::vector<Row, UninitAllocator<Row>>;

private:
    struct Load;
    QByteArrayView bytesOf(qsizetype row) const;
    Row append(const QString& line);
    void settle() const;
    // Stops a background read still running and drops it.
    void dropLoad();
    void setText(QByteArray text, Rows rows);
    void showFirstLines(quint64 generation, const LinkText& first);
    void showLineCount(quint64 generation, qsizetype count);
    void showRestLater();
    void showRows(int count);

    QByteArray m_text;
    Rows m_rows;
    int m_shown = 0;
    QTimer m_moreRows;
    std::unique_ptr<Load> m_load;
    quint64 m_generation = 0;
};

// The lines of link-file bytes: the bytes made UTF-8 the way a read decodes them, and where each line starts
// and ends in them. Big texts are split on several threads; `stop`, when set, ends the work early (the result
// is then incomplete).
struct LinkText
{
    QByteArray text;
    LinkGridModel::Rows rows;
};
LinkText splitLinkText(QByteArray bytes, const std::atomic<bool>* stop = nullptr);
// The link file at path read whole into memory made ready for it (big files on several threads), then
// split. A missing file gives no lines; throws AppError "Cannot open file ..." as TextFile::readBytes.
// What the read of a big file tells on the way, on the reading thread: its line count, counted before it is
// read into memory (the lines read may still differ, should the file change meanwhile); then the whole
// lines of its first piece, in the buffer the rest is being read into. A file whose first piece is not
// valid UTF-8 gives no first lines: its lines are made UTF-8 at the end.
struct LinkReadProgress
{
    std::function<void(LinkText)> firstLines;
    std::function<void(qsizetype)> lineCount;
};
LinkText readLinkText(const QString& path, const std::atomic<bool>* stop = nullptr,
                      const LinkReadProgress& progress = {});
