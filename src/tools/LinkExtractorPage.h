#pragma once

#include "store/PageContext.h"
#include "tools/ExtractNT.h"

#include <QWidget>
#include <exception>
#include <memory>

namespace Ui {
class LinkExtractorPage;
}
class ExtractResultModel;
class BackgroundJob;

// The link extractor page (sheet LESht): links from an HTML file, the clipboard or a loaded web page
// into the result list, which saves as a text file or becomes a new category.
class LinkExtractorPage final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkExtractorPage(const PageContext& context, QWidget* parent = nullptr);
    // A page on its own: no library to add a result category to.
    explicit LinkExtractorPage(QWidget* parent = nullptr) : LinkExtractorPage(PageContext{}, parent) {}
    ~LinkExtractorPage() override;

    // Handlers.
    void ExtractClick();
    void btnBrowseClick();
    void SaveClick();
    void StockClick();
    void RadioButton1Click();
    void UseFClick();
    void IncludeClick();
    void ExcludeClick();

    // One extraction run from the file or the clipboard. A big source is worked on a thread of its own
    // while the window goes on; the run ends (the count shown, "Extract Now !" enabled again) when the
    // passes are done. A small one ends before this returns.
    void ExtractNT();
    bool isExtracting() const { return m_job != nullptr; }

    // The result list and its count.
    QStringList resultLines() const;
    // Adds lines at the end of the result (the web view's links) and shows the new count.
    void appendResult(const QStringList& lines);

private:
    void setResult(QStringList lines);
    void showCount();
    ExtractKey chosenKey() const;
    ExtractOptions currentOptions() const;
    // The options as the controls stand now, for the run's passes still to come.
    void publishOptions();
    void passDone();
    // E1 to E4; the run's failure, for the error box.
    std::exception_ptr endRun();
    void stopRun();

    std::unique_ptr<Ui::LinkExtractorPage> m_ui;
    PageContext m_context;
    ExtractResultModel* m_result = nullptr;
    struct Job;
    std::shared_ptr<Job> m_job;
    // The worker of a run aside.
    std::unique_ptr<BackgroundJob> m_worker;
};
