#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class TfrmQuorrexBE;
}
class MainWindowHost;

// The bookmark-file export: the ticked categories, each shown in the main window in turn, written into
// one file that browsers import.
class TfrmQuorrexBE final : public QDialog
{
    Q_OBJECT
public:
    // categories: the main window's category list in its order; current: its selected category (empty
    // when none). host shows each exported category; without one every category exports empty.
    TfrmQuorrexBE(const QStringList& categories, const QString& current, MainWindowHost* host,
                  QWidget* parent = nullptr);
    ~TfrmQuorrexBE() override;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void sBitBtn1Click();
    void sBitBtn2Click();
    void sBitBtn3Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& current);
    void sizeColumns();

    std::unique_ptr<Ui::TfrmQuorrexBE> m_ui;
    QStringList m_categories;
    MainWindowHost* m_host = nullptr;
};
