#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class LinkSearcherPage;
}
class LinkSearch;
class QKeyEvent;
class SearchResultModel;
class TQrel;

// The link searcher page (sheet LSSht): searches the link files of every category and jumps to or
// opens a found link.
class LinkSearcherPage final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkSearcherPage(QWidget* parent = nullptr);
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
    Ui::LinkSearcherPage* ui() const { return m_ui.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQrel* mainWindow() const;
    int selectedRow() const;
    void searchEnded(bool completed);

    std::unique_ptr<Ui::LinkSearcherPage> m_ui;
    LinkSearch* m_search = nullptr;
};
