#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class OtherServicesPage;
}

// The OTHER page (sheet shtOther): the typed link handed to one of eleven online services, chosen by
// the button's Tag; "Share" asks for the share window instead (shareLink).
class OtherServicesPage final : public QWidget
{
    Q_OBJECT
public:
    explicit OtherServicesPage(QWidget* parent = nullptr);
    ~OtherServicesPage() override;

    // Every service button, by Sender's "Tag" property.
    void Button31Click(QObject* Sender);
    // Paste: otxt becomes the clipboard's text.
    void Button30Click();

signals:
    void shareLink(const QString& title, const QString& url);

private:
    std::unique_ptr<Ui::OtherServicesPage> m_ui;
};
