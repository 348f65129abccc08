#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>
#include <memory>

namespace Ui {
class MoreSoftwarePage;
}
class TextGridModel;

// The More Software page (sheet shtMore): the maker's other programs with a details panel.
class MoreSoftwarePage final : public QWidget
{
    Q_OBJECT
public:
    explicit MoreSoftwarePage(QWidget* parent = nullptr);
    ~MoreSoftwarePage() override;

    // Run by the main window at every activation: the list written to "more.txt" in the temporary
    // folder and loaded from it, the row named programName (the main window's title) removed, the rest
    // sorted by version.
    void FillMore(const QString& programName);

    void nxMoreSelectCell();
    void msDownloadClick();
    void chkShareClick();

    TextGridModel* model() const { return m_model; }

private:
    int selectedRow() const;

    std::unique_ptr<Ui::MoreSoftwarePage> m_ui;
    TextGridModel* m_model = nullptr;
    QList<QIcon> imgMore;
};
