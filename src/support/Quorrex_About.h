#pragma once

#include "support/SupportUi.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmKVAbout;
}
class QLabel;

// The About window: the program, the maker's pages and the parties it thanks.
class TfrmKVAbout final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmKVAbout(QWidget* parent = nullptr, const MakerSettings& maker = SupportUi::maker());
    ~TfrmKVAbout() override;

    void Label5Click(QLabel* Sender);
    void BClick2(QObject* Sender);
    void Image2Click2();
    void Button1Click();

private:
    std::unique_ptr<Ui::TfrmKVAbout> m_ui;
    QString m_wallet;
};
