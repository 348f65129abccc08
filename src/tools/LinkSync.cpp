#include "tools/LinkSync.h"

#include "platform/AppError.h"
#include "platform/LinkOrder.h"
#include "platform/Parallel.h"
#include "platform/TextFile.h"
#include "store/LinkStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace LinkSync {

namespace {

// Printable ASCII: here the collation tells apart exactly what case folding tells apart, so the folded
// text alone decides. Other characters (accents, wide forms, ignorable controls) need the collation.
bool isPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

} // namespace

TextIndex::TextIndex(const QStringList& items)
{
    reserve(items.size());
    for (const QString& item : items)
        append(item);
}

void TextIndex::reserve(qsizetype count)
{
    m_items.reserve(count);
    // At most half full, in one step: growing by doubling would place every entry again each time.
    const size_t wanted = std::bit_ceil(std::max<size_t>(16, static_cast<size_t>(count) * 2));
    if (wanted > m_slots.size())
        resize(wanted);
}

size_t TextIndex::hashOf(const QString& text)
{
    // FNV-1a over the case-folded code points: equal for texts that compare equal without regard to case.
    size_t hash = 14695981039346656037ULL;
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = data[i];
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                c += 0x20;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(data[i + 1])) {
            c = QChar::toCaseFolded(QChar::surrogateToUcs4(static_cast<char16_t>(c), data[++i]));
        } else {
            c = QChar::toCaseFolded(c);
        }
        hash = (hash ^ c) * 1099511628211ULL;
    }
    return hash;
}

void TextIndex::grow()
{
    resize(std::max<size_t>(16, m_slots.size() * 2));
}

void TextIndex::resize(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.at < 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].at >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

qsizetype TextIndex::findFolded(const QString& text, size_t hash) const
{
    if (m_slots.empty())
        return -1;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask; m_slots[i].at >= 0; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.hash == hash && m_items.at(slot.at).compare(text, Qt::CaseInsensitive) == 0)
            return slot.at;
    }
    return -1;
}

void TextIndex::keepKey(KeyMap& map, const QString& text, qsizetype at) const
{
    // An equal key already there belongs to an earlier entry, which stays the one found.
    map.try_emplace(LinkOrder::sortKey(text), at);
}

const TextIndex::KeyMap& TextIndex::allKeys() const
{
    if (!m_allKeys) {
        m_allKeys.emplace();
        for (qsizetype i = 0; i < m_items.size(); ++i)
            keepKey(*m_allKeys, m_items.at(i), i);
    }
    return *m_allKeys;
}

void TextIndex::append(const QString& text, size_t hash)
{
    const qsizetype at = m_items.size();
    m_items.append(text);
    // Only the first of entries that are equal without regard to case is found by its hash.
    if (findFolded(text, hash) < 0) {
        if (static_cast<size_t>(m_used + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].at >= 0)
            i = (i + 1) & mask;
        m_slots[i] = {hash, at};
        ++m_used;
    }
    if (!isPlainAscii(text))
        keepKey(m_otherKeys, text, at);
    if (m_allKeys)
        keepKey(*m_allKeys, text, at);
}

qsizetype TextIndex::indexOf(const QString& text, size_t hash) const
{
    qsizetype found = findFolded(text, hash);
    const KeyMap* keys = nullptr;
    if (!isPlainAscii(text))
        keys = m_items.isEmpty() ? nullptr : &allKeys();
    else if (!m_otherKeys.empty())
        keys = &m_otherKeys;
    if (keys) {
        const auto it = keys->find(LinkOrder::sortKey(text));
        if (it != keys->end() && (found < 0 || it->second < found))
            found = it->second;
    }
    return found;
}

qint64 FileSizeOf(const QString& fileName)
{
    const QFileInfo info(QFileInfo(fileName).absoluteFilePath());
    return info.exists() ? info.size() : -1;
}

namespace {

constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr quint64 kHigh = 0x8080808080808080ULL;

// The high bit of every byte of `word` that equals the byte in `pattern` (repeated in every byte).
quint64 bytesEqual(quint64 word, quint64 pattern)
{
    const quint64 x = word ^ pattern;
    return ~(((x & kLow7) + kLow7) | x | kLow7) & kHigh;
}

struct LineTally
{
    qint64 lf = 0;
    qint64 cr = 0;
    qint64 crlf = 0;
    bool lastWasCr = false;
    char last = 0;

