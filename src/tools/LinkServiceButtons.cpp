#include "tools/LinkServiceButtons.h"

#include "exports/Quorrex_BNS.h"
#include "platform/Guarded.h"
#include "platform/Shell.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/LinkStore.h"
#include "tools/LinkShortenerPage.h"
#include "tools/ServiceData.h"

#include <QAbstractButton>

namespace {

constexpr int kShowNormal = 1;

struct ButtonSpec
{
    const char* name;
    const char* hint;
    void (LinkServiceButtons::*handler)();
};

} // namespace

LinkServiceButtons::LinkServiceButtons(LinkLibraryPage& page) : QObject(&page), m_page(page)
{
    const ButtonSpec buttons[] = {
        {"btnConvert", "Convert this web page to PDF (PDFMyUrl)", &LinkServiceButtons::btnConvertClick},
        {"btnWTI", "Convert this web page to an image (iWeb2Shot)", &LinkServiceButtons::btnWTIClick},
        {"btnTranslate", "Translate this web page with Google Translate",
         &LinkServiceButtons::btnTranslateClick},
        {"btnSearch", "Search the link's name with Google", &LinkServiceButtons::btnSearchClick},
        {"btnView", "View this document with the Google Docs viewer", &LinkServiceButtons::btnViewClick},
        {"btnQR", "Generate a QR code of this link (Google Charts)", &LinkServiceButtons::btnQRClick},
        {"btnshorten", "Shorten this link (bit.ly)", &LinkServiceButtons::btnshortenClick},
        // The page connects its share button itself, as Ctrl+D in the grid calls the same handler.
        {"btnBnS", "Bookmark/Share to \"Social Bookmark\" Website", nullptr},
        {"btnSTL", "Count the shares of this link (ShareTally)", &LinkServiceButtons::btnSTLClick},
    };
    for (const ButtonSpec& spec : buttons) {
        auto* button = page.findChild<QAbstractButton*>(QLatin1String(spec.name));
        if (!button)
            continue;
        button->setToolTip(QLatin1String(spec.hint));
        if (spec.handler)
            connect(button, &QAbstractButton::clicked, this, guarded(this, spec.handler));
    }
}

std::optional<QString> LinkServiceButtons::currentLine() const
{
    const int row = m_page.currentRow();
    if (row < 0 || row >= m_page.links()->lineCount())
        return std::nullopt;
    return m_page.links()->line(row);
}

void LinkServiceButtons::open(LinkService service)
{
    const std::optional<QString> line = currentLine();
    if (!line)
        return;
    const QString address =
        LinkServiceAddress(ServiceData::endpoints(), service, LinkLine::name(*line), LinkLine::url(*line));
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
    const TemplateButton& usBitly =
        FindTemplateButton(ServiceData::shortenerButtons(), QStringLiteral("usBitly"));
    LaunchHK(usBitly, LinkLine::url(*line), usBitly.Cancel);
}

void LinkServiceButtons::btnBnSClick()
{
    // Ctrl+D reaches here without the button's enabling, so a grid without a link row opens nothing.
    const std::optional<QString> line = currentLine();
    if (!line)
        return;
    ShowShareDialog(LinkLine::name(*line), LinkLine::url(*line), m_page.window());
}
