#pragma once

#include "store/LinkLibrary.h"
#include "store/PageContext.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class LinkLibraryPage;
}
class LinkGridModel;
class QAbstractButton;
class QKeyEvent;
class QListWidget;
class QMenu;
class QTableView;

// The link library page (sheet KVSht): the category list, the link grid of the shown category and the
// commands on them. Its service and export buttons are connected by whoever creates the page.
class LinkLibraryPage : public QWidget
{
    Q_OBJECT
public:
    // The page of a main window: the window's library, clipboard and the window itself.
    explicit LinkLibraryPage(const PageContext& context, QWidget* parent = nullptr);
    ~LinkLibraryPage() override;

    LinkLibrary& library() const { return *m_context.library; }
    // The data folder; set once when the main window is created.
    void setStore(const LinkStore& store) { library().setDataFolder(store.dataPath()); }
    const LinkStore& store() const { return library().store(); }
    LinkClipboard& clipboard() const { return *m_context.clipboard; }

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
    // Selects the category and shows its links (lstCatClick); false when it is not listed.
    bool showCategory(const QString& name);
    bool showCategoryAt(int index);
    // Makes current the first line of the grid equal to `line` without regard to case; false when none is.
    bool selectShownLine(const QString& line);

    // The link grid: lines of the shown category and the current row (0-based line index).
    LinkGridModel* links() const { return m_links; }
    int currentRow() const { return m_currentRow; }
    // The current row's line; none while the grid's current row is not a link row.
    std::optional<QString> currentLine() const;
    // Makes a row current; a change of row runs lstLinkClick, as a click would.
    void setCurrentRow(int row);

    // Handlers shared with the rest of the program.
    void lstCatClick();
    void RefreshCat();
    // RefreshCat, then the category that was selected selected and shown again; nothing when none was.
    void refreshKeepingSelection();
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
    // Asks for the share window of the current link (shareLink); with empty fields without a link row.
    void btnBnSClick();

    // Copy To and Move To: Sender's "Tag" property chooses the mode (1 Copy To, 0 Move To).
    void MoveTo1Click(QObject* Sender);
    void Button7Click();
    void Button8Click();

    // The recovery window for deleted links.
    void btnRecClick();

    QMenu* popupMenu() const { return RC; }
    // The buttons that hand the current link to an online service, left to right.
    QList<QAbstractButton*> serviceButtons() const;

signals:
    void shareLink(const QString& name, const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUp();
    void createPopupMenu();
    // TotCat shows the number of categories.
    void showCategoryCount();
    void connectHandlers();
    // The rest of lstCatClick once the shown category's lines are in place: the first row current and
    // its link in the boxes, the count, the buttons.
    void showOpenedLines();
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
    PageContext m_context;
    LinkGridModel* m_links = nullptr;
    int m_currentRow = 0;
    int m_categoryRowBeforePress = -1;
    QMenu* RC = nullptr;
};
