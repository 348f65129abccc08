#include "tools/ServiceData.h"

#include "platform/SettingsFiles.h"

#include <optional>

// Outside any namespace, as the resource initialiser must be.
static void initShareResources()
{
    Q_INIT_RESOURCE(share);
}

namespace ServiceData {

namespace {

QString tablePath(const QString& builtIn)
{
    initShareResources();
    return SettingsFiles::path(builtIn);
}

// A table is read once per file it comes from; a file placed in the program's folder later is read at
// its first use after that.
template <typename T> struct Loaded
{
    QString path;
    std::optional<T> table;

    template <typename Load> const T& get(const QString& from, Load load)
    {
        if (!table || path != from) {
            table.reset();
            table = load(from);
            path = from;
        }
        return *table;
    }
};

} // namespace

QString shareTablePath()
{
    return tablePath(QStringLiteral(":/share/ShareServices.tsv"));
}

const QList<TemplateButton>& shortenerButtons()
{
    static Loaded<QList<TemplateButton>> buttons;
    return buttons.get(tablePath(QStringLiteral(":/share/Shorteners.tsv")), &LoadShortenerButtons);
}

const ServiceEndpoints& endpoints()
{
    static Loaded<ServiceEndpoints> loaded;
    return loaded.get(tablePath(QStringLiteral(":/share/OnlineServices.tsv")), &ServiceEndpoints::load);
}

} // namespace ServiceData
