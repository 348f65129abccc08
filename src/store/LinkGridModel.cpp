#include "store/LinkGridModel.h"

#include "platform/BackgroundJob.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A UTF-16 character takes at most three UTF-8 bytes, so a prefix of this many bytes holds more than
// kShownChars characters even when it ends inside a character.
constexpr qsizetype kShownBytes = 3 * (kShownChars + 2);

// A byte-order mark is dropped only at the start of a file; at the start of a later line it is text.
QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

QString shownBytes(QByteArrayView bytes)
{
    if (bytes.size() <= kShownBytes)
        return shownCell(fromUtf8(bytes));
    return fromUtf8(bytes.first(kShownBytes)).first(kShownChars) + QChar(0x2026);
}

// A file this big takes longer to read and split than a window may stop answering for (about 13,000
// links here); smaller ones open at once.
constexpr qsizetype kBackgroundBytes = qsizetype{1} << 20;
qsizetype g_backgroundFrom = kBackgroundBytes;
std::function<void()> g_afterFirstLines;
std::function<void()> g_beforeRead;

// A view told of a million rows at once takes a long while to lay them out on a fresh process: it is
// told of the first ones at once and of the rest in steps, each while the program waits for input. The
// window repaints between steps, so fewer, bigger ones end sooner; a step of this size still answers
// well within a tenth of a second.
constexpr int kFirstRows = 65536;
constexpr int kRowsPerStep = 262144;

// Lines of this many bytes or more are freed on another thread: giving hundreds of megabytes back to the
// system takes the window's thread tens of milliseconds.
constexpr qsizetype kReleaseAsideBytes = qsizetype{16} << 20;

void releaseAside(QByteArray text, LinkGridModel::Rows rows)
{
    const auto bytes = text.size() + static_cast<qsizetype>(rows.size() * sizeof(LinkGridModel::Row));
    if (bytes < kReleaseAsideBytes)
        return;
    auto old = std::make_shared<std::pair<QByteArray, LinkGridModel::Rows>>(std::move(text), std::move(rows));
    // Nobody waits for it or hears of its end.
    BackgroundJob([old](const BackgroundJob::Control&) mutable { old.reset(); });
}

} // namespace

QString shownCell(QStringView text)
{
    if (text.size() <= kShownChars)
        return text.toString();
    return text.first(kShownChars).toString() + QChar(0x2026);
}

LinkGridModel::LinkGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_moreRows.setSingleShot(true);
    m_moreRows.setInterval(0);
    connect(&m_moreRows, &QTimer::timeout, this, [this] {
        showRows(m_shown + kRowsPerStep);
        showRestLater();
    });
}

LinkGridModel::~LinkGridModel()
{
    dropLoad();
}

int LinkGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int LinkGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LinkGridModel::data(const QModelIndex& index, int role) const
{
    // A row still being filled shows nothing yet.
    if (!index.isValid() || index.row() >= m_shown || static_cast<size_t>(index.row()) >= m_rows.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QByteArrayView line = bytesOf(index.row());
    const qsizetype eq = line.indexOf('=');
    if (index.column() == 0)
        return eq < 0 ? QString() : shownBytes(line.first(eq));
    return shownBytes(eq < 0 ? line : line.sliced(eq + 1));
}

QVariant LinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("Name") : QStringLiteral("URL");
    return QAbstractTableModel::headerData(section, orientation, role);
}

QByteArrayView LinkGridModel::bytesOf(qsizetype row) const
{
    const Row& r = m_rows.at(static_cast<size_t>(row));
    return QByteArrayView(m_text.constData() + r.start, r.end - r.start);
}

QString LinkGridModel::line(qsizetype row) const
{
    settle();
    return fromUtf8(bytesOf(row));
}

qsizetype LinkGridModel::lineCount() const
{
    settle();
    return static_cast<qsizetype>(m_rows.size());
}

QStringList LinkGridModel::lines() const
{
    settle();
    QStringList out;
    out.reserve(m_rows.size());
    for (qsizetype row = 0; row < lineCount(); ++row)
        out.append(fromUtf8(bytesOf(row)));
    return out;
}

