#include "exports/MyLinksWorker.h"

#include "exports/MyLinksExport.h"
#include "platform/AppError.h"

#include <QEventLoop>
#include <QThread>

#include <exception>

MyLinksWorker::MyLinksWorker(QObject* parent) : QObject(parent) {}

MyLinksWorker::~MyLinksWorker()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void MyLinksWorker::start(std::unique_ptr<MyLinksExport> job)
{
    if (m_working)
        return;
    m_working = true;
    m_cancel = false;
    m_cancelled = false;
    m_error.clear();
    std::shared_ptr<MyLinksExport> work(std::move(job));
    m_thread = QThread::create([this, work] { trdMLWork(*work); });
    connect(m_thread, &QThread::finished, this, &MyLinksWorker::onThreadFinished, Qt::QueuedConnection);
    m_thread->start(QThread::NormalPriority);
}

void MyLinksWorker::trdMLWork(MyLinksExport& work)
{
    try {
        m_cancelled = work.run(m_cancel, [this](int position) { emit progressed(position); });
    } catch (const AppError& e) {
        m_cancelled = true;
        m_error = e.message();
    } catch (const std::exception& e) {
        m_cancelled = true;
        m_error = QString::fromLocal8Bit(e.what());
    }
}

void MyLinksWorker::onThreadFinished()
{
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
    m_working = false;
    emit completed(m_cancelled, m_error);
}

void MyLinksWorker::waitForEnd()
{
    if (!m_working)
        return;
    QEventLoop loop;
    connect(this, &MyLinksWorker::completed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
