#pragma once

#include "tools/SearchResultModel.h"

#include <QString>
#include <QStringList>
#include <QThread>

// What a search looks at, taken when it starts: later edits of the window do not change it.
struct SearchRequest
{
    QString query;            // as typed, not trimmed
    bool wordParsing = false; // every word instead of the whole text
    QStringList categories;   // in category-list order
    QString dataPath;         // with a trailing separator
};

// One search on a thread of its own, which a few helper threads serve by reading files ahead. It
// touches no control: rows go out in category and file order, in batches through rowsFound, and
// searchEnded closes every run.
class TLSThread final : public QThread
{
    Q_OBJECT
public:
    explicit TLSThread(SearchRequest request, QObject* parent = nullptr);

    // The search. Reads each category's link file once, whole, in list order.
    void Execute();

signals:
    void rowsFound(const SearchBatch& batch);
    // completed: every category was searched. False when stopped, or when a link file could not be
    // read, which ends the search with the rows found so far.
    void searchEnded(bool completed);

protected:
    void run() override;

private:
    const SearchRequest m_request;
};
