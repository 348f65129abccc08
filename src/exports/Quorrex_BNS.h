#pragma once

#include "exports/ShareTable.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmBNS;
}
class QLineEdit;

// The share window: one title and URL sent to every checked social-bookmarking service, each opened in
// the browser with its own submission page.
class TfrmBNS final : public QDialog
{
    Q_OBJECT
public:
    // Reads the share table (FormCreate); throws AppError naming the file and line when it is damaged,
    // before any name is listed.
    explicit TfrmBNS(QWidget* parent = nullptr);
    ~TfrmBNS() override;

    // The share table, in list order.
    const QList<TBNS>& table() const { return m_table; }

    void setTitleAndUrl(const QString& title, const QString& url);

    // OK: with a current item, every checked service in list order, then the window closes.
    void Button1Click();
    void bnslistDblClick();
    void bnslistKeyPress(QChar Key);
    // Escape empties the edit it was pressed in.
    void txtTitleKeyPress(QLineEdit* Sender, QChar Key);
    void Button2Click();
    void Label2DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<Ui::TfrmBNS> m_ui;
    QList<TBNS> m_table;
};

// Opens one service for one title and URL; nothing when the URL is empty or blank.
void ShareTo(const TBNS& service, const QString& title, const QString& url);

// The share window for a title and URL, shown modally over parent.
void ShowShareDialog(const QString& title, const QString& url, QWidget* parent = nullptr);
