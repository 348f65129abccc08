#pragma once

#include "store/LinkStore.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmRec;
}
class LinkGridModel;
class MainWindowHost;

// The recovery window: browses the trash files, puts links back into link files or purges them, and
// rebuilds the library page's category list when it closes.
class TfrmRec final : public QDialog
{
    Q_OBJECT
public:
    // Lists the trash of the library's data folder at once (FormCreate); a read error is shown and the
    // window still opens.
    // mainWindow: the window whose library the window reloads when it changes link files and when it closes.
    TfrmRec(const LinkStore& store, MainWindowHost* mainWindow, QWidget* parent = nullptr);
    ~TfrmRec() override;

    // Selects and shows the trash category named like `category` (without regard to case), if listed.
    void selectTrashCategory(const QString& category);

    void GetTrash();
    void recCatClick();
    void recLinkClick();
    void btnRemoveClick();
    void btnRemLinkClick();
    void btnRecoverClick();
    void btnRec2Click();
    void btnENotepadClick();
    void FormClose();
    void CheckSel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QString selectedCategory() const;
    int currentLinkRow() const;
    void setCurrentLinkRow(int row);
    void showLinkCount();
    // Takes the selected category out of the list and deletes its trash file; asks first when `ask`.
    void removeTrashCategory(bool ask);
    // Deletes the current row and rewrites the trash file from the rows left.
    void removeCurrentLink();

    std::unique_ptr<Ui::TfrmRec> m_ui;
    MainWindowHost* m_mainWindow = nullptr;
    LinkStore m_store;
    LinkGridModel* m_links = nullptr;
    // The trash categories as listed in recCat.
    QStringList m_categories;
    int m_rowBeforePress = -1;
};
