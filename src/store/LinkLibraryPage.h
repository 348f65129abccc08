#pragma once

#include "platform/SortedStringList.h"
#include "store/LinkStore.h"

#include <QWidget>
#include <memory>

namespace Ui {
class LinkLibraryPage;
}
class CategoryListModel;
class LinkGridModel;
class QKeyEvent;
class QListWidget;
class QMenu;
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

    // The window's internal link clipboard and the remembered targets of Copy To and Move To live on the
    // main window; the page works on them in place. Unbound, the page keeps its own.
    void bindState(QString* copiedLink, QString* lastCopyTo, QString* lastMoveTo);
    const QString& copiedLink() const { return *CopiedLink; }
    const QString& lastCopyTo() const { return *LastCopyTo; }
    const QString& lastMoveTo() const { return *LastMoveTo; }

    // Start-up: Category.dat into the list (sorted), counts shown. Throws on a read error, keeping the
    // names loaded so far.
    void loadCategoryList();

    // The category list.
    QStringList categories() const;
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

    // Adding, and the keys of the three boxes (Key is the typed character: 13 Enter, 27 Escape, Ctrl+letter
    // its control character).
    void btnAdd2Click();
    void btnAddClick();
    void txtCatKeyPress(QChar Key);
    void txtNameLinkKP(QChar Key);
    void txtLinkKeyPress(QChar Key);

    // Opening the current link.
    void lstLinkDblClick();
    void Launch1Click();

    // Category commands.
    void btnRemoveClick();
    void btnReplace2Click();

    // Link commands and the grid's keys.
    void btnRemove2Click();
    void DeleteClick();
    void btnReplaceClick();
    void btnCopyClick();
    void CopyClick();
    void Cut1Click();
    void PasteClick();
    void lstLinkKeyPress(QChar Key);
    // The share window of the current link (filled by the share window).
    void btnBnSClick();

    // Copy To and Move To: Sender's "Tag" property chooses the mode (1 Copy To, 0 Move To).
    void MoveTo1Click(QObject* Sender);
    void Button7Click();
    void Button8Click();

    // The recovery window for deleted links.
    void btnRecClick();

    Ui::LinkLibraryPage* ui() const { return m_ui.get(); }
    QMenu* popupMenu() const { return RC; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createPopupMenu();
    void connectHandlers();
    void setCategories(QStringList names);
    void showCounts();
    void userChangedRow(int row);
    // Shows m_currentRow as the grid's current row without running lstLinkClick.
    void showCurrentRow();
    bool hasLinkRow() const;
    // The current row's line rebuilt from its columns: name, "=" and URL.
    QString rebuiltLine() const;
    // Takes a row out of the grid; the current row keeps its number, or moves up to the new last row.
    void takeOutRow(int row);
    // Makes current the first line equal to `line` without regard to case.
    void selectLine(const QString& line);
    void showLinkCount();
    void enablePaste();
    bool askRemoveLink();
    // Refuses, with an information box, a category name that cannot be a file name or that another entry
    // than `self` already has.
    bool refuseName(const QString& name, int self) const;

    std::unique_ptr<Ui::LinkLibraryPage> m_ui;
    LinkStore m_store;
    CategoryListModel* m_categories = nullptr;
    LinkGridModel* m_links = nullptr;
    int m_currentRow = 0;
    int m_categoryRowBeforePress = -1;
    // The hidden sorted list through which link lines are sorted and trash files merged.
    SortedStringList LT;
    QMenu* RC = nullptr;

    QString m_ownCopiedLink;
    QString m_ownLastCopyTo;
    QString m_ownLastMoveTo;
    QString* CopiedLink = &m_ownCopiedLink;
    QString* LastCopyTo = &m_ownLastCopyTo;
    QString* LastMoveTo = &m_ownLastMoveTo;
};
