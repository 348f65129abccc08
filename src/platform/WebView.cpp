#include "platform/WebView.h"

#include "platform/Guarded.h"
#include "platform/WhilePainting.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Read in an isolated world, so the page's own scripts cannot replace what the collection returns.
const QString kLinksScript =
    QStringLiteral("(function () {"
                   "  if (!document || document.readyState === 'loading') return null;"
                   "  if (location.href === 'about:blank') return null;"
                   "  var out = [];"
                   "  for (var i = 0; i < document.links.length; i++) out.push(String(document.links[i]));"
                   "  return out;"
                   "})()");

// The same without waiting for the parser: what the document holds at this moment.
const QString kLinksNowScript =
    QStringLiteral("(function () {"
                   "  var out = [];"
                   "  for (var i = 0; i < document.links.length; i++) out.push(String(document.links[i]));"
                   "  return out;"
                   "})()");

const QString kDocumentHtmlScript = QStringLiteral("(function () {"
                                                   "  var e = document.body;"
                                                   "  if (!e) return '';"
                                                   "  while (e.parentElement) e = e.parentElement;"
                                                   "  return e.outerHTML;"
                                                   "})()");

// An engine that hangs (a page in an endless script) must not hang the window with it.
constexpr int kScriptLimitMs = 15000;
constexpr int kLoadLimitMs = 30000;

// One awaited answer of the engine. The engine may answer after the waiting is over, or after the view
// is gone: the answer then lands here and nowhere else.
struct Answer
{
    bool arrived = false;
    QVariant value;
    WhilePainting::Wait* wait = nullptr;

    void take(const QVariant& v)
    {
        arrived = true;
        value = v;
        if (wait)
            wait->end();
    }
};

} // namespace

struct HtmlLoad
{
    std::shared_ptr<Answer> answer;
    std::unique_ptr<QObject> context;
};

namespace {

void waitFor(const std::shared_ptr<Answer>& answer, int limitMs)
{
    if (answer->arrived)
        return;
    // Timers, painting and the engine's own messages go on; keys and clicks wait until we are done.
    WhilePainting::Wait wait;
    answer->wait = &wait;
    wait.exec(limitMs);
    answer->wait = nullptr;
}

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent), m_profile(new QWebEngineProfile(this)), m_view(new QWebEngineView(this))
{
    m_profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    // Taking the request without opening it refuses it: the page gets no window.
    connect(m_view->page(), &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest&) {});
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
    // The page goes with the view, before the profile it uses.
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
    // A text still loading is replaced by the page; nothing waits for it any more.
    m_htmlLoad.reset();
    m_state = State::Loading;
    m_view->setUrl(QUrl(address, QUrl::TolerantMode));
}

void WebView::stop()
{
    m_view->stop();
}

void WebView::reload()
{
    m_view->reload();
}

QString WebView::address() const
{
    return m_view->url().toString();
}

void WebView::setUserAgent(const QString& userAgent)
{
    m_profile->setHttpUserAgent(userAgent);
}

QString WebView::userAgent() const
{
    return m_profile->httpUserAgent();
}

void WebView::documentLinks(std::function<void(std::optional<QStringList>)> done)
{
    // Readable once the document is parsed: a slow picture or script must not hold the links back.
    if (m_state != State::Loaded && m_state != State::Loading) {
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

std::optional<QVariant> WebView::evaluate(const QString& script, unsigned world)
{
    settle();
    auto answer = std::make_shared<Answer>();
    m_view->page()->runJavaScript(script, world, [answer](const QVariant& v) { answer->take(v); });
    const std::shared_ptr<bool> alive = m_alive;
    waitFor(answer, kScriptLimitMs);
    if (!*alive || !answer->arrived)
        return std::nullopt;
    return answer->value;
}

QStringList WebView::GetDocumentLinks()
{
    if (!hasDocument())
        return {};
    const std::optional<QVariant> links = evaluate(kLinksNowScript, QWebEngineScript::ApplicationWorld);
    if (!links || links->typeId() != QMetaType::QVariantList)
        return {};
    return links->toStringList();
}

QString WebView::GetDocumentHTML()
{
    if (!hasDocument())
        return {};
    const std::optional<QVariant> html = evaluate(kDocumentHtmlScript, QWebEngineScript::ApplicationWorld);
    if (!html || html->typeId() != QMetaType::QString)
        return {};
    return html->toString();
}

void WebView::ExecScript(const QString& script, const QString& language)
{
    if (!hasDocument())
        return;
    if (language.compare(QLatin1String("javascript"), Qt::CaseInsensitive) != 0 &&
        language.compare(QLatin1String("jscript"), Qt::CaseInsensitive) != 0)
        return;
    // The page's own world: a script given here acts as the page's scripts do.
    evaluate(script, QWebEngineScript::MainWorld);
}

void WebView::LoadHTMLString(const QString& html)
{
    showHTMLString(html);
    settle();
}

void WebView::showHTMLString(const QString& html)
{
    auto load = std::make_shared<HtmlLoad>();
    load->answer = std::make_shared<Answer>();
    // A text shown this way loads as a data address; the end of that load is the answer.
    load->context = std::make_unique<QObject>();
    connect(m_view->page(), &QWebEnginePage::loadingChanged, load->context.get(),
            [answer = load->answer](const QWebEngineLoadingInfo& info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus &&
                    info.url().scheme() == QLatin1String("data"))
                    answer->take(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
            });
    m_htmlLoad = std::move(load);
    m_state = State::Loading;
    m_view->setHtml(html);
}

void WebView::settle()
{
    if (!m_htmlLoad)
        return;
    const std::shared_ptr<HtmlLoad> load = m_htmlLoad;
    if (!load->answer->arrived)
        waitFor(load->answer, kLoadLimitMs);
    if (m_htmlLoad == load)
        m_htmlLoad.reset();
}
