#include "support/UpdateDownload.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"
#include "platform/WhilePainting.h"
#include "support/UpdateCheck.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

bool UpdateDownloader::DownloadToFile(const QString& address, const QString& fileName) const
{
    if (!UpdateCheck::isWebAddress(address))
        return false;
    const QUrl url(address);

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // A server that moved to https is followed there; a check never goes on from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = manager.get(request);

    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxSize)
            reply->abort();
    });
    // The transfer timeout restarts with every byte; a server that trickles bytes still ends here.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline.start(m_timeoutMs * 4);

    WhilePainting::waitUntil(reply, &QNetworkReply::finished, [reply] { return reply->isFinished(); });

    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray body = ok ? reply->readAll() : QByteArray();
    reply->deleteLater();
    if (!ok || body.size() > kMaxSize)
        return false;
    try {
        // A link put under the name while the reply was on its way is replaced, not written through.
        TextFile::replaceFile(fileName, {body}, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } catch (const AppError&) {
        return false;
    }
    return true;
}

bool UpdateDownloader::isConnected()
{
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}
