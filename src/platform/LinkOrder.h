#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The order of category and link lists: the system's word sort over the whole entry, without regard to
// case. The user's locale collation decides, except that hyphens and apostrophes weigh nothing unless two
// entries are otherwise equal ("Education" before "E-Mail", "coop" before "co-op"); every other
// punctuation mark keeps its weight. Entries the collation cannot tell apart are ordered by their
// case-folded characters, so only entries equal without regard to case compare equal. Equal entries
// (compare gives 0) are the same entry: that is the one rule for finding a name. Equal entries keep their
// relative order in a sort.
namespace LinkOrder {

// <0, 0 or >0.
int compare(const QString& a, const QString& b);

// True when compare gives 0: the same text without regard to case (the test used to find an entry).
bool sameText(const QString& a, const QString& b);

// Index of the first entry that is the same text as `text` in the sense of sameText, or -1. Every
// "find the entry named so" of the program goes through here, so renaming, finding a search result and
// preselecting a trash category agree on which entry is meant.
qsizetype indexOfSame(const QStringList& list, const QString& text);
// The same for a list in list order, found by halving.
qsizetype indexOfSameInSorted(const QStringList& sorted, const QString& text);

// The entry's key as bytes: two keys compared as byte strings (memcmp, the shorter first when one is the
// start of the other) order as compare orders their entries, equal keys included. Safe on any thread.
QByteArray sortKeyBytes(const QString& text);

// A key that orders as compare does; compute once per entry to compare one entry with many.
class SortKey final
{
public:
    explicit SortKey(const QString& text) : m_bytes(sortKeyBytes(text)) {}
    // <0, 0 or >0, the same as compare over the two texts.
    int compare(const SortKey& other) const;
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

SortKey sortKey(const QString& text);

// Stable sort of many entries in list order; the sort every list uses. A big list is keyed and sorted on
// a few threads at once.
void sort(QStringList& lines);

} // namespace LinkOrder
