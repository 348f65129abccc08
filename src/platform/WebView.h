#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVariant;
class QWebEngineProfile;
class QWebEngineView;

// The embedded web browser. Windows talk to this class only, so that the engine stays in one place.
//
// The engine answers every question later. The operations that return an answer at once
// (LoadHTMLString, GetDocumentHTML, GetDocumentLinks, ExecScript) wait for it in a local loop that keeps
// the window painted but holds back keyboard and mouse input until the answer is in, so no handler of
// the window can start again inside them. Each view has a private profile: its user agent, cookies and
// cache are its own and nothing is written to disk. A page's request for a new window is refused.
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
    void stop();
    void reload();
    State state() const { return m_state; }
    QString address() const;

    // The user agent sent from the next navigation on; the document shown keeps the one it was loaded with.
    void setUserAgent(const QString& userAgent);
    QString userAgent() const;

    // The document's link collection: the anchors and image-map areas that carry an address, resolved
    // to absolute addresses, in document order, duplicates kept. done receives nullopt when the
    // document cannot be read (nothing loaded, still loading, failed load, or the page refuses).
    void documentLinks(std::function<void(std::optional<QStringList>)> done);

    // The same collection as the document holds it now, also while it is still loading; empty without
    // a document or when the engine does not answer.
    QStringList GetDocumentLinks();

    // Shows the HTML text as the view's document and returns once it is loaded.
    void LoadHTMLString(const QString& html);
    // The same without waiting: the window goes on at once, and the calls that read or script the
    // document wait for this load first, so they see the same document as after LoadHTMLString.
    void showHTMLString(const QString& html);

    // The outer HTML of the topmost element above the document's body, as the engine serializes the
    // document now; empty without a document or body.
    QString GetDocumentHTML();

    // Runs a script in the document's window and returns when it has run; its result is dropped. Only
    // JavaScript runs (language "javascript" or "jscript" in any case). Without a document nothing runs.
    void ExecScript(const QString& script, const QString& language);

signals:
    void loadFinished(bool ok);

private:
    void onLoadStarted();
    void onLoadFinished(bool ok);
    bool hasDocument() const { return m_state != State::Empty; }
    // Runs the script in the world given and waits for its value; nullopt when the engine gives none.
    std::optional<QVariant> evaluate(const QString& script, unsigned world);
    // Waits for a text given to showHTMLString to be loaded.
    void settle();

    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    State m_state = State::Empty;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The load of the last HTML text shown, until it has ended.
    std::shared_ptr<struct HtmlLoad> m_htmlLoad;
};
