#pragma once

#include <QString>
#include <QStringList>

// A list that keeps its entries in list order (LinkOrder) as they are added; duplicates are kept, an
// entry equal to others goes after them. Stands in for the hidden sorted list boxes.
class SortedStringList final
{
public:
    SortedStringList() = default;
    explicit SortedStringList(QStringList lines);

    // Inserts one entry in place; returns its index.
    qsizetype add(const QString& text);
    // Where add() would put text: after every entry that is not greater.
    qsizetype insertionIndex(const QString& text) const;
    // Adds many entries (one sort, not one insert each).
    void addAll(const QStringList& lines);
    void removeAt(qsizetype index) { m_items.removeAt(index); }
    void clear() { m_items.clear(); }

    // The first entry that is the same text (LinkOrder::sameText), or -1.
    qsizetype indexOf(const QString& text) const;

    const QStringList& items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const QString& at(qsizetype i) const { return m_items.at(i); }

private:
    QStringList m_items;
};
