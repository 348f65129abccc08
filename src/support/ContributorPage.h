#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class ContributorPage;
}
class TextGridModel;

// The Contributor List page (sheet shtContrib): people and sites that helped, with their addresses.
class ContributorPage final : public QWidget
{
    Q_OBJECT
public:
    explicit ContributorPage(QWidget* parent = nullptr);
    ~ContributorPage() override;

    // Fills the grid on the first visit: the list written to "Contributor.txt" in the temporary folder
    // (UTF-16 with its byte-order mark) and loaded from it. A filled grid is kept.
    void fillOnce();

    void nxContributorSelectCell2();
    void VisitURL22(QObject* Sender);
    void btnHTSUClick();

    TextGridModel* model() const { return m_model; }

private:
    std::unique_ptr<Ui::ContributorPage> m_ui;
    TextGridModel* m_model = nullptr;
};
