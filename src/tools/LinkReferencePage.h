#pragma once

#include "tools/LinkReferenceBook.h"

#include <QSqlQuery>
#include <QWidget>
#include <memory>

namespace Ui {
class LinkReferencePage;
}
class LinkReferenceTable;
class QIdentityProxyModel;

// The link reference page (sheet LRSht): the read-only workbook of reference sites beside the program,
// browsed by category and sub-category, narrowed by site name and country, and a chosen site opened.
class LinkReferencePage final : public QWidget
{
    Q_OBJECT
public:
    // The workbook is LinkReference.db in programFolder; nothing is read before the page is opened.
    explicit LinkReferencePage(const QString& programFolder, QWidget* parent = nullptr);
    ~LinkReferencePage() override;

    // The page is being shown: connect to the workbook (once), and choose the first category when none
    // is chosen. A workbook that cannot be read throws AppError; the page stays empty and usable.
    void openPage();

    // A category chosen: its sub-categories, the first one chosen, and its sites.
    void lrCatClick();
    // A sub-category chosen: the grid follows it (with the filter texts when AutoFilter is on).
    void lstSubCatClick();
    // FILTER: the sub-category with the name and country texts.
    void Button38Click();
    // NO FILTER: the sub-category alone; the filter texts stay.
    void Button39Click();
    // Visit Selected Website: the current site's address, unchanged.
    void Button37Click();
    void DBGrid1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentSubCat() const;
    void showRecords();

    std::unique_ptr<Ui::LinkReferencePage> m_ui;
    LinkReferenceBook ADOConnection1;
    QSqlQuery GetSub;
    LinkReferenceTable* ADOTable1 = nullptr;
    QIdentityProxyModel* DataSource1 = nullptr;
};
