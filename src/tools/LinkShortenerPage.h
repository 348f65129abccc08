#pragma once

#include "tools/Shortener.h"

#include <QHash>
#include <QWidget>
#include <memory>

namespace Ui {
class LinkShortenerPage;
}

// The link shortener page (sheet T1Sht): the typed link sent to one of the shortening services, each a
// button that carries its template and rules.
class LinkShortenerPage final : public QWidget
{
    Q_OBJECT
public:
    explicit LinkShortenerPage(QWidget* parent = nullptr);
    ~LinkShortenerPage() override;

    // A shortener button: LaunchHK with the text of Edit1 and the button's encode flag.
    void DoOLTools(QObject* Sender);
    // Paste: Edit1 becomes the clipboard's text.
    void Button29Click();
    // The accounts dialog.
    void btnAccountsClick();

private:
    void createButtons();

    std::unique_ptr<Ui::LinkShortenerPage> m_ui;
    QHash<const QObject*, TemplateButton> m_buttons;
};

// Opens the address the button's settings build for the link; nothing for an empty or blank link.
void LaunchHK(const TemplateButton& Sender, const QString& url, bool encode);