    void add(const char* data, qsizetype size)
    {
        constexpr quint64 kLf = 0x0A0A0A0A0A0A0A0AULL;
        constexpr quint64 kCr = 0x0D0D0D0D0D0D0D0DULL;
        qsizetype i = 0;
        if (size > 0 && lastWasCr && data[0] == '\n')
            ++crlf;
        if constexpr (std::endian::native == std::endian::little) {
            quint64 carry = 0;
            for (; i + 8 <= size; i += 8) {
                quint64 word;
                std::memcpy(&word, data + i, 8);
                const quint64 lfs = bytesEqual(word, kLf);
                const quint64 crs = bytesEqual(word, kCr);
                lf += std::popcount(lfs);
                cr += std::popcount(crs);
                // A CR followed by LF: within the word, and across the edge from the word before.
                crlf += std::popcount(crs & (lfs >> 8)) + static_cast<qint64>(carry & (lfs >> 7) & 1);
                carry = crs >> 63;
            }
        }
        for (; i < size; ++i) {
            const char c = data[i];
            if (c == '\n') {
                ++lf;
                if (i > 0 && data[i - 1] == '\r')
                    ++crlf;
            } else if (c == '\r') {
                ++cr;
            }
        }
        if (size > 0) {
            last = data[size - 1];
            lastWasCr = last == '\r';
        }
    }
};

} // namespace

qint64 countLines(const QString& path)
{
    const QFileInfo info(path);
    // A pipe or a device would block or never end: it is not a file that holds lines.
    if (!info.isFile())
        throw AppError::cannotOpen(path, AppError::systemText(info.exists() ? EINVAL : ENOENT));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError::cannotOpen(path, AppError::systemText(errno ? errno : EACCES));
    thread_local QByteArray buffer(1 << 20, Qt::Uninitialized);
    LineTally tally;
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), buffer.size());
        if (got < 0)
            throw AppError::cannotOpen(path, file.errorString());
        if (got == 0)
            break;
        tally.add(buffer.constData(), got);
        total += got;
    }
    if (total == 0)
        return 0;
    const qint64 breaks = tally.lf + tally.cr - tally.crlf;
    return breaks + ((tally.last == '\n' || tally.last == '\r') ? 0 : 1);
}

TextFile::Text readTextIfAny(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (!info.isFile())
        throw AppError::cannotOpen(path, AppError::systemText(EINVAL));
    return TextFile::readText(path);
}

QStringList readLinesIfAny(const QString& path)
{
    return readTextIfAny(path).lines;
}

QString partnerFolder(const QString& text)
{
    qsizetype cut = text.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = std::max({cut, text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':'))});
#endif
    return cut < 0 ? QString() : text.left(cut + 1);
}

bool sameFolder(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    // The same device and file number: a symbolic link, "./" or another letter case all lead here.
    std::error_code ec;
    return std::filesystem::equivalent(a.toStdString(), b.toStdString(), ec) && !ec;
}

Comparison compareNames(const QStringList& primary, const QStringList& secondary)
{
    Comparison result;
    const TextIndex inP(primary);
    const TextIndex inS(secondary);
    for (const QString& name : primary) {
        if (!inS.contains(name))
            result.onlyPrimary.append(name);
    }
    for (const QString& name : secondary) {
        if (!inP.contains(name))
            result.onlySecondary.append(name);
    }
    // The exact spelling wins where it exists: an entry of the partner spelled exactly as a name here is
    // kept for that name, so that another spelling of it (another file, where letter case counts) does not
    // take it first.
    QHash<QString, QList<qsizetype>> spelledInS;
    for (qsizetype j = 0; j < secondary.size(); ++j)
        spelledInS[secondary.at(j)].append(j);
    std::vector<qsizetype> twin(static_cast<size_t>(primary.size()), -1);
    std::vector<bool> kept(static_cast<size_t>(secondary.size()), false);
    for (qsizetype i = 0; i < primary.size(); ++i) {
        const auto it = spelledInS.find(primary.at(i));
        if (it != spelledInS.end() && !it->isEmpty()) {
            twin[static_cast<size_t>(i)] = it->takeFirst();
            kept[static_cast<size_t>(twin[static_cast<size_t>(i)])] = true;
        }
    }
    // Entries of a side that are the same name share the position of the first of them; a name without a
    // twin takes the first of that name still there.
    QHash<qsizetype, QList<qsizetype>> leftInS;
    for (qsizetype j = 0; j < secondary.size(); ++j) {
        if (!kept[static_cast<size_t>(j)])
            leftInS[inS.indexOf(secondary.at(j))].append(j);
    }
    std::vector<bool> struck(static_cast<size_t>(secondary.size()), false);
    for (qsizetype i = 0; i < primary.size(); ++i) {
        qsizetype j = twin[static_cast<size_t>(i)];
        if (j < 0) {
            const auto it = leftInS.find(inS.indexOf(primary.at(i)));
            if (it == leftInS.end() || it->isEmpty())
                continue;
            j = it->takeFirst();
        }
        struck[static_cast<size_t>(j)] = true;
        BothRow row{primary.at(i)};
        if (secondary.at(j) != row.name)
            row.secondaryName = secondary.at(j);
        result.both.append(row);
    }
    // Only a name the partner lists more often than this side comes here; it is paired with an entry here,
    // spelled the same where one is, each entry once.
    QHash<QString, QList<qsizetype>> spelledInP;
    QHash<qsizetype, QList<qsizetype>> groupInP;
    for (qsizetype i = 0; i < primary.size(); ++i) {
        spelledInP[primary.at(i)].append(i);
        groupInP[inP.indexOf(primary.at(i))].append(i);
    }
    std::vector<bool> taken(static_cast<size_t>(primary.size()), false);
    const auto takeFrom = [&taken](QList<qsizetype>& candidates) -> qsizetype {
        while (!candidates.isEmpty()) {
            const qsizetype i = candidates.takeFirst();
            if (!taken[static_cast<size_t>(i)])
                return i;
        }
        return -1;
    };
    for (qsizetype j = 0; j < secondary.size(); ++j) {
        if (struck[static_cast<size_t>(j)])
            continue;
        const QString& name = secondary.at(j);
        const qsizetype group = inP.indexOf(name);
        if (group < 0)
            continue;
        qsizetype i = -1;
        if (const auto it = spelledInP.find(name); it != spelledInP.end())
            i = takeFrom(*it);
        if (i < 0)
            i = takeFrom(groupInP[group]);
        if (i < 0)
            continue;
        taken[static_cast<size_t>(i)] = true;
        BothRow row{name};
        if (primary.at(i) != name)
            row.primaryName = primary.at(i);
        result.both.append(row);
    }
    return result;
}

