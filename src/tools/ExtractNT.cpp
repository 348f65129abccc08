#include "tools/ExtractNT.h"

#include "platform/SWSystem.h"

#include "platform/LinkOrder.h"
#include "platform/Parallel.h"
#include "platform/SortedStringList.h"

#include <QStringMatcher>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");
const QString kMailto = QStringLiteral("mailto:");

// Lines between two calls of the poll hook: often enough for a smooth window, rarely enough to cost
// nothing next to the work on the lines.
constexpr qsizetype kPollEvery = 512;

class Run
{
public:
    Run(ExtractKey key, const ExtractHooks& hooks)
        : m_key(Extract::keyText(key)), m_image(key == ExtractKey::Image), m_hooks(hooks),
          m_exactKey(m_key, Qt::CaseSensitive), m_anyCaseKey(m_key, Qt::CaseInsensitive)
    {
    }

    QStringList passes(QStringList lines);

private:
    ExtractOptions options() const { return m_hooks.options ? m_hooks.options() : ExtractOptions{}; }
    void passDone() const
    {
        if (m_hooks.passDone)
            m_hooks.passDone();
        poll();
    }
    void poll() const
    {
        if (m_hooks.poll)
            m_hooks.poll();
    }

    // Changes every line in place.
    template <typename F> void forEach(QStringList& lines, F change) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            change(lines[i]);
            if ((i + 1) % kPollEvery == 0)
                poll();
        }
    }
    // Keeps the lines for which keep(line, last kept line or null) is true, in their order; one sweep.
    // A dropped line is released at once, so that no long pause frees them all at the end.
    template <typename F> void keepIf(QStringList& lines, F keep) const
    {
        qsizetype out = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (keep(std::as_const(lines[i]), out > 0 ? &std::as_const(lines[out - 1]) : nullptr)) {
                if (out != i)
                    lines[out] = std::move(lines[i]);
                ++out;
            } else {
                lines[i] = QString();
            }
            if ((i + 1) % kPollEvery == 0)
                poll();
        }
        lines.resize(out);
    }

    bool holdsKey(const QString& line) const { return m_exactKey.indexIn(line) >= 0; }

    void normalize(QStringList& lines) const;
    QStringList split(QStringList& lines) const;
    void stripKey(QString& line) const;
    void cutAtQuote(QString& line) const;
    void applyWords(QStringList& lines, const QString& text, WordRule rule, bool include) const;
    void sortLines(QStringList& lines) const;

    const QString m_key;
    const bool m_image;
    const ExtractHooks& m_hooks;
    const QStringMatcher m_exactKey;
    const QStringMatcher m_anyCaseKey;
};

// Only these all-capital forms change; the replacements keep the length, so the order of the table
// matters only where two of them overlap ("<A HREF=" holds " HREF=").
void Run::normalize(QStringList& lines) const
{
    struct Replacement
    {
        QString from;
        QString to;
        QStringMatcher finder;
    };
    static const auto table = [] {
        std::vector<Replacement> t;
        const std::pair<const char*, const char*> pairs[] = {
            {"<A HREF=\"", "<a href=\""}, {" HREF=\"", " href=\""}, {"HTTP://", "http://"},
            {"HTTPS://", "https://"},     {"<IMG ", "<img "},       {" SRC=\"", " src=\""},
        };
        for (const auto& [from, to] : pairs)
            t.push_back({QLatin1String(from), QLatin1String(to), QStringMatcher(QLatin1String(from))});
        return t;
    }();
    forEach(lines, [](QString& line) {
        for (const Replacement& r : table) {
            if (r.finder.indexIn(line) >= 0)
                line.replace(r.from, r.to);
        }
    });
}

