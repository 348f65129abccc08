/*
 * Connects the library page and the OTHER page to the share dialog and export commands, which the
 * pages themselves do not reach. wireLibraryPage adds the service buttons, sends share requests to
 * the share dialog, and hooks each export button (found by object name) to a CategoryExportActions
 * command. Every handler is passed through guarded before it is connected.
 */
#include "app/PageWiring.h"

#include "exports/CategoryExportActions.h"
#include "exports/Quorrex_BNS.h"
#include "platform/Guarded.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "tools/LinkServiceButtons.h"
#include "tools/OtherServicesPage.h"

#include <QAbstractButton>

namespace {

// Searches the page's descendants for a button with this object name. A missing name trips the
// assertion in debug builds; in a release build the function returns null.
QAbstractButton* button(const LinkLibraryPage& page, const char* name)
{
    auto* found = page.findChild<QAbstractButton*>(QLatin1String(name));
    Q_ASSERT(found);
    return found;
}

void connectExports(LinkLibraryPage& page, const PageContext& context)
{
    namespace Export = CategoryExportActions;
    LinkLibraryPage* const p = &page;
    MainWindowHost* const host = context.host;
    // Each command is a lambda that holds the page pointer, so the category, lines and row are
    // read when the button is clicked, not when it is wired. The page is the context object, so
    // each connection ends with the page.
    const auto on = [p](const char* name, auto command) {
        QObject::connect(button(*p, name), &QAbstractButton::clicked, p, guarded(command));
    };
    on("btnHTML", [p] { Export::btnHTMLClick(p->store(), p->currentCategory(), *p->links()); });
    on("btnFav", [p] { Export::btnFavClick(p->currentCategory(), p->links()->lines()); });
    on("btnFav2", [p] { Export::btnFav2Click(p->currentCategory(), p->links()->lines(), p->currentRow()); });
    on("btnENotepad", [p, host] { Export::btnENotepadClick(p->store(), p->currentCategory(), host); });
    on("btnJSON", [p, host] { Export::BEClick(p->categories(), p->currentCategory(), host, p->window()); });
    on("btnGS", [p] { Export::btnGSClick(p->links()->lines(), p->window()); });
    button(page, "btnJSON")->setToolTip(Export::btnJSONHint());
}

} // namespace

void wireLibraryPage(LinkLibraryPage& page, const PageContext& context)
{
    new LinkServiceButtons(context, page.serviceButtons(), &page);
    QObject::connect(&page, &LinkLibraryPage::shareLink, &page,
                     guarded([p = &page](const QString& name, const QString& url) {
                         ShowShareDialog(name, url, p->window());
                     }));
    connectExports(page, context);
}

void wireOtherServicesPage(OtherServicesPage& page)
{
    QObject::connect(&page, &OtherServicesPage::shareLink, &page,
                     guarded([p = &page](const QString& title, const QString& url) {
                         ShowShareDialog(title, url, p->window());
                     }));
}