namespace {

struct FileFacts
{
    qint64 lines = 0;
    qint64 size = 0;
    QString failure;
};

FileFacts factsOf(const QString& path)
{
    FileFacts facts;
    if (path.isEmpty() || !QFileInfo::exists(path))
        return facts;
    try {
        facts.size = std::max<qint64>(0, FileSizeOf(path));
        facts.lines = countLines(path);
    } catch (const AppError& error) {
        facts.failure = error.message();
    }
    return facts;
}

// Runs job(i) for i in [0, count), on a few threads when there is much to do. Files differ in size:
// each thread takes the next index as it comes free.
template <typename Job> void forEachIndex(qsizetype count, Job job)
{
    std::atomic<qsizetype> next{0};
    Parallel::forParts(Parallel::partsFor(count, 32), [&](int) {
        for (qsizetype i = next++; i < count; i = next++)
            job(i);
    });
}

// The link files of one side, the folder listed once: many names missing in another case would list it
// once each. Finds what LinkStore::linkFilePath finds.
class LinkFolder
{
public:
    explicit LinkFolder(const LinkStore& store) : m_store(store)
    {
        if (!store.hasDataFolder())
            return;
        m_folder = store.linkFolder() + QLatin1Char('/');
        const QStringList entries =
            QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            m_exact.insert(entry);
            const QString folded = entry.toCaseFolded();
            if (!m_folded.contains(folded))
                m_folded.insert(folded, entry);
        }
    }

    QString path(const QString& category) const
    {
        if (m_folder.isEmpty() || !LinkStore::isUsableName(category))
            return m_store.linkFilePath(category);
        const QString name = category + QStringLiteral(".dat");
        if (m_exact.contains(name))
            return m_folder + name;
        const auto it = m_folded.constFind(name.toCaseFolded());
        return it != m_folded.cend() ? m_folder + *it : m_store.linkFilePath(category);
    }

private:
    const LinkStore& m_store;
    QString m_folder;
    QSet<QString> m_exact;
    QHash<QString, QString> m_folded;
};

} // namespace

Comparison compare(const LinkStore& primary, const LinkStore& secondary)
{
    Comparison result = compareNames(readLinesIfAny(primary.categoryListPath()),
                                     readLinesIfAny(secondary.categoryListPath()));
    const qsizetype rows = result.both.size();
    // Paths are found here; the files are read on a few threads.
    const LinkFolder primaryFolder(primary);
    const LinkFolder secondaryFolder(secondary);
    QStringList paths;
    paths.reserve(rows * 2);
    for (const BothRow& row : std::as_const(result.both)) {
        paths.append(primaryFolder.path(row.nameOn(Side::Primary)));
        paths.append(secondaryFolder.path(row.nameOn(Side::Secondary)));
    }
    std::vector<FileFacts> facts(static_cast<size_t>(paths.size()));
    forEachIndex(paths.size(), [&](qsizetype i) { facts[static_cast<size_t>(i)] = factsOf(paths.at(i)); });
    for (qsizetype r = 0; r < rows; ++r) {
        const FileFacts& p = facts[static_cast<size_t>(2 * r)];
        const FileFacts& s = facts[static_cast<size_t>(2 * r + 1)];
        const QString& failure = p.failure.isEmpty() ? s.failure : p.failure;
        if (!failure.isEmpty()) {
            result.both.resize(r);
            result.failure = failure;
            break;
        }
        BothRow& row = result.both[r];
        row.linksP = p.lines;
        row.linksS = s.lines;
        row.sizeP = p.size;
        row.sizeS = s.size;
    }
    return result;
}

