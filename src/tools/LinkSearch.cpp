#include "tools/LinkSearch.h"

#include "platform/ProcessPriority.h"
#include "platform/WhilePainting.h"
#include "tools/SearchResultModel.h"

LinkSearch::LinkSearch(QObject* parent) : QObject(parent), m_model(new SearchResultModel(this)) {}

LinkSearch::~LinkSearch()
{
    // Going away with its window: nothing is left to paint, and the thread stops at its next file.
    ++m_generation;
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
    }
    restorePriority();
}

void LinkSearch::stop()
{
    ++m_generation;
    if (TLSThread* thread = m_thread) {
        thread->requestInterruption();
        // The thread stops at its next file; the windows paint meanwhile.
        WhilePainting::waitUntil(thread, &QThread::finished,
                                 [this] { return !m_thread || m_thread->isFinished(); });
    }
    restorePriority();
}

void LinkSearch::restorePriority()
{
    if (m_previousPriority) {
        ProcessPriority::restore(*m_previousPriority);
        m_previousPriority.reset();
    }
}

void LinkSearch::start(const SearchRequest& request)
{
    stop();
    m_model->reset(request.categories);

    const quint64 generation = m_generation;
    auto* thread = new TLSThread(request, this);
    connect(thread, &TLSThread::rowsFound, this, [this, generation](const QList<SearchBatch>& batches) {
        if (generation == m_generation)
            m_model->appendBatches(batches);
    });
    connect(thread, &TLSThread::searchEnded, this, [this, generation](bool completed) {
        if (generation != m_generation)
            return;
        // A browser or editor started after the search must not inherit the raised priority.
        restorePriority();
        emit ended(completed);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    // Raised first so that the search thread starts with the process's new priority.
    m_previousPriority = ProcessPriority::raise();
    thread->start(QThread::HighestPriority);
}
