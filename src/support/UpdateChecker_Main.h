#pragma once

#include "support/SupportUi.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace Ui {
class TfrmUCheck;
}
class QToolButton;

// The update checker: fetches the update file from the chosen server and compares its version with
// the program's. Nothing is installed or run; a newer version's link opens in the browser.
class TfrmUCheck final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUCheck(QWidget* parent = nullptr, const MakerSettings& maker = SupportUi::maker());
    ~TfrmUCheck() override;

    // The program number; names the section of the update file.
    int Tag = 0;

    void ServerSelect(QToolButton* Sender);
    void BitBtn1Click();
    void lblResClick();

    QString updateURL() const { return UpdateURL; }
    // The program's version, from the main window's version label.
    void setCurrentVersion(const QString& versionLabel);

    // For tests: how the connection is judged and how long a silent server is waited for.
    void setConnectionTest(std::function<bool()> test) { m_connected = std::move(test); }
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }

private:
    void FormCreate();
    void showFailure();
    void showLatest(const QString& version);

    std::unique_ptr<Ui::TfrmUCheck> m_ui;
    int ProgramNo = 0;
    QString UpdateURL;
    std::function<bool()> m_connected;
    int m_timeoutMs = 15000;
    int m_latestRoom = 0;
};
