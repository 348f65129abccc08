/*
 * A dialog around a web view whose button asks the view for the loaded page's links. The answer
 * arrives later through a callback into takeLinks. takeLinks first re-enables the button. It then
 * either appends the links to the extractor's result and closes the dialog with accept, or throws
 * an AppError whose text depends on the view's state.
 */
#include "tools/Quorrex_WB.h"

#include "platform/AppError.h"
#include "platform/Guarded.h"
#include "platform/WebView.h"
#include "tools/LinkExtractorPage.h"
#include "ui_Quorrex_WB.h"

#include <QPushButton>

TQrelWB::TQrelWB(LinkExtractorPage& extractor, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TQrelWB>()), m_extractor(extractor)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("QrelWB"));
    connect(m_ui->Button1, &QPushButton::clicked, this, guarded(this, &TQrelWB::Button1Click));
}

TQrelWB::~TQrelWB() = default;

WebView* TQrelWB::WebBrowser1() const
{
    return m_ui->WebBrowser1;
}

void TQrelWB::Button1Click()
{
    // The browser answers later; one question at a time.
    m_ui->Button1->setEnabled(false);
    // The callback runs takeLinks inside runGuarded, because takeLinks throws when no links came
    // back.
    m_ui->WebBrowser1->documentLinks([this](const std::optional<QStringList>& links) {
        runGuarded([this, &links] { takeLinks(links); });
    });
}

void TQrelWB::takeLinks(const std::optional<QStringList>& links)
{
    // The button is re-enabled first, so every outcome, a thrown error included, leaves it usable
    // again.
    m_ui->Button1->setEnabled(true);
    if (!links) {
        switch (m_ui->WebBrowser1->state()) {
        case WebView::State::Empty:
        case WebView::State::Loading:
            throw AppError(QStringLiteral("The page is not loaded yet."));
        case WebView::State::Failed:
            throw AppError(
                QStringLiteral("The page could not be loaded: %1").arg(m_ui->WebBrowser1->address()));
        case WebView::State::Loaded:
            break;
        }
        // This is reached when the page has loaded but still no links came back.
        throw AppError(QStringLiteral("The links of the page cannot be read."));
    }
    m_extractor.appendResult(*links);
    accept();
}
