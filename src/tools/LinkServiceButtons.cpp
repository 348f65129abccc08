/*
 * Connects a list of buttons to web services for the line currently selected on the host page. The
 * constructor matches each button by object name against a fixed table, sets its tooltip and
 * connects its handler. Buttons with no match are left alone. Each service handler reads the
 * current line through m_context.host, splits it into name and URL, and opens the service address
 * built from ServiceData's endpoints. Shortening instead hands the URL to the shortener page's
 * usBitly template.
 */
#include "tools/LinkServiceButtons.h"

#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "store/LinkStore.h"
#include "tools/LinkShortenerPage.h"
#include "tools/ServiceData.h"

#include <QAbstractButton>
#include <algorithm>

namespace {

// The window show mode passed to Shell::open for every service address.
constexpr int kShowNormal = 1;

// A button this class connects: its object name, its hint and its handler.
struct KnownButton
{
    const char* name;
    const char* hint;
    // Null for a button that gets only its tooltip here.
    void (LinkServiceButtons::*handler)();
};

} // namespace

LinkServiceButtons::LinkServiceButtons(const PageContext& context, const QList<QAbstractButton*>& buttons,
                                       QObject* parent)
    : QObject(parent), m_context(context)
{
    // Local to the constructor because it holds member-function pointers, one per known button
    // name.
    const KnownButton knownButtons[] = {
        {"btnConvert", "Convert this web page to PDF (PDFMyUrl)", &LinkServiceButtons::btnConvertClick},
        {"btnWTI", "Convert this web page to an image (iWeb2Shot)", &LinkServiceButtons::btnWTIClick},
        {"btnTranslate", "Translate this web page with Google Translate",
         &LinkServiceButtons::btnTranslateClick},
        {"btnSearch", "Search the link's name with Google", &LinkServiceButtons::btnSearchClick},
        {"btnView", "View this document with the Google Docs viewer", &LinkServiceButtons::btnViewClick},
        {"btnQR", "Generate a QR code of this link (Google Charts)", &LinkServiceButtons::btnQRClick},
        {"btnshorten", "Shorten this link (bit.ly)", &LinkServiceButtons::btnshortenClick},
        // The page connects its share button itself, as Ctrl+D in the grid asks for the same window.
        {"btnBnS", "Bookmark/Share to \"Social Bookmark\" Website", nullptr},
        {"btnSTL", "Count the shares of this link (ShareTally)", &LinkServiceButtons::btnSTLClick},
    };
    for (QAbstractButton* button : buttons) {
        const auto known =
            std::find_if(std::begin(knownButtons), std::end(knownButtons), [button](const KnownButton& k) {
                return button->objectName() == QLatin1String(k.name);
            });
        if (known == std::end(knownButtons))
            continue;
        button->setToolTip(QLatin1String(known->hint));
        // Buttons without a handler get only the tooltip.
        if (known->handler)
            connect(button, &QAbstractButton::clicked, this, guarded(this, known->handler));
    }
}

std::optional<QString> LinkServiceButtons::currentLine() const
{
    // With no host there is never a current line, so every service button does nothing.
    return m_context.host ? m_context.host->currentLine() : std::nullopt;
}

void LinkServiceButtons::open(LinkService service)
{
    const std::optional<QString> line = currentLine();
    if (!line)
        return;
    // The service gets both the line's name and its URL, since some services use the name and
    // others the URL.
    const QString address =
        LinkServiceAddress(ServiceData::endpoints(), service, LinkLine::name(*line), LinkLine::url(*line));
    // A service that yields no address opens nothing.
    if (!address.isEmpty())
        Shell::open(address, kShowNormal);
}

void LinkServiceButtons::btnConvertClick()
{
    open(LinkService::Convert);
}

void LinkServiceButtons::btnWTIClick()
{
    open(LinkService::WTI);
}

void LinkServiceButtons::btnTranslateClick()
{
    open(LinkService::Translate);
}

void LinkServiceButtons::btnSearchClick()
{
    open(LinkService::Search);
}

void LinkServiceButtons::btnViewClick()
{
    open(LinkService::View);
}

void LinkServiceButtons::btnQRClick()
{
    open(LinkService::QR);
}

void LinkServiceButtons::btnSTLClick()
{
    open(LinkService::STL);
}

void LinkServiceButtons::btnshortenClick()
{
    const std::optional<QString> line = currentLine();
    if (!line)
        return;
    // The shortener takes the line's URL alone, through the usBitly template of the shortener
    // page's buttons.
    const TemplateButton& usBitly =
        FindTemplateButton(ServiceData::shortenerButtons(), QStringLiteral("usBitly"));
    LaunchHK(usBitly, LinkLine::url(*line), usBitly.Cancel);
}
