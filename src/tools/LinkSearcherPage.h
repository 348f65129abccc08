#pragma once

#include "store/PageContext.h"

#include <QWidget>
#include <memory>

namespace Ui {
class LinkSearcherPage;
}
class LinkSearch;
class QKeyEvent;
class SearchResultModel;

// The link searcher page (sheet LSSht): searches the link files of every category and jumps to or
// opens a found link.
class LinkSearcherPage final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkSearcherPage(const PageContext& context, QWidget* parent = nullptr);
    explicit LinkSearcherPage(QWidget* parent = nullptr) : LinkSearcherPage(PageContext{}, parent) {}
    ~LinkSearcherPage() override;

    // Search: stops a running search, clears the results and starts a new one.
    void Button2Click();
    // Go: opens the selected result's URL as the link library opens a link.
    void Button3Click();
    // Find Target: shows the selected result on the link library page.
    void FTargetClick();
    // Enter searches, Esc empties the box; true when the key was taken.
    bool LTSKeyPress(const QKeyEvent& key);

    SearchResultModel* results() const;
    LinkSearch* search() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedRow() const;
    void searchEnded(bool completed);

    std::unique_ptr<Ui::LinkSearcherPage> m_ui;
    PageContext m_context;
    LinkSearch* m_search = nullptr;
};
