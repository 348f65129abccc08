#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

namespace Ui {
class TQrelWB;
}
class LinkExtractorPage;
class WebView;

// The extractor's web view: loads the typed address; its one button copies the links of the loaded
// page into the extractor's result and closes the window.
class TQrelWB final : public QDialog
{
    Q_OBJECT
public:
    TQrelWB(LinkExtractorPage& extractor, QWidget* parent = nullptr);
    ~TQrelWB() override;

    WebView* WebBrowser1() const;
    void Button1Click();

private:
    void takeLinks(const std::optional<QStringList>& links);

    std::unique_ptr<Ui::TQrelWB> m_ui;
    LinkExtractorPage& m_extractor;
};