LinkGridModel::Row LinkGridModel::append(const QString& line)
{
    const qsizetype start = m_text.size();
    m_text.append(line.toUtf8());
    return {start, m_text.size()};
}

void LinkGridModel::setLines(const QStringList& lines)
{
    dropLoad();
    QByteArray text;
    Rows rows;
    rows.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines) {
        const qsizetype start = text.size();
        text.append(line.toUtf8());
        rows.push_back({start, text.size()});
    }
    setText(std::move(text), std::move(rows));
}

void LinkGridModel::setText(QByteArray text, Rows rows)
{
    beginResetModel();
    QByteArray oldText = std::exchange(m_text, std::move(text));
    Rows oldRows = std::exchange(m_rows, std::move(rows));
    m_shown = static_cast<int>(std::min<size_t>(m_rows.size(), kFirstRows));
    endResetModel();
    showRestLater();
    releaseAside(std::move(oldText), std::move(oldRows));
}

qsizetype LinkGridModel::rowsKnown() const
{
    const auto lines = static_cast<qsizetype>(m_rows.size());
    return m_load ? std::max(lines, m_announced) : lines;
}

void LinkGridModel::showRestLater()
{
    if (m_shown < rowsKnown())
        m_moreRows.start();
}

void LinkGridModel::showRows(int count)
{
    count = static_cast<int>(std::min<qsizetype>(count, rowsKnown()));
    if (count <= m_shown)
        return;
    beginInsertRows({}, m_shown, count - 1);
    m_shown = count;
    endInsertRows();
}

void LinkGridModel::showRowsTo(qsizetype row)
{
    showRows(static_cast<int>(std::min<qsizetype>(row + 1, std::numeric_limits<int>::max())));
}

void LinkGridModel::showAllRows()
{
    showRows(static_cast<int>(m_rows.size()));
}

void LinkGridModel::setFileBytes(QByteArray bytes)
{
    dropLoad();
    LinkText split = splitLinkText(std::move(bytes));
    setText(std::move(split.text), std::move(split.rows));
}

// A read in the background: its job, and what the job leaves for the window (written on the worker before
// the job's end is told, read after).
struct LinkGridModel::Load
{
    struct Outcome
    {
        LinkText lines;
        // The file changed during the read and was read again: the first lines on show are of an older text.
        bool readAgain = false;
    };
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    std::unique_ptr<BackgroundJob> job;
};

qsizetype LinkGridModel::backgroundBytes()
{
    return g_backgroundFrom;
}

LinkGridModel::LoadHook::LoadHook(qsizetype from, std::function<void()> afterFirstLines, qsizetype piece,
                                  std::function<void()> beforeRead)
    : m_read(std::make_unique<LinkReadHook>(piece))
{
    g_backgroundFrom = from;
    g_afterFirstLines = std::move(afterFirstLines);
    g_beforeRead = std::move(beforeRead);
    resetLinkTextRecounts();
}

int LinkGridModel::LoadHook::recounts()
{
    return linkTextRecounts();
}

LinkGridModel::LoadHook::~LoadHook()
{
    g_backgroundFrom = kBackgroundBytes;
    g_afterFirstLines = {};
    g_beforeRead = {};
}

void LinkGridModel::open(const QString& path)
{
    dropLoad();
    std::optional<OpenedLinkFile> file;
    try {
        if (!path.isEmpty())
            file.emplace(path);
    } catch (...) {
        clear();
        throw;
    }
    if (!file || !file->exists() || file->size() < backgroundBytes()) {
        clear();
        if (file && file->exists()) {
            LinkText read = readLinkText(std::move(*file));
            setText(std::move(read.text), std::move(read.rows));
        }
        emit opened();
        return;
    }
    // The grid is emptied now.
    setText({}, {});
    // The file is open already: whatever happens to its name from now on, this read is of this file.
    auto opened = std::make_shared<OpenedLinkFile>(std::move(*file));
    auto load = std::make_unique<Load>();
    const std::shared_ptr<Load::Outcome> outcome = load->outcome;
    const auto work = [this, opened, outcome, afterFirstLines = g_afterFirstLines,
                       beforeRead = g_beforeRead](const BackgroundJob::Control& control) mutable {
        if (beforeRead)
            beforeRead();
        // The first lines go to the grid while the rest is read, and the view is told of the other rows
        // while they are filled. Steps of a dropped read never reach the grid.
        LinkReadProgress progress;
        progress.firstLines = [this, &control, &afterFirstLines](LinkText first) {
            control.post([this, first] { showFirstLines(first); });
            if (afterFirstLines)
                afterFirstLines();
        };
        progress.lineCount = [this, &control](qsizetype count) {
            control.post([this, count] { showLineCount(count); });
        };
        progress.readAgain = [&outcome] { outcome->readAgain = true; };
        outcome->lines = readLinkText(std::move(*opened), &control.stopFlag(), progress);
    };
    load->job = std::make_unique<BackgroundJob>(work);
    connect(load->job.get(), &BackgroundJob::ended, this, &LinkGridModel::loadReady);
    m_load = std::move(load);
}

