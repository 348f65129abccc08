#include "platform/WebView.h"

#include "platform/Guarded.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {

// Read in an isolated world, so the page's own scripts cannot replace what the collection returns.
const QString kLinksScript =
    QStringLiteral("(function () {"
                   "  if (!document || document.readyState === 'loading') return null;"
                   "  var out = [];"
                   "  for (var i = 0; i < document.links.length; i++) out.push(String(document.links[i]));"
                   "  return out;"
                   "})()");

} // namespace

WebView::WebView(QWidget* parent) : QWidget(parent), m_view(new QWebEngineView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, guarded(this, &WebView::onLoadStarted));
    connect(m_view, &QWebEngineView::loadFinished, this, guarded(this, &WebView::onLoadFinished));
}

WebView::~WebView()
{
    // The engine may answer pending questions while it goes: nobody is there to take the answer.
    *m_alive = false;
    m_view->disconnect(this);
    delete m_view;
}

void WebView::onLoadStarted()
{
    m_state = State::Loading;
}

void WebView::onLoadFinished(bool ok)
{
    m_state = ok ? State::Loaded : State::Failed;
    emit loadFinished(ok);
}

void WebView::navigate(const QString& address)
{
    m_state = State::Loading;
    m_view->setUrl(QUrl(address, QUrl::TolerantMode));
}

QString WebView::address() const
{
    return m_view->url().toString();
}

void WebView::documentLinks(std::function<void(std::optional<QStringList>)> done)
{
    if (m_state != State::Loaded) {
        done(std::nullopt);
        return;
    }
    m_view->page()->runJavaScript(kLinksScript, QWebEngineScript::ApplicationWorld,
                                  [alive = m_alive, done = std::move(done)](const QVariant& result) {
                                      if (!*alive)
                                          return;
                                      if (result.typeId() != QMetaType::QVariantList) {
                                          done(std::nullopt);
                                          return;
                                      }
                                      done(result.toStringList());
                                  });
}
