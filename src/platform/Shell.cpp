#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Shell {

namespace {
Recorder* g_recorder = nullptr;
}

Recorder::Recorder() : m_previous(g_recorder)
{
    g_recorder = this;
}

Recorder::~Recorder()
{
    g_recorder = m_previous;
}

QStringList Recorder::addresses() const
{
    QStringList result;
    for (const Opened& o : m_opened)
        result.append(o.address);
    return result;
}

void open(const QString& address, int showMode)
{
    if (g_recorder) {
        g_recorder->m_opened.append({address, showMode});
        return;
    }
    // A plain path (a folder, a file) is opened as a local file; everything else as an address.
    const bool localPath = address.startsWith(QLatin1Char('/')) && QFileInfo::exists(address);
    const QUrl url = localPath ? QUrl::fromLocalFile(address) : QUrl(address, QUrl::TolerantMode);
    QDesktopServices::openUrl(url);
}

} // namespace Shell
