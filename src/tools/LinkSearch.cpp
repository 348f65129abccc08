#include "tools/LinkSearch.h"

#include "platform/ProcessPriority.h"
#include "tools/SearchResultModel.h"

LinkSearch::LinkSearch(QObject* parent) : QObject(parent), m_model(new SearchResultModel(this))
{
}

LinkSearch::~LinkSearch()
{
    stop();
}

bool LinkSearch::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

void LinkSearch::stop()
{
    ++m_generation;
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    m_thread->wait();
}

void LinkSearch::start(const SearchRequest& request)
{
    stop();
    m_model->reset(request.categories);

    const quint64 generation = m_generation;
    auto* thread = new TLSThread(request, this);
    connect(thread, &TLSThread::rowsFound, this, [this, generation](const SearchBatch& batch) {
        if (generation == m_generation)
            m_model->appendBatch(batch);
    });
    connect(thread, &TLSThread::searchEnded, this, [this, generation](bool completed) {
        if (generation == m_generation)
            emit ended(completed);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    // Raised first so that the search thread starts with the process's new priority.
    ProcessPriority::raise();
    thread->start(QThread::HighestPriority);
}
