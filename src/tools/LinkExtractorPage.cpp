#include "tools/LinkExtractorPage.h"

#include "platform/BackgroundJob.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/LinkOrder.h"
#include "platform/Modal.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"
#include "platform/WidgetEvents.h"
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
#include <QScopeGuard>
#include <QStringListModel>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// A source this big (in bytes, or characters of the clipboard) is worked on a thread of its own; a
// smaller one takes a few milliseconds and is done at once.
constexpr qint64 kBackgroundSource = 256 * 1024;

// Thrown by the poll hook to end a run nobody waits for any more.
struct Stopped
{
};

QString countText(qsizetype n)
{
    return QStringLiteral("[ %1 ]").arg(n);
}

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
        WidgetEvents::installEscClear(box);

    // A run on its own thread takes the options from the page's copy, kept as the controls change.
    for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
             m_ui->UseF, m_ui->HFilter, m_ui->MFilter, m_ui->NHFilter, m_ui->Include, m_ui->Exclude})
        connect(option, &QAbstractButton::toggled, this, &LinkExtractorPage::publishOptions);
    for (QComboBox* rule : {m_ui->IncOpt, m_ui->ExcOpt})
        connect(rule, &QComboBox::currentIndexChanged, this, &LinkExtractorPage::publishOptions);
    for (QLineEdit* words : {m_ui->IncText, m_ui->ExcText})
        connect(words, &QLineEdit::textChanged, this, &LinkExtractorPage::publishOptions);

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

LinkExtractorPage::~LinkExtractorPage()
{
    stopRun();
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

// A run of the passes: what it works on, taken when it starts, and what it gives back. The passes take
// the options when they reach them, from here: the page puts them here whenever a control changes.
struct LinkExtractorPage::Job
{
    ExtractKey key = ExtractKey::AllHrefs;
    bool fromFile = false;
    QString path;
    QString clipboard;

    std::mutex mutex;
    ExtractOptions options;
    std::atomic<bool> stop{false};

    QStringList result;
    std::exception_ptr failure;

    ExtractOptions currentOptions()
    {
        const std::lock_guard lock(mutex);
        return options;
    }

    // Reads the source and runs the passes. sourceFound and passDone tell the page, on whatever thread.
    void run(const std::function<void()>& sourceFound, const std::function<void()>& passDone)
    {
        try {
            QStringList source;
            if (fromFile) {
                if (!path.isEmpty())
                    source = TextFile::readLines(path);
            } else {
                source = TextFile::splitLines(clipboard);
                clipboard = QString();
            }
            if (source.isEmpty())
                return;
            sourceFound();
            ExtractHooks hooks;
            hooks.options = [this] { return currentOptions(); };
            hooks.passDone = passDone;
            hooks.poll = [this] {
                if (stop.load(std::memory_order_relaxed))
                    throw Stopped{};
            };
            result = extractLinks(std::move(source), key, hooks);
            // A box whose only line is empty is an empty box: no count, nothing to save.
            if (result.size() == 1 && result.first().isEmpty())
                result.clear();
        } catch (const Stopped&) {
            result.clear();
        } catch (...) {
            result.clear();
            failure = std::current_exception();
        }
    }
};

void LinkExtractorPage::publishOptions()
{
    if (!m_job)
        return;
    const ExtractOptions now = currentOptions();
    const std::lock_guard lock(m_job->mutex);
    m_job->options = now;
}

void LinkExtractorPage::passDone()
{
    m_ui->PB->setValue(m_ui->PB->value() + 1);
}

void LinkExtractorPage::stopRun()
{
    if (!m_job)
        return;
    // Not waited for: the passes stop at their next line, and nothing of the run reaches the page again.
    m_job->stop = true;
    m_worker.reset();
    m_job.reset();
}

void LinkExtractorPage::ExtractNT()
{
    stopRun();
    m_ui->LN->setText(countText(0));
    m_result->setStringList({});
    m_ui->PB->setValue(0);
    m_ui->ERes->setUpdatesEnabled(false);
    auto job = std::make_shared<Job>();
    m_job = job;
    // Whatever happens from here on, the run ends with E1 to E4.
    auto ending = qScopeGuard([this] { endRun(); });
    job->key = chosenKey();
    job->options = currentOptions();
    job->fromFile = m_ui->RadioButton1->isChecked();
    qint64 size = 0;
    if (job->fromFile) {
        job->path = m_ui->FTE->text();
        size = job->path.isEmpty() ? 0 : QFileInfo(job->path).size();
    } else {
        // The toolkit reads an empty clipboard and one it cannot reach alike: both give no text.
        job->clipboard = QGuiApplication::clipboard()->text();
        size = job->clipboard.size();
    }
    if (size < kBackgroundSource) {
        job->run([this] { m_ui->PB->setMaximum(Extract::kPassCount); }, [this] { passDone(); });
        ending.dismiss();
        if (const std::exception_ptr failure = endRun())
            std::rethrow_exception(failure);
        return;
    }
    // Every word from the worker goes through the page's event queue, and none once the run is over.
    m_worker = std::make_unique<BackgroundJob>([job, this](const BackgroundJob::Control& control) {
        job->run([&] { control.post([this] { m_ui->PB->setMaximum(Extract::kPassCount); }); },
                 [&] { control.post([this] { passDone(); }); });
    });
    connect(m_worker.get(), &BackgroundJob::ended, this, guarded([this] {
                if (const std::exception_ptr failure = endRun())
                    std::rethrow_exception(failure);
            }));
    ending.dismiss();
}

std::exception_ptr LinkExtractorPage::endRun()
{
    const std::shared_ptr<Job> job = std::exchange(m_job, nullptr);
    if (!job)
        return {};
    // The passes have returned: a run aside ends when its worker has told so.
    const std::unique_ptr<BackgroundJob> worker = std::move(m_worker);
    m_ui->PB->setValue(m_ui->PB->maximum());
    m_ui->Extract->setEnabled(true);
    m_ui->ERes->setUpdatesEnabled(true);
    setResult(std::move(job->result));
    return job->failure;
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
