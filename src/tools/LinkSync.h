#pragma once

#include "platform/LinkOrder.h"
#include "platform/TextFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class LinkStore;

// Bringing this data folder (the primary side) into line with the data folder of a second copy of the
// program (the secondary side, the partner): what each side has, and the file steps that a run takes.
namespace LinkSync {

enum class Side
{
    Primary,
    Secondary
};
inline Side other(Side side)
{
    return side == Side::Primary ? Side::Secondary : Side::Primary;
}

// Finds entries that are the same text as the category and link lists see it (LinkOrder::sameText) in
// time that does not grow with the number of entries, so lists of a hundred thousand lines merge quickly.
class TextIndex final
{
public:
    TextIndex() = default;
    explicit TextIndex(const QStringList& items);

    // The position of the first entry that is the same text, or -1.
    qsizetype indexOf(const QString& text) const { return indexOf(text, hashOf(text)); }
    bool contains(const QString& text) const { return indexOf(text) >= 0; }
    // A new entry after the others.
    void append(const QString& text) { append(text, hashOf(text)); }

    // Room for this many entries without growing.
    void reserve(qsizetype count);

    // The same with the text's hash computed once by the caller.
    static size_t hashOf(const QString& text);
    qsizetype indexOf(const QString& text, size_t hash) const;
    void append(const QString& text, size_t hash);

private:
    struct KeyLess
    {
        bool operator()(const LinkOrder::SortKey& a, const LinkOrder::SortKey& b) const
        {
            return a.compare(b) < 0;
        }
    };
    using KeyMap = std::map<LinkOrder::SortKey, qsizetype, KeyLess>;
    // An open-addressing table of entry positions by their hash without regard to case: no folded copy
    // of each entry is made.
    struct Slot
    {
        size_t hash = 0;
        qsizetype at = -1;
    };

    qsizetype findFolded(const QString& text, size_t hash) const;
    void grow();
    // `slotCount` is a power of two.
    void resize(size_t slotCount);
    void keepKey(KeyMap& map, const QString& text, qsizetype at) const;
    const KeyMap& allKeys() const;

    QStringList m_items;
    std::vector<Slot> m_slots;
    qsizetype m_used = 0;
    // Collation keys of the entries beyond printable ASCII, and (built on first need) of all entries.
    KeyMap m_otherKeys;
    mutable std::optional<KeyMap> m_allKeys;
};

// The size the file system gives for the file, -1 when there is no such file.
qint64 FileSizeOf(const QString& fileName);

// The number of lines the file gives when read as text: CR LF, a lone CR and a lone LF each end a line;
// blank lines count; a line break at the end starts no line. Throws AppError when it cannot be read (a
// folder, a device or a pipe included).
qint64 countLines(const QString& path);

// The lines of a list or link file; none for a missing file. Anything but a plain file (a folder, a pipe
// that would never end) is an unreadable file: AppError.
QStringList readLinesIfAny(const QString& path);
// The same with the format the file was written in, to write it back in; a missing file has the format
// of a new file.
TextFile::Text readTextIfAny(const QString& path);

// The partner's data folder from the text of the partner box: up to and including the last separator.
QString partnerFolder(const QString& text);

// True when the two texts name one existing folder (another spelling, a symbolic link) or are equal.
bool sameFolder(const QString& a, const QString& b);

// What "Compare" shows for a category both sides list. A missing link file counts 0 lines, 0 bytes.
struct BothRow
{
    QString name;
    qint64 linksP = 0;
    qint64 linksS = 0;
    qint64 sizeP = 0;
    qint64 sizeS = 0;
    // The name as each side's Category.dat spells it, where that differs from the caption: each side's
    // link file is found by its own spelling.
    QString primaryName{};
    QString secondaryName{};

    const QString& nameOn(Side side) const
    {
        const QString& spelled = side == Side::Primary ? primaryName : secondaryName;
        return spelled.isEmpty() ? name : spelled;
    }
};

struct Comparison
{
    QStringList onlyPrimary;
    QStringList onlySecondary;
    QList<BothRow> both;
    // Set when a file could not be read: `both` holds the rows before it.
    QString failure;
};

// The two sides' Category.dat lines into the three lists (names only; counts and sizes zero).
Comparison compareNames(const QStringList& primary, const QStringList& secondary);
// The same for two data folders, with the counts and sizes of every row's link files.
Comparison compare(const LinkStore& primary, const LinkStore& secondary);

// The item chosen in the mode list, and in the direction list ("Much => Less" / "Large => Small" first).
enum class Mode
{
    ByLinks = 0,
    BySize = 1,
    Mirror = 2
};
enum class Direction
{
    MuchToLess = 0,
    LessToMuch = 1
};

// One step of a run.
struct Action
{
    enum class Kind
    {
        // Add the name to the side's Category.dat unless listed, save it, make the Link folder.
        Settle,
        // Replace the other side's link file with this side's.
        Copy,
        // Merge the two link files of the name into both (side is the primary).
        Merge,
        // The name cannot be a file name: nothing is done, the run names it at its end.
        Skip,
    };
    Kind kind;
    Side side = Side::Primary;
    // The name as `side` spells it, and as the other side spells it where that differs (empty: the same).
    QString name;
    QString otherName{};

    const QString& nameOn(Side on) const { return on == side || otherName.isEmpty() ? name : otherName; }

    friend bool operator==(const Action&, const Action&) = default;
};

// For a ticked row in the first two modes: the side settled and the side copied from; nothing when the
// sizes are equal. Equal link counts do copy.
struct RowStep
{
    Side settle;
    Side from;
};
std::optional<RowStep> decideRow(Mode mode, Direction direction, qint64 p, qint64 s);

// Every step of a run, in order: the ticked names of the primary list, of the secondary list, then the
// ticked rows of the both-list.
QList<Action> plan(const QStringList& primaryTicked, const QStringList& secondaryTicked,
                   const QList<BothRow>& bothTicked, Mode mode, Direction direction);

// The mirroring merge: each side keeps its lines in their order, followed by the other side's lines it
// lacked (same text without regard to case), each once.
struct Merged
{
    QStringList primary;
    QStringList secondary;
};
Merged merge(QStringList primary, QStringList secondary);

} // namespace LinkSync
