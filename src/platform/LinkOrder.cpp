#include "platform/LinkOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

QCollator makeCollator()
{
    QLocale locale;
    // The C locale has no collation of its own; fall back to a neutral one rather than byte order.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    collator.setIgnorePunctuation(false);
    return collator;
}

// One collator per thread: the search thread sorts nothing, but nothing here should assume that.
const QCollator& collator()
{
    thread_local const QCollator instance = makeCollator();
    return instance;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Between texts the collation finds equal (case, width, ligatures, ignorable characters).
int tieBreak(const QString& a, const QString& b)
{
    return sign(a.compare(b, Qt::CaseInsensitive));
}

} // namespace

namespace LinkOrder {

int compare(const QString& a, const QString& b)
{
    // QCollator answers an empty text without asking the collation, which may find it equal to a
    // text of ignorable characters; the sort key is asked instead so that both always agree.
    const int collated = (a.isEmpty() || b.isEmpty())
                             ? sign(collator().sortKey(a).compare(collator().sortKey(b)))
                             : sign(collator().compare(a, b));
    return collated != 0 ? collated : tieBreak(a, b);
}

bool sameText(const QString& a, const QString& b)
{
    return compare(a, b) == 0;
}

qsizetype indexOfSame(const QStringList& list, const QString& text)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (sameText(list.at(i), text))
            return i;
    }
    return -1;
}

SortKey::SortKey(const QString& text) : m_collation(collator().sortKey(text)), m_text(text) {}

int SortKey::compare(const SortKey& other) const
{
    const int collated = sign(m_collation.compare(other.m_collation));
    return collated != 0 ? collated : tieBreak(m_text, other.m_text);
}

SortKey sortKey(const QString& text)
{
    return SortKey(text);
}

namespace {

// Sorts with one collation key per entry: far fewer collator calls than comparing pairs.
void sortByKeys(QStringList& lines)
{
    const qsizetype n = lines.size();
    if (n < 2)
        return;
    std::vector<SortKey> keys;
    keys.reserve(static_cast<size_t>(n));
    for (const QString& line : std::as_const(lines))
        keys.push_back(sortKey(line));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[static_cast<size_t>(a)].compare(keys[static_cast<size_t>(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(n);
    for (const qsizetype i : order)
        sorted.append(std::move(lines[i]));
    lines = std::move(sorted);
}

} // namespace

void sort(QStringList& lines)
{
    // Files the program wrote are sorted already, or sorted with a few lines appended: only the unsorted
    // tail is sorted, then merged in.
    const qsizetype n = lines.size();
    qsizetype sortedPrefix = 1;
    while (sortedPrefix < n && compare(lines[sortedPrefix - 1], lines[sortedPrefix]) <= 0)
        ++sortedPrefix;
    if (sortedPrefix >= n)
        return;
    if (sortedPrefix < n / 2) {
        sortByKeys(lines);
        return;
    }
    QStringList tail = lines.mid(sortedPrefix);
    sortByKeys(tail);
    lines.resize(sortedPrefix);
    lines.append(std::move(tail));
    std::inplace_merge(lines.begin(), lines.begin() + sortedPrefix, lines.end(),
                       [](const QString& a, const QString& b) { return compare(a, b) < 0; });
}

} // namespace LinkOrder
