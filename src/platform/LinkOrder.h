#pragma once

#include <QCollatorSortKey>
#include <QString>
#include <QStringList>

// The order of category and link lists: the user's locale collation, without regard to case, over the
// whole entry. Equal entries keep their relative order.
namespace LinkOrder {

// <0, 0 or >0.
int compare(const QString& a, const QString& b);

// True when the two texts are the same without regard to case (the test used to find an entry).
bool sameText(const QString& a, const QString& b);

// Index of the first entry that is the same text as `text` in the sense of sameText, or -1. Every
// "find the entry named so" of the program goes through here, so renaming, finding a search result and
// preselecting a trash category agree on which entry is meant.
qsizetype indexOfSame(const QStringList& list, const QString& text);

// A key whose byte order is the list order; compute once per entry to sort many entries.
QCollatorSortKey sortKey(const QString& text);

// Stable sort of many entries in list order.
void sort(QStringList& lines);

} // namespace LinkOrder
