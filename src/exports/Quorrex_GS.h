#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TfrmGS;
}
class LinkGridModel;
class QAbstractButton;

// Get Script: the links of the category, as they were when the window opened, as lines of
// bulletin-board code or HTML to paste elsewhere.
class TfrmGS final : public QDialog
{
    Q_OBJECT
public:
    // lines: the link lines the main window's grid shows, in its order.
    explicit TfrmGS(const QStringList& lines, QWidget* parent = nullptr);
    ~TfrmGS() override;

    void btnGSClick();
    void bnNumClick(QAbstractButton* Sender);
    void btnCSClick();

private:
    std::unique_ptr<Ui::TfrmGS> m_ui;
    LinkGridModel* m_links = nullptr;
};
