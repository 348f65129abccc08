#pragma once

#include <QString>

// Fetches the update file. The window waits for it: the download runs in a local event loop that
// repaints but takes no user input, as the check has no cancel.
class UpdateDownloader final
{
public:
    // transferTimeoutMs: the download fails when no byte arrives for this long.
    explicit UpdateDownloader(int transferTimeoutMs = 15000) : m_timeoutMs(transferTimeoutMs) {}

    // A plain GET of an "http" or "https" address; redirects are followed, except from https to http and
    // to any other scheme. Only a complete successful reply is written, atomically, to fileName,
    // replacing whatever stands under that name (a link is never written through). False on any failure.
    bool DownloadToFile(const QString& address, const QString& fileName) const;

    // False only when the system says for sure that it has no network; where it cannot tell (no
    // backend), the check goes on and a failed download reports itself.
    static bool isConnected();

    // The update file is a few lines; a reply larger than this is not one.
    static constexpr qint64 kMaxSize = 1024 * 1024;

private:
    int m_timeoutMs;
};
