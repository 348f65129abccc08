#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

namespace Ui {
class TQrel;
}
class EncoderPage;
class LinkExtractorPage;
class LinkLibraryPage;
class MassLauncherPage;
class PageControl;
class QLabel;
class QTimer;

// The main window: banner, page buttons, the pages and the status bar. The first one created is Qrel.
class TQrel final : public QMainWindow
{
    Q_OBJECT
public:
    // dataFolder: the folder that holds the data files (default: the program's folder).
    explicit TQrel(QWidget* parent = nullptr, const QString& dataFolder = {});
    ~TQrel() override;

    // Page switch by the Sender's "Tag" property (the page group).
    void spdKVClick(QObject* Sender);
    void Timer1Timer();
    void luDblClick();
    void IconDblClick();

    PageControl* pages() const;
    QWidget* sheet(const QString& name) const;
    LinkLibraryPage* library() const { return m_library; }
    EncoderPage* encoder() const { return m_encoder; }
    MassLauncherPage* launcher() const { return m_launcher; }
    LinkExtractorPage* extractor() const { return m_extractor; }
    QString statusText(int panel) const;
    Ui::TQrel* ui() const { return m_ui.get(); }

    // The data folder with a trailing separator; empty when creation stopped before setting it.
    QString DataPath;
    // The internal link clipboard.
    QString CopiedLink;
    QString LastCopyTo;
    QString LastMoveTo;

signals:
    // Each time the window becomes active again from another window of the program.
    void activated();

protected:
    bool event(QEvent* event) override;

private:
    void createPages();
    QWidget* addSheet(const QString& name, const QString& caption, QWidget* content);
    void createStatusBar();
    void connectHandlers();
    void FormCreate();
    void FormActivate();

    std::unique_ptr<Ui::TQrel> m_ui;
    QString m_programFolder;
    LinkLibraryPage* m_library = nullptr;
    EncoderPage* m_encoder = nullptr;
    MassLauncherPage* m_launcher = nullptr;
    LinkExtractorPage* m_extractor = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* Timer1 = nullptr;
};

// The first main window.
extern TQrel* Qrel;