// A line break before every key, found ignoring case; "&amp;" in any case becomes "&". The piece in
// front of the first key holds no key, so the next pass would drop it: it is not kept at all.
QStringList Run::split(QStringList& lines) const
{
    static const QString amp = QStringLiteral("&amp;");
    static const QString ampersand = QStringLiteral("&");
    static const QStringMatcher ampFinder(amp, Qt::CaseInsensitive);
    QStringList pieces;
    pieces.reserve(lines.size() + lines.size() / 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        qsizetype start = m_anyCaseKey.indexIn(line, 0);
        while (start >= 0) {
            const qsizetype next = m_anyCaseKey.indexIn(line, start + 1);
            pieces.append(line.mid(start, next < 0 ? -1 : next - start));
            start = next;
        }
        lines[i] = QString();
        if ((i + 1) % kPollEvery == 0)
            poll();
    }
    forEach(pieces, [](QString& piece) {
        if (piece.contains(QLatin1Char('&')) && ampFinder.indexIn(piece) >= 0)
            piece.replace(amp, ampersand, Qt::CaseInsensitive);
    });
    return pieces;
}

void Run::stripKey(QString& line) const
{
    if (!m_image) {
        line.remove(m_key, Qt::CaseInsensitive);
        return;
    }
    qsizetype marker = line.indexOf(QLatin1String("src=\""));
    if (marker < 0)
        marker = line.indexOf(QLatin1String("src='"));
    const QString prefix = marker >= 0 ? line.left(marker + 5) : line.left(4);
    if (!prefix.isEmpty())
        line.remove(prefix, Qt::CaseInsensitive);
}

void Run::cutAtQuote(QString& line) const
{
    qsizetype at = line.indexOf(QLatin1Char('"'));
    if (at >= 0) {
        line.truncate(at);
        return;
    }
    if (!m_image)
        return;
    at = line.indexOf(QLatin1Char('\''));
    line.truncate(at >= 0 ? at : 0);
}

// The order of the sorted lists, stable. Big lists get their collation keys computed and sorted on a
// few threads while this thread keeps polling; the merge keeps equal lines in their first order.
void Run::sortLines(QStringList& lines) const
{
    const qsizetype n = lines.size();
    const int parts = Parallel::partsFor(n, 20000);
    if (parts == 1) {
        lines = SortedStringList(std::move(lines)).items();
        return;
    }
    const qsizetype partSize = Parallel::span(n, parts, 0).size;
    std::vector<std::vector<LinkOrder::SortKey>> keys(static_cast<size_t>(parts));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const auto keyOf = [&keys, partSize](qsizetype i) -> const LinkOrder::SortKey& {
        return keys[static_cast<size_t>(i / partSize)][static_cast<size_t>(i % partSize)];
    };
    const auto less = [&keyOf](qsizetype a, qsizetype b) { return keyOf(a).compare(keyOf(b)) < 0; };
    const auto begin = [&order, n](qsizetype at) { return order.begin() + std::min(at, n); };
    const std::function<void()> keepPolling = [this] { poll(); };

    Parallel::forParts(
        parts,
        [&](int p) {
            const Parallel::Span part = Parallel::span(n, parts, p);
            std::vector<LinkOrder::SortKey>& own = keys[static_cast<size_t>(p)];
            own.reserve(static_cast<size_t>(part.last - part.first));
            for (qsizetype i = part.first; i < part.last; ++i)
                own.push_back(LinkOrder::sortKey(lines.at(i)));
            std::stable_sort(begin(part.first), begin(part.last), less);
        },
        keepPolling);
    for (qsizetype width = partSize; width < n; width *= 2) {
        // The pieces that have a partner to merge with.
        const qsizetype pairs = (n + width - 1) / (2 * width);
        Parallel::forParts(
            static_cast<int>(pairs),
            [&](int k) {
                const qsizetype first = 2 * width * k;
                std::inplace_merge(begin(first), begin(first + width), begin(first + 2 * width), less);
            },
            keepPolling);
    }
    // Hundreds of thousands of keys take a while to free as well: spread over the threads, about a third
    // of the time.
    Parallel::forParts(
        parts, [&](int p) { std::vector<LinkOrder::SortKey>().swap(keys[static_cast<size_t>(p)]); },
        keepPolling);
    QStringList sorted;
    sorted.reserve(n);
    for (qsizetype k = 0; k < n; ++k) {
        sorted.append(std::move(lines[order[static_cast<size_t>(k)]]));
        if ((k + 1) % kPollEvery == 0)
            poll();
    }
    lines = std::move(sorted);
}

