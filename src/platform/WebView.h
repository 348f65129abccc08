#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QWebEngineView;

// The embedded web browser. Windows talk to this class only, so that the engine stays in one place.
class WebView final : public QWidget
{
    Q_OBJECT
public:
    enum class State
    {
        Empty,
        Loading,
        Loaded,
        Failed
    };

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Loads the address as typed: no scheme is added and nothing is encoded.
    void navigate(const QString& address);
    State state() const { return m_state; }
    QString address() const;

    // The document's link collection: the anchors and image-map areas that carry an address, resolved
    // to absolute addresses, in document order, duplicates kept. done receives nullopt when the
    // document cannot be read (nothing loaded, still loading, failed load, or the page refuses).
    void documentLinks(std::function<void(std::optional<QStringList>)> done);

signals:
    void loadFinished(bool ok);

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);

    QWebEngineView* m_view = nullptr;
    State m_state = State::Empty;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
