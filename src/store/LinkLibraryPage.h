#pragma once

#include "platform/SortedStringList.h"
#include "store/LinkStore.h"

#include <QWidget>
#include <memory>

namespace Ui {
class LinkLibraryPage;
}
class LinkGridModel;
class QListWidget;
class QTableView;

// The link library page (sheet KVSht): the category list, the link grid of the shown category and the
// commands on them.
class LinkLibraryPage final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkLibraryPage(QWidget* parent = nullptr);
    ~LinkLibraryPage() override;

    // The data folder; set once when the main window is created.
    void setStore(const LinkStore& store) { m_store = store; }
    const LinkStore& store() const { return m_store; }

    // Start-up: Category.dat into the list (sorted), counts shown. Throws on a read error, keeping the
    // names loaded so far.
    void loadCategoryList();

    // The category list.
    QStringList categories() const { return m_categories.items(); }
    int categoryIndex() const;
    QString currentCategory() const;
    // Selects an entry without running lstCatClick (-1: none).
    void selectCategory(int index);
    // Index of the first entry equal to name without regard to case, or -1.
    int findCategory(const QString& name) const;
    // Puts a name into the list in its sorted place (no file is written); returns its index.
    int insertCategory(const QString& name);
    // Takes an entry out of the list (no file is written).
    void removeCategoryAt(int index);
    // TotCat shows the number of categories.
    void showCategoryCount();

    // The link grid: lines of the shown category and the current row (0-based line index).
    LinkGridModel* links() const { return m_links; }
    int currentRow() const { return m_currentRow; }
    // Makes a row current; a change of row runs lstLinkClick, as a click would.
    void setCurrentRow(int row);

    // Handlers shared with the rest of the program.
    void lstCatClick();
    void RefreshCat();
    void SortedLL();
    void lstLinkClick();
    void CheckSel();

    Ui::LinkLibraryPage* ui() const { return m_ui.get(); }

private:
    void setCategories(QStringList names);
    void showCounts();
    void userChangedRow(int row);

    std::unique_ptr<Ui::LinkLibraryPage> m_ui;
    LinkStore m_store;
    SortedStringList m_categories;
    LinkGridModel* m_links = nullptr;
    int m_currentRow = 0;
    // The hidden sorted list through which link lines are sorted and trash files merged.
    SortedStringList LT;
};
