#include "tools/LinkExtractorPage.h"

#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/LinkOrder.h"
#include "platform/Modal.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibrary.h"
#include "tools/Quorrex_WB.h"
#include "ui_LinkExtractorPage.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStringListModel>

#include <algorithm>
#include <chrono>
#include <future>

namespace {

// Long runs hand the window its pending events this often, so it keeps painting and answering.
constexpr qint64 kEventsEveryMs = 20;

QString countText(qsizetype n)
{
    return QStringLiteral("[ %1 ]").arg(n);
}

class EscFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* box = qobject_cast<QLineEdit*>(watched);
            if (box && LinkExtractorPage::EscClear(box, static_cast<QKeyEvent*>(event)->key()))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The result lines. The view takes one size for every row (many rows, one height): that size is as
// wide as the longest line, so the horizontal scroll bar reaches the end of every line.
class ExtractResultModel final : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    void setRowSize(QSize size) { m_rowSize = size; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::SizeHintRole && m_rowSize.isValid())
            return m_rowSize;
        // A binary file can give a "link" of megabytes; the row shows its start, the result keeps it whole.
        if (role == Qt::DisplayRole)
            return shownCell(QStringListModel::data(index, role).toString());
        return QStringListModel::data(index, role);
    }

private:
    QSize m_rowSize;
};

LinkExtractorPage::LinkExtractorPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::LinkExtractorPage>()), m_context(context),
      m_result(new ExtractResultModel(this))
{
    m_ui->setupUi(this);
    m_ui->ERes->setModel(m_result);

    const auto on = [this](auto* sender, auto signal, void (LinkExtractorPage::*handler)()) {
        connect(sender, signal, this, guarded(this, handler));
    };
    on(m_ui->Extract, &QPushButton::clicked, &LinkExtractorPage::ExtractClick);
    on(m_ui->btnBrowse, &QPushButton::clicked, &LinkExtractorPage::btnBrowseClick);
    on(m_ui->Save, &QPushButton::clicked, &LinkExtractorPage::SaveClick);
    on(m_ui->Stock, &QPushButton::clicked, &LinkExtractorPage::StockClick);
    for (QRadioButton* source : {m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3})
        on(source, &QRadioButton::clicked, &LinkExtractorPage::RadioButton1Click);
    on(m_ui->UseF, &QCheckBox::clicked, &LinkExtractorPage::UseFClick);
    on(m_ui->Include, &QCheckBox::clicked, &LinkExtractorPage::IncludeClick);
    for (QRadioButton* filter : {m_ui->HFilter, m_ui->MFilter, m_ui->NHFilter})
        on(filter, &QRadioButton::clicked, &LinkExtractorPage::IncludeClick);
    on(m_ui->Exclude, &QCheckBox::clicked, &LinkExtractorPage::ExcludeClick);

    for (QLineEdit* box : {m_ui->FTE, m_ui->leURL, m_ui->IncText, m_ui->ExcText})
        installEscClear(box);

    // The result is read-only but can be copied, as from a text box.
    auto* copy = new QAction(m_ui->ERes);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    m_ui->ERes->addAction(copy);
    connect(copy, &QAction::triggered, this, guarded([this] {
                QModelIndexList rows = m_ui->ERes->selectionModel()->selectedRows();
                std::sort(rows.begin(), rows.end());
                QStringList lines;
                // The whole lines, not the shortened text a row shows.
                const QStringList& all = m_result->stringList();
                for (const QModelIndex& row : std::as_const(rows))
                    lines.append(all.at(row.row()));
                if (!lines.isEmpty())
                    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
            }));
}

LinkExtractorPage::~LinkExtractorPage() = default;

bool LinkExtractorPage::EscClear(QLineEdit* Sender, int Key)
{
    if (Key != Qt::Key_Escape)
        return false;
    Sender->clear();
    return true;
}