void Run::applyWords(QStringList& lines, const QString& text, WordRule rule, bool include) const
{
    const QStringList words = Extract::words(text);
    if (words.isEmpty())
        return;
    keepIf(lines, [&](const QString& line, const QString*) {
        return include ? Extract::includes(line, words, rule) : !Extract::excluded(line, words, rule);
    });
}

QStringList Run::passes(QStringList lines)
{
    // 1, normalize.
    normalize(lines);
    passDone();
    // 2, first selection, on the source's own lines.
    keepIf(lines, [this](const QString& line, const QString*) { return holdsKey(line); });
    passDone();
    // 3, split and unescape.
    lines = split(lines);
    passDone();
    // 4, second selection.
    keepIf(lines, [this](const QString& line, const QString*) {
        return holdsKey(line) && !(m_image && line.contains(QLatin1String("<script ")));
    });
    passDone();
    // 5, strip the key.
    forEach(lines, [this](QString& line) { stripKey(line); });
    passDone();
    // 6, cut at the closing quote.
    forEach(lines, [this](QString& line) { cutAtQuote(line); });
    passDone();
    // 7, sort in the link-line order.
    sortLines(lines);
    passDone();
    // 8, drop exact duplicates that the sort put side by side.
    keepIf(lines,
           [](const QString& line, const QString* previous) { return !previous || line != *previous; });
    passDone();
    // 9, filter.
    ExtractOptions now = options();
    if (now.useFilter) {
        keepIf(lines, [filter = now.filter](const QString& line, const QString*) {
            return Extract::keptByFilter(line, filter);
        });
        passDone();
    }
    // 10, include words.
    now = options();
    if (now.include)
        applyWords(lines, now.includeText, now.includeRule, true);
    passDone();
    // 11, exclude words.
    now = options();
    if (now.exclude)
        applyWords(lines, now.excludeText, now.excludeRule, false);
    passDone();
    return lines;
}

} // namespace

namespace Extract {

QString keyText(ExtractKey key)
{
    switch (key) {
    case ExtractKey::AnchorOnly:
        return QStringLiteral("<a href=\"");
    case ExtractKey::Image:
        return QStringLiteral("<img ");
    case ExtractKey::AllHrefs:
        break;
    }
    return QStringLiteral("href=\"");
}

QStringList words(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(QLatin1Char(' '));
}

bool holds(const QString& line, const QString& word)
{
    return !word.isEmpty() && line.contains(word);
}

bool includes(const QString& line, const QStringList& words, WordRule rule)
{
    const auto held = [&line](const QString& word) { return holds(line, word); };
    return rule == WordRule::And ? std::all_of(words.begin(), words.end(), held)
                                 : std::any_of(words.begin(), words.end(), held);
}

bool excluded(const QString& line, const QStringList& words, WordRule rule)
{
    return includes(line, words, rule);
}

bool keptByFilter(const QString& line, ExtractFilter filter)
{
    const bool web = line.startsWith(kHttp) || line.startsWith(kHttps);
    switch (filter) {
    case ExtractFilter::Http:
        return web;
    case ExtractFilter::Mail:
        return line.startsWith(kMailto);
    case ExtractFilter::NonHttp:
        break;
    }
    return !web;
}

} // namespace Extract

QStringList extractLinks(QStringList lines, ExtractKey key, const ExtractHooks& hooks)
{
    Run run(key, hooks);
    return run.passes(std::move(lines));
}

QString ZeroPad(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}
