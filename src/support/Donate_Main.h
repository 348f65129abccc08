#pragma once

#include "support/SupportUi.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmDonate;
}

// The support window: ways to support the program, and whether it opens at every start.
class TfrmDonate final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDonate(QWidget* parent = nullptr, const MakerSettings& maker = SupportUi::maker());
    ~TfrmDonate() override;

    // Set by the launcher: the program's name, filled into every "%s", and its number, which names
    // the registry value (0 writes nothing).
    QString HelpKeyword;
    int Tag = 0;

    void Button2Click();
    void imgPaypalClick(QObject* Sender);
    void BClick(QObject* Sender);
    void Image4Click();
    void Button1Click();

    // Whatever closes the window ("Close", the title bar, the system menu) writes the choice.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();

    std::unique_ptr<Ui::TfrmDonate> m_ui;
    QString m_wallet;
    bool m_shown = false;
};
