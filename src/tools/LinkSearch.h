#pragma once

#include "platform/ProcessPriority.h"
#include "tools/TLSThread.h"

#include <QObject>
#include <QPointer>

#include <optional>

class SearchResultModel;

// Runs the searches of one result grid, one at a time: a new search stops the running one and waits
// for it before the rows are cleared, and rows still on their way from a stopped search are dropped,
// so two searches never fill the grid together.
class LinkSearch final : public QObject
{
    Q_OBJECT
public:
    explicit LinkSearch(QObject* parent = nullptr);
    ~LinkSearch() override;

    SearchResultModel* model() const { return m_model; }

    // Clears the rows and starts a search on a thread of its own at the highest thread priority; the
    // process is raised to a high priority where the system allows it, until the search ends or is
    // stopped.
    void start(const SearchRequest& request);
    // Stops a running search and waits for its thread.
    void stop();

signals:
    // The current search is over; completed as TLSThread::searchEnded says.
    void ended(bool completed);

private:
    void restorePriority();

    SearchResultModel* m_model = nullptr;
    std::optional<ProcessPriority::Level> m_previousPriority;
    QPointer<TLSThread> m_thread;
    quint64 m_generation = 0;
};
