#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The order of category and link lists: the user's locale collation without regard to case, over the
// whole entry; entries the collation cannot tell apart are ordered by their case-folded characters.
// Equal entries (compare gives 0) are the same entry: that is the one rule for finding a name.
// Equal entries keep their relative order in a sort.
namespace LinkOrder {

// <0, 0 or >0.
int compare(const QString& a, const QString& b);

// True when compare gives 0: the same text without regard to case (the test used to find an entry).
bool sameText(const QString& a, const QString& b);

// Index of the first entry that is the same text as `text` in the sense of sameText, or -1. Every
// "find the entry named so" of the program goes through here, so renaming, finding a search result and
// preselecting a trash category agree on which entry is meant.
qsizetype indexOfSame(const QStringList& list, const QString& text);

// A key that orders as compare does; compute once per entry to sort many entries.
class SortKey final
{
public:
    explicit SortKey(const QString& text);
    // <0, 0 or >0, the same as compare over the two texts.
    int compare(const SortKey& other) const;

private:
    QCollatorSortKey m_collation;
    QString m_text;
};

SortKey sortKey(const QString& text);

// Stable sort of many entries in list order; the sort every list uses.
void sort(QStringList& lines);

} // namespace LinkOrder
