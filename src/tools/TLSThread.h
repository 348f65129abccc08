#pragma once

#include "tools/SearchResultModel.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// What a search looks at, taken when it starts: later edits of the window do not change it.
struct SearchRequest
{
    QString query;            // as typed, not trimmed
    bool wordParsing = false; // every word instead of the whole text
    QStringList categories;   // in category-list order
    QString dataPath;         // with a trailing separator
};

// One search on a thread of its own, which a few helper threads serve by reading files ahead. It
// touches no control: rows go out in category and file order, a few batches at a time through rowsFound,
// and searchEnded closes every run.
class TLSThread final : public QThread
{
    Q_OBJECT
public:
    explicit TLSThread(SearchRequest request, QObject* parent = nullptr);

    // The search. Reads each category's link file once, whole, in list order.
    void Execute();

    // For tests: while one lives, every search calls it with the category on the reading thread just
    // before that category's link file is read.
    class ReadHook final
    {
    public:
        explicit ReadHook(std::function<void(const QString& category)> hook);
        ~ReadHook();
        ReadHook(const ReadHook&) = delete;
        ReadHook& operator=(const ReadHook&) = delete;

    private:
        std::function<void(const QString&)> m_hook;
    };

signals:
    void rowsFound(const QList<SearchBatch>& batches);
    // completed: every category was searched. False when stopped, or when a link file could not be
    // read (or the search failed otherwise), which ends the search with the rows found so far. A
    // folder, pipe or device in place of a link file is no link file: its category gives no rows.
    void searchEnded(bool completed);

protected:
    void run() override;

private:
    const SearchRequest m_request;
};