void LinkExtractorPage::installEscClear(QLineEdit* box)
{
    static const char* const bound = "escClearBound";
    if (!box || box->property(bound).toBool())
        return;
    box->setProperty(bound, true);
    box->installEventFilter(new EscFilter(box));
}

QStringList LinkExtractorPage::resultLines() const
{
    return m_result->stringList();
}

void LinkExtractorPage::setResult(QStringList lines)
{
    const auto longest = std::max_element(
        lines.cbegin(), lines.cend(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
    const QFontMetrics metrics = m_ui->ERes->fontMetrics();
    m_result->setRowSize(QSize(longest == lines.cend()
                                   ? 0
                                   : metrics.horizontalAdvance(longest->left(kShownChars + 1)) +
                                         2 * metrics.averageCharWidth(),
                               metrics.height() + 2));
    m_result->setStringList(std::move(lines));
    showCount();
}

void LinkExtractorPage::appendResult(const QStringList& lines)
{
    setResult(m_result->stringList() + lines);
}

void LinkExtractorPage::showCount()
{
    m_ui->LN->setText(countText(m_result->rowCount()));
}

void LinkExtractorPage::ExtractClick()
{
    if (m_ui->RadioButton3->isChecked()) {
        const QString address = m_ui->leURL->text();
        if (address.isEmpty())
            return;
        setResult({});
        TQrelWB QrelWB(*this, window());
        QrelWB.WebBrowser1()->navigate(address);
        Modal::show(QrelWB);
        return;
    }
    m_ui->Extract->setEnabled(false);
    ExtractNT();
}

ExtractKey LinkExtractorPage::chosenKey() const
{
    if (m_ui->SHRef->isChecked())
        return ExtractKey::AnchorOnly;
    if (m_ui->MHref->isChecked())
        return ExtractKey::AllHrefs;
    return ExtractKey::Image;
}

ExtractOptions LinkExtractorPage::currentOptions() const
{
    ExtractOptions o;
    o.useFilter = m_ui->UseF->isChecked();
    o.filter = m_ui->MFilter->isChecked()    ? ExtractFilter::Mail
               : m_ui->NHFilter->isChecked() ? ExtractFilter::NonHttp
                                             : ExtractFilter::Http;
    o.include = m_ui->Include->isChecked();
    o.includeRule = m_ui->IncOpt->currentIndex() == 1 ? WordRule::Or : WordRule::And;
    o.includeText = m_ui->IncText->text();
    o.exclude = m_ui->Exclude->isChecked();
    o.excludeRule = m_ui->ExcOpt->currentIndex() == 1 ? WordRule::Or : WordRule::And;
    o.excludeText = m_ui->ExcText->text();
    return o;
}

QStringList LinkExtractorPage::sourceLines()
{
    if (m_ui->RadioButton1->isChecked()) {
        const QString path = m_ui->FTE->text();
        if (path.isEmpty())
            return {};
        // A file of a hundred megabytes takes seconds to read: read it aside while the window lives on.
        auto reading = std::async(std::launch::async, [path] { return TextFile::readLines(path); });
        while (reading.wait_for(std::chrono::milliseconds(kEventsEveryMs / 2)) != std::future_status::ready)
            keepWindowAlive();
        return reading.get();
    }
    // The toolkit reads an empty clipboard and one it cannot reach alike: both give no text.
    return TextFile::splitLines(QGuiApplication::clipboard()->text());
}

void LinkExtractorPage::keepWindowAlive()
{
    if (m_sinceEvents.elapsed() < kEventsEveryMs)
        return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void LinkExtractorPage::ExtractNT()
{
    m_ui->LN->setText(countText(0));
    m_result->setStringList({});
    m_ui->PB->setValue(0);
    m_ui->ERes->setUpdatesEnabled(false);
    QStringList result;
    const auto end = qScopeGuard([this, &result] {
        m_ui->PB->setValue(m_ui->PB->maximum());
        m_ui->Extract->setEnabled(true);
        m_ui->ERes->setUpdatesEnabled(true);
        setResult(std::move(result));
    });
    m_sinceEvents.start();
    const ExtractKey key = chosenKey();
    QStringList source = sourceLines();
    if (source.isEmpty())
        return;
    m_ui->PB->setMaximum(Extract::kPassCount);
    ExtractHooks hooks;
    hooks.options = [this] { return currentOptions(); };
    hooks.passDone = [this] { m_ui->PB->setValue(m_ui->PB->value() + 1); };
    hooks.poll = [this] { keepWindowAlive(); };
    result = extractLinks(std::move(source), key, hooks);
    // A box whose only line is empty is an empty box: no count, nothing to save.
    if (result.size() == 1 && result.first().isEmpty())
        result.clear();
}

void LinkExtractorPage::btnBrowseClick()
{
    const QString path =
        Dialogs::openFile(QStringLiteral("Browse"), QStringLiteral("HTML File (*.htm *.html)"));
    if (!path.isEmpty())
        m_ui->FTE->setText(path);
}

void LinkExtractorPage::SaveClick()
{
    const QStringList lines = resultLines();
    if (lines.isEmpty())
        return;
    const QString path =
        Dialogs::saveFile(QStringLiteral("Save"), QStringLiteral("Text File (*.txt)"), {}, {}, false);
    if (path.isEmpty())
        return;
    TextFile::writeLines(path + QStringLiteral(".txt"), lines);
}

void LinkExtractorPage::StockClick()
{
    // The result category goes into this window's library, whichever window was opened first.
    LinkLibrary* library = m_context.library;
    const QStringList lines = resultLines();
    if (lines.isEmpty() || !library || !library->hasDataFolder())
        return;

    const QString name = QLatin1Char('(') +
                         QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh.mm.ss")) +
                         QLatin1Char(')');
    // Names have a resolution of one second: a second save within it must not list the name twice
    // nor replace the first one's links.
    if (library->indexOf(name) >= 0 || QFileInfo::exists(library->store().linkFilePath(name))) {
        Dialogs::information(
            QStringLiteral("Category %1 already exists. Please try again in a moment.").arg(name));
        return;
    }

    const int width = static_cast<int>(QString::number(lines.size()).size());
    QStringList linkLines;
    linkLines.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        linkLines.append(LinkLine::make(ZeroPad(QString::number(i), width), lines.at(i)));
    // Equal widths keep the numbered lines in result order.
    LinkOrder::sort(linkLines);
    library->appendCategory(name, linkLines);
    if (m_context.host)
        m_context.host->showCategory(name);
}

void LinkExtractorPage::RadioButton1Click()
{
    const bool file = m_ui->RadioButton1->isChecked();
    const bool url = m_ui->RadioButton3->isChecked();
    m_ui->FTE->setEnabled(file);
    m_ui->btnBrowse->setEnabled(file);
    m_ui->leURL->setEnabled(url);
    QWidget* const options[] = {m_ui->EOptGroup, m_ui->UseF,    m_ui->FilterGroup, m_ui->Include,
                                m_ui->IncOpt,    m_ui->IncText, m_ui->Exclude,     m_ui->ExcOpt,
                                m_ui->ExcText,   m_ui->SHRef,   m_ui->ImgRef,      m_ui->MHref,
                                m_ui->HFilter,   m_ui->MFilter, m_ui->NHFilter};
    for (QWidget* control : options)
        control->setEnabled(!url);
}

void LinkExtractorPage::UseFClick()
{
    m_ui->FilterGroup->setEnabled(m_ui->UseF->isChecked());
}

void LinkExtractorPage::IncludeClick()
{
    const bool on = m_ui->Include->isChecked();
    m_ui->IncText->setEnabled(on);
    m_ui->IncOpt->setEnabled(on);
}

void LinkExtractorPage::ExcludeClick()
{
    const bool on = m_ui->Exclude->isChecked();
    m_ui->ExcOpt->setEnabled(on);
    m_ui->ExcText->setEnabled(on);
}