std::optional<RowStep> decideRow(Mode mode, Direction direction, qint64 p, qint64 s)
{
    if (mode == Mode::Mirror || (mode == Mode::BySize && p == s))
        return std::nullopt;
    // The side with more links (or the larger file) is "Much"; equal counts make the partner "Much".
    const Side much = p > s ? Side::Primary : Side::Secondary;
    const Side from = direction == Direction::MuchToLess ? much : other(much);
    return RowStep{other(much), from};
}

namespace {

void settleAndCopy(QList<Action>& steps, Side from, Side settle, const QString& fromName,
                   const QString& toName)
{
    steps.append({Action::Kind::Settle, settle, toName});
    steps.append({Action::Kind::Copy, from, fromName, toName == fromName ? QString() : toName});
}

} // namespace

QList<Action> plan(const QStringList& primaryTicked, const QStringList& secondaryTicked,
                   const QList<BothRow>& bothTicked, Mode mode, Direction direction)
{
    QList<Action> steps;
    for (const QString& name : primaryTicked) {
        if (!LinkStore::isUsableName(name))
            steps.append({Action::Kind::Skip, Side::Primary, name});
        else
            settleAndCopy(steps, Side::Primary, Side::Secondary, name, name);
    }
    for (const QString& name : secondaryTicked) {
        if (!LinkStore::isUsableName(name))
            steps.append({Action::Kind::Skip, Side::Secondary, name});
        else
            settleAndCopy(steps, Side::Secondary, Side::Primary, name, name);
    }
    for (const BothRow& row : bothTicked) {
        if (!LinkStore::isUsableName(row.name)) {
            steps.append({Action::Kind::Skip, Side::Primary, row.name});
            continue;
        }
        const QString primaryName = row.nameOn(Side::Primary);
        const QString secondaryName = row.nameOn(Side::Secondary);
        if (mode == Mode::Mirror) {
            steps.append({Action::Kind::Merge, Side::Primary, primaryName,
                          secondaryName == primaryName ? QString() : secondaryName});
            continue;
        }
        const bool byLinks = mode == Mode::ByLinks;
        const auto step =
            decideRow(mode, direction, byLinks ? row.linksP : row.sizeP, byLinks ? row.linksS : row.sizeS);
        if (step)
            settleAndCopy(steps, step->from, step->settle, row.nameOn(step->from), row.nameOn(step->settle));
    }
    return steps;
}

Merged merge(QStringList primary, QStringList secondary)
{
    // Each line's hash is taken once, though each line is looked up and kept in an index.
    std::vector<size_t> primaryHashes(static_cast<size_t>(primary.size()));
    std::vector<size_t> secondaryHashes(static_cast<size_t>(secondary.size()));
    for (qsizetype i = 0; i < primary.size(); ++i)
        primaryHashes[static_cast<size_t>(i)] = TextIndex::hashOf(primary.at(i));
    for (qsizetype i = 0; i < secondary.size(); ++i)
        secondaryHashes[static_cast<size_t>(i)] = TextIndex::hashOf(secondary.at(i));
    const qsizetype all = primary.size() + secondary.size();
    TextIndex inSecondary;
    inSecondary.reserve(all);
    for (qsizetype i = 0; i < secondary.size(); ++i)
        inSecondary.append(secondary.at(i), secondaryHashes[static_cast<size_t>(i)]);
    for (qsizetype i = 0; i < primary.size(); ++i) {
        const QString& line = primary.at(i);
        const size_t hash = primaryHashes[static_cast<size_t>(i)];
        if (inSecondary.indexOf(line, hash) < 0) {
            secondary.append(line);
            secondaryHashes.push_back(hash);
            inSecondary.append(line, hash);
        }
    }
    TextIndex inPrimary;
    inPrimary.reserve(all);
    for (qsizetype i = 0; i < primary.size(); ++i)
        inPrimary.append(primary.at(i), primaryHashes[static_cast<size_t>(i)]);
    for (qsizetype i = 0; i < secondary.size(); ++i) {
        const QString& line = secondary.at(i);
        const size_t hash = secondaryHashes[static_cast<size_t>(i)];
        if (inPrimary.indexOf(line, hash) < 0) {
            primary.append(line);
            inPrimary.append(line, hash);
        }
    }
    return {std::move(primary), std::move(secondary)};
}

} // namespace LinkSync
