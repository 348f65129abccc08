#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The scheme and host of every online service the link library page and the OTHER page open, from
// their data file ("service", a tab, "http://host"; "#" lines are comments). The paths and queries are
// the program's own.
class ServiceEndpoints final
{
public:
    // Throws AppError naming the file (and the line) when a row is malformed or a service is missing.
    static ServiceEndpoints load(const QString& path);

    QString endpoint(const QString& service) const { return m_endpoints.value(service); }
    // The endpoint's host without a leading "www.", as a caption names the service.
    QString domain(const QString& service) const;

    // Services every caller needs.
    static const QStringList& required();

private:
    QHash<QString, QString> m_endpoints;
};

// The service buttons of the link library page, acting on the current link.
enum class LinkService
{
    Convert,
    WTI,
    Translate,
    Search,
    View,
    QR,
    STL
};

// The address a library page button opens for the current link (name and URL), whatever the URL (or the
// name, for Search) holds: an empty URL gives the service's address with an empty link.
QString LinkServiceAddress(const ServiceEndpoints& endpoints, LinkService service, const QString& name,
                           const QString& url);

// The OTHER page's buttons by Tag.
constexpr int kOtherShareTag = 2;
constexpr int kOtherServiceCount = 11;

// The address an OTHER page button opens for the typed text (not trimmed); empty when the text is
// empty, the Tag is out of range, or the Tag is the share button's, which opens no address itself.
QString OtherServiceAddress(const ServiceEndpoints& endpoints, int tag, const QString& text);
