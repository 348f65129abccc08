#pragma once

// The link library page without a main window: a library and clipboard of its own, and a host that answers
// the window's requests from the page itself. Its buttons are connected as a main window connects them.
#include "app/PageWiring.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibrary.h"
#include "store/LinkLibraryPage.h"

namespace OwnLibraryPageDetail {

class Host final : public MainWindowHost
{
public:
    LinkLibraryPage* page = nullptr;

    void showPageGroup(PageGroup) override {}
    bool showCategory(const QString& name) override { return page->showCategory(name); }
    bool showCategoryAt(int index) override { return page->showCategoryAt(index); }
    void reshowCategory() override { page->lstCatClick(); }
    void refreshCategories() override { page->refreshKeepingSelection(); }
    QString currentCategory() const override { return page->currentCategory(); }
    QStringList shownLines() const override { return page->links()->lines(); }
    bool selectShownLine(const QString& line) override { return page->selectShownLine(line); }
    std::optional<QString> currentLine() const override { return page->currentLine(); }
};

// Built before the page, which keeps pointers to them.
struct Parts
{
    LinkLibrary ownLibrary;
    LinkClipboard ownClipboard;
    Host ownHost;

    // Asked of the parts alone: the page under construction is no object yet to call a function of.
    static PageContext contextOf(Parts& parts)
    {
        return PageContext{&parts.ownLibrary, &parts.ownClipboard, &parts.ownHost};
    }
};

} // namespace OwnLibraryPageDetail

class OwnLibraryPage final : private OwnLibraryPageDetail::Parts, public LinkLibraryPage
{
public:
    OwnLibraryPage() : LinkLibraryPage(contextOf(*this))
    {
        ownHost.page = this;
        wireLibraryPage(*this, contextOf(*this));
    }
};
