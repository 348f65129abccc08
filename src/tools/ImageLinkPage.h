#pragma once

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class ImageLinkPage;
}
class QListWidget;
class WebView;

// The image-link extractor page (sheet shtGILE): an image search loaded in the page's browser, its image
// addresses harvested into a list, which opens in the desktop's browser or saves as a text list or a
// page of thumbnails in the data folder's output folder.
class ImageLinkPage final : public QWidget
{
    Q_OBJECT
public:
    static const QString kDesktopAgent;
    static const QString kMobileAgent;
    // What Live Edit runs in the loaded document.
    static const QString kLiveEditScript;

    explicit ImageLinkPage(QWidget* parent = nullptr);
    ~ImageLinkPage() override;

    // The data folder (trailing separator) that holds the output folder.
    void setDataPath(const QString& dataPath);
    // The address in front of "/search"; read from the page's data file at construction.
    void setSearchEndpoint(const QString& endpoint);
    QString searchEndpoint() const { return m_endpoint; }

    // The window's activation: the browser shows the instructions again, whatever it showed before.
    void loadHelp();

    // Handlers.
    void sBitBtn13Click();
    void UA1Click();
    void UA2Click();
    void sBitBtn11Click();
    void sBitBtn12Click();
    void sBitBtn16Click();
    void sBitBtn17Click();
    void sBitBtn14Click();
    void sBitBtn15Click();
    void sBitBtn19Click();
    void Button54Click();
    void Label58DblClick();
    // True when the key was taken (Enter or Delete with a focused item).
    bool listLinksKeyDown(int Key);

    // The harvest by the mode the last search set; nothing before a search.
    void GetLink();

    QStringList links() const;
    WebView* WB() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int harvestMode() const;
    void appendLinks(const QStringList& entries);
    // The output folder of the data folder, whatever the case of its name; created when missing.
    QString outputFolder() const;

    std::unique_ptr<Ui::ImageLinkPage> m_ui;
    QString DataPath;
    QString m_endpoint;
};
