#include "tools/ServiceData.h"

#include <optional>

// Outside any namespace, as the resource initialiser must be.
static void initShareResources()
{
    Q_INIT_RESOURCE(share);
}

namespace ServiceData {

QString shareTablePath()
{
    initShareResources();
    return QStringLiteral(":/share/ShareServices.tsv");
}

const QList<TemplateButton>& shortenerButtons()
{
    static std::optional<QList<TemplateButton>> buttons;
    if (!buttons) {
        initShareResources();
        buttons = LoadShortenerButtons(QStringLiteral(":/share/Shorteners.tsv"));
    }
    return *buttons;
}

const ServiceEndpoints& endpoints()
{
    static std::optional<ServiceEndpoints> loaded;
    if (!loaded) {
        initShareResources();
        loaded = ServiceEndpoints::load(QStringLiteral(":/share/OnlineServices.tsv"));
    }
    return *loaded;
}

} // namespace ServiceData
