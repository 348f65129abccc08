#pragma once

#include "support/SupportUi.h"

#include <QWidget>
#include <memory>

namespace Ui {
class SupportPage;
}

// The Support Us page (sheet SupSht): ways to support the program, the donation tabs and the way to
// the contributor list.
class SupportPage final : public QWidget
{
    Q_OBJECT
public:
    explicit SupportPage(QWidget* parent = nullptr, const MakerSettings& maker = SupportUi::maker());
    ~SupportPage() override;

    void VisitURL3(QObject* Sender);
    void BClick2222(QObject* Sender);
    void VisitURL4(QObject* Sender);
    void subBTCClick22();
    void subLTCClick22();
    void subDOGEClick22();
    void imgCPClick2();
    void btnSkrillClick2();
    void DonateTri2();
    void btnDInfoClick();
    void Label40MouseMove();
    void Label40MouseLeave();
    // Shows the contributor page (sheet shtContrib) and fills it on the first visit.
    void sBitBtn8Click();

private:
    std::unique_ptr<Ui::SupportPage> m_ui;
    MakerSettings m_maker;
};