void LinkGridModel::waitForLoad()
{
    // A step run during the wait may open another file: the wait is for the read last started.
    while (m_load && !m_load->job->isDone())
        m_load->job->wait();
    if (!m_load)
        return;
    const std::unique_ptr<Load> load = std::move(m_load);
    m_announced = 0;
    if (const std::exception_ptr failure = load->job->failure()) {
        // The first lines may be on show.
        if (m_shown > 0)
            setText({}, {});
        std::rethrow_exception(failure);
    }
    LinkText& result = load->outcome->lines;
    // The first lines on show stay as the view has them when they are the first lines of the text read:
    // the rest are told of as new rows, and a row the user has chosen meanwhile stays chosen. 8-bit text
    // made UTF-8 has the same lines in new bytes.
    const bool sameLines = m_shown > 0 && !load->outcome->readAgain &&
                           result.rows.size() >= static_cast<size_t>(m_shown) &&
                           (result.text.constData() == m_text.constData() || result.converted);
    if (sameLines) {
        const int filled = result.converted ? 0 : static_cast<int>(m_rows.size());
        m_text = std::move(result.text);
        m_rows = std::move(result.rows);
        if (m_shown > filled)
            emit dataChanged(index(filled, 0), index(m_shown - 1, 1));
        showRows(kFirstRows);
        showRestLater();
    } else {
        setText(std::move(result.text), std::move(result.rows));
    }
    emit opened();
}

void LinkGridModel::showFirstLines(const LinkText& first)
{
    if (m_shown > 0 || first.rows.empty())
        return;
    beginInsertRows({}, 0, static_cast<int>(first.rows.size()) - 1);
    m_text = first.text;
    m_rows = first.rows;
    m_shown = static_cast<int>(m_rows.size());
    endInsertRows();
}

void LinkGridModel::showLineCount(qsizetype count)
{
    // Only after the first lines: the count is of the text they share. The view is told of the rows in
    // steps, as of lines in place: a view told of millions of rows at once stops answering while it lays
    // them out.
    if (m_shown == 0)
        return;
    m_announced = std::min<qsizetype>(count, std::numeric_limits<int>::max());
    showRestLater();
}

void LinkGridModel::settle() const
{
    // Asking for the lines is asking for those of the file last opened.
    if (m_load)
        const_cast<LinkGridModel*>(this)->waitForLoad();
}

void LinkGridModel::dropLoad()
{
    // Stopped, never waited for: it ends on its own within a few milliseconds.
    m_load.reset();
    m_announced = 0;
}

void LinkGridModel::appendLine(const QString& line)
{
    settle();
    showAllRows();
    const int row = static_cast<int>(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.push_back(append(line));
    m_shown = static_cast<int>(m_rows.size());
    endInsertRows();
}

void LinkGridModel::removeLine(qsizetype row)
{
    settle();
    showAllRows();
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    // The bytes stay in the buffer until the next load; only the line's place goes.
    m_rows.erase(m_rows.begin() + row);
    m_shown = static_cast<int>(m_rows.size());
    endRemoveRows();
}

void LinkGridModel::replaceLine(qsizetype row, const QString& line)
{
    settle();
    showRowsTo(row);
    m_rows[static_cast<size_t>(row)] = append(line);
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), 1));
}
