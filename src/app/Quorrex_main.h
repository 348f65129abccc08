#pragma once

#include "store/PageContext.h"

#include <QMainWindow>
#include <QString>
#include <memory>

namespace Ui {
class TQrel;
}
class EncoderPage;
class ImageLinkPage;
class LinkReferencePage;
class MoreSoftwarePage;
class MyLinksPage;
class LinkExtractorPage;
class LinkLibrary;
class LinkLibraryPage;
class LinkSearcherPage;
class MassLauncherPage;
class PageControl;
class QLabel;
class QTimer;

// The main window: banner, page buttons, the pages and the status bar. Each window has a link library of
// its own; the first one created is Qrel, which secondary windows reload.
class TQrel final : public QMainWindow, public MainWindowHost
{
    Q_OBJECT
public:
    // dataFolder: the folder that holds the data files (default: the program's folder).
    explicit TQrel(QWidget* parent = nullptr, const QString& dataFolder = {});
    ~TQrel() override;

    // Page switch by the Sender's "Tag" property (the page group).
    void spdKVClick(QObject* Sender);
    void showPageGroup(PageGroup group) override;
    void Timer1Timer();
    void luDblClick();
    void IconDblClick();

    // What the pages may ask of the window.
    bool showCategory(const QString& name) override;
    bool showCategoryAt(int index) override;
    void reshowCategory() override;
    void refreshCategories() override;
    QString currentCategory() const override;
    QStringList shownLines() const override;
    bool selectShownLine(const QString& line) override;
    std::optional<QString> currentLine() const override;

    PageControl* pages() const;
    QWidget* sheet(const QString& name) const;
    LinkLibraryPage* library() const { return m_library; }
    LinkLibrary& linkLibrary() const { return *m_linkLibrary; }
    const LinkClipboard& clipboard() const { return m_clipboard; }
    QString statusText(int panel) const;
    // How many times the activation step has run (the later pages refill their lists there).
    int activations() const { return m_activations; }

    // The data folder with a trailing separator; empty when creation stopped before setting it.
    QString DataPath;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createPages();
    QWidget* addSheet(const QString& name, const QString& caption, QWidget* content);
    void createStatusBar(const QString& homePage);
    void connectHandlers();
    void FormCreate();
    void FormActivate();
    void FormClose();

    std::unique_ptr<Ui::TQrel> m_ui;
    QString m_programFolder;
    LinkLibrary* m_linkLibrary = nullptr;
    LinkClipboard m_clipboard;
    LinkLibraryPage* m_library = nullptr;
    LinkSearcherPage* m_searcher = nullptr;
    EncoderPage* m_encoder = nullptr;
    MassLauncherPage* m_launcher = nullptr;
    LinkExtractorPage* m_extractor = nullptr;
    ImageLinkPage* m_imageLinks = nullptr;
    LinkReferencePage* m_linkRef = nullptr;
    MoreSoftwarePage* m_more = nullptr;
    MyLinksPage* m_myLinks = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* Timer1 = nullptr;
    bool m_shownOnce = false;
    int m_activations = 0;
};

// The first main window.
extern TQrel* Qrel;

class QApplication;
// What the program sets on its application before the first window: names, resources, the skin.
void setUpApplication(QApplication& app);
