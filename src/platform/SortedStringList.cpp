/*
 * Keeps m_items in LinkOrder: one sort on construction and after a bulk add, a binary-searched
 * insert for a single entry; insertionIndex and indexOf rely on the list staying sorted between
 * calls.
 */
#include "platform/SortedStringList.h"

#include "platform/LinkOrder.h"

#include <algorithm>

SortedStringList::SortedStringList(QStringList lines) : m_items(std::move(lines))
{
    LinkOrder::sort(m_items);
}

qsizetype SortedStringList::insertionIndex(const QString& text) const
{
    // upper_bound places text after equal entries: for a, b, b, c and text b the index is 3.
    const auto it =
        std::upper_bound(m_items.cbegin(), m_items.cend(), text,
                         [](const QString& a, const QString& b) { return LinkOrder::compare(a, b) < 0; });
    return it - m_items.cbegin();
}

qsizetype SortedStringList::add(const QString& text)
{
    const qsizetype index = insertionIndex(text);
    m_items.insert(index, text);
    return index;
}

void SortedStringList::addAll(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    if (lines.size() == 1) {
        add(lines.first());
        return;
    }
    m_items.append(lines);
    LinkOrder::sort(m_items);
}

qsizetype SortedStringList::indexOf(const QString& text) const
{
    return LinkOrder::indexOfSameInSorted(m_items, text);
}
