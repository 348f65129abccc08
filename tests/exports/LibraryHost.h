#pragma once

// A main window for the export windows in tests: a real link library page on a test folder, reached
// through the interface the main window offers.
#include "common/OwnLibraryPage.h"
#include "common/TestSupport.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/PageContext.h"

struct LibraryHost final : MainWindowHost
{
    explicit LibraryHost(const TestFolder& folder)
    {
        page.setStore(LinkStore(folder.path()));
        page.loadCategoryList();
    }

    void showPageGroup(PageGroup) override {}
    bool showCategory(const QString& name) override
    {
        const int index = page.findCategory(name);
        if (index < 0)
            return false;
        shown.append(name);
        page.selectCategory(index);
        page.lstCatClick();
        return true;
    }
    bool showCategoryAt(int index) override
    {
        if (!page.showCategoryAt(index))
            return false;
        shown.append(page.currentCategory());
        return true;
    }
    void reshowCategory() override
    {
        ++reshown;
        page.lstCatClick();
    }
    void refreshCategories() override { page.RefreshCat(); }
    QString currentCategory() const override { return page.currentCategory(); }
    QStringList shownLines() const override { return page.links()->lines(); }
    bool selectShownLine(const QString&) override { return false; }

    OwnLibraryPage page;
    // The categories shown through showCategory, in order, and the number of reshowCategory calls.
    QStringList shown;
    int reshown = 0;
};
