#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

namespace Ui {
class MassLauncherPage;
}
class FileDropTarget;

// The mass link launcher page (sheet T2Sht): every line of the list opened at once. It also owns the
// file drop target dropMLL that loads a dropped text file into the list or the encoder's input memo.
class MassLauncherPage final : public QWidget
{
    Q_OBJECT
public:
    explicit MassLauncherPage(QWidget* parent = nullptr);
    ~MassLauncherPage() override;

    // Open ALL Link: each line, normalized, to the desktop in list order; an empty line opens nothing.
    void Button35Click();
    // Paste from Clipboard: the list becomes the clipboard's text.
    void Button34Click();
    // Clear List.
    void Button36Click();
    // A drop on a registered memo: the first file, when it is a ".txt" file in any case, replaces that
    // memo's lines. Other files and later files are ignored.
    void dropMLLDrop(QWidget* Sender, const QStringList& files);

    // Controls are registered by the main window when it is created.
    FileDropTarget* dropMLL() const { return m_dropMLL; }
    // The memo that takes dropped files besides the encoder's.
    QWidget* linkList() const;

signals:
    // A click in the launcher's list (the extractor recomputes its enabling on it).
    void linkListClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::MassLauncherPage> m_ui;
    FileDropTarget* m_dropMLL = nullptr;
};
