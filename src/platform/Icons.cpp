#include "platform/Icons.h"

#include <QAbstractButton>
#include <QToolButton>

// The pictures live in the static library's resources, which a program or test must register once.
static void registerResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(quorrel);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

struct Entry
{
    Icon icon;
    const char* file;
};

constexpr Entry kIcons[] = {
    {Icon::About, "about"},     {Icon::Bookmark, "bookmark"},
    {Icon::Capture, "capture"}, {Icon::Copy, "copy"},
    {Icon::CopyTo, "copy-to"},  {Icon::Count, "count"},
    {Icon::Cut, "cut"},         {Icon::Delete, "delete"},
    {Icon::Donate, "donate"},   {Icon::Go, "go"},
    {Icon::Home, "home"},       {Icon::Image, "image"},
    {Icon::More, "more"},       {Icon::MoveTo, "move-to"},
    {Icon::Paste, "paste"},     {Icon::Pdf, "pdf"},
    {Icon::Qr, "qr"},           {Icon::Refresh, "refresh"},
    {Icon::Search, "search"},   {Icon::Share, "share"},
    {Icon::Shorten, "shorten"}, {Icon::Translate, "translate"},
    {Icon::Update, "update"},   {Icon::Url, "url"},
    {Icon::View, "view"},
};

} // namespace

namespace Icons {

QList<Icon> all()
{
    QList<Icon> icons;
    for (const Entry& entry : kIcons)
        icons.append(entry.icon);
    return icons;
}

QString fileName(Icon icon)
{
    for (const Entry& entry : kIcons)
        if (entry.icon == icon)
            return QLatin1String(entry.file);
    return {};
}

QIcon get(Icon icon)
{
    registerResources();
    const QString path = QStringLiteral(":/icons/") + fileName(icon);
    // The drawing serves every size; the bitmap, drawn for 22 pixels, stays the picture at that size.
    QIcon result(path + QStringLiteral(".svg"));
    result.addFile(path + QStringLiteral(".png"), QSize(22, 22));
    return result;
}

void apply(QAbstractButton* button, Icon icon)
{
    if (!button)
        return;
    button->setIcon(get(icon));
    if (button->toolTip().isEmpty())
        button->setToolTip(button->text());
    // A narrow tool button has room for its picture only; a squeezed caption would be cut to a stub.
    if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace Icons
