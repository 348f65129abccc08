/*
 * Compares the library's data folder with a partner program's folder and lets the user synchronize
 * the ticked categories between them. "Compare" records both folder paths and fills three lists:
 * categories only in the primary folder, only in the secondary folder, and in both, with link
 * counts and byte sizes; the both-rows are also kept in m_rows. "Synchronize" builds a plan from
 * the ticked entries, the mode combo and the direction combo, runs it through LinkSyncRun under a
 * wait cursor, reports the outcome, reloads the category list and emits synchronizeEnded. Compare
 * must come first: while either path is empty, no plan is made.
 */
#include "tools/SynchronizerPage.h"

#include "platform/AppError.h"
#include "platform/ColumnWidths.h"
#include "platform/Dialogs.h"
#include "platform/Guarded.h"
#include "platform/ProcessPriority.h"
#include "platform/WhilePainting.h"
#include "platform/WidgetEvents.h"
#include "store/LinkLibrary.h"
#include "store/LinkStore.h"
#include "tools/LinkSyncRun.h"
#include "ui_SynchronizerPage.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QScopeGuard>

#include <cerrno>
#include <exception>

namespace {

// These values match the "Tag" property read by the tick buttons.
enum TickTag
{
    TickNone = 0,
    TickAll = 1,
    TickInvert = 2
};

// Any value other than 1 or 2 unticks, so a button without a Tag (toInt gives 0) clears the list.
// Only Checked inverts to Unchecked: a PartiallyChecked box with how 2 becomes Checked.
Qt::CheckState ticked(Qt::CheckState now, int how)
{
    if (how == TickAll)
        return Qt::Checked;
    if (how == TickInvert)
        return now == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return Qt::Unchecked;
}

QString bytesText(qint64 size)
{
    // The size is shown raw, without scaling: 1536 gives "1536 Bytes".
    return QString::number(size) + QStringLiteral(" Bytes");
}

// Returns the checked entries' texts in list order; an empty list gives an empty result.
QStringList tickedNames(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            names.append(list->item(i)->text());
    }
    return names;
}

} // namespace

SynchronizerPage::SynchronizerPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SynchronizerPage>()), m_context(context)
{
    m_ui->setupUi(this);
    // Only the titles are bold; what the boxes hold keeps the page's font.
    QFont bold = font();
    bold.setBold(true);
    QFont plain = font();
    plain.setBold(false);
    // Only direct children get the plain font, and Label19 is the one child kept bold.
    for (QGroupBox* box : {m_ui->GroupBox1, m_ui->GroupBox2, m_ui->GroupBox3}) {
        box->setFont(bold);
        for (QWidget* inside : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            inside->setFont(inside == m_ui->Label19 ? bold : plain);
    }
    // One width for each of the five columns that fillLists writes: name, two link counts and two
    // sizes.
    setColumnWidths(m_ui->lstBoth->horizontalHeader(), {170, 80, 80, 70, 70});
    // Each row is one text line tall plus 6 pixels.
    m_ui->lstBoth->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    WidgetEvents::installEscClear(m_ui->SWith);

    connect(m_ui->SSL, &QPushButton::clicked, this, guarded(this, &SynchronizerPage::SSLClick));
    connect(m_ui->btnCompare, &QPushButton::clicked, this, guarded(this, &SynchronizerPage::btnCompareClick));
    connect(m_ui->btnSync, &QPushButton::clicked, this, guarded(this, &SynchronizerPage::btnSyncClick));
    connect(m_ui->cmbSM, &QComboBox::currentIndexChanged, this,
            guarded(this, &SynchronizerPage::cmbSMChange));
    // One handler serves three buttons: the clicked button is passed as Sender so the handler can
    // read its Tag.
    const auto bind = [this](QPushButton* button, void (SynchronizerPage::*handler)(QObject*)) {
        connect(button, &QPushButton::clicked, this,
                guarded([this, button, handler] { (this->*handler)(button); }));
    };
    for (QPushButton* button : {m_ui->Button4, m_ui->Button5, m_ui->Button6})
        bind(button, &SynchronizerPage::Button4Click);
    for (QPushButton* button : {m_ui->Button9, m_ui->Button10, m_ui->Button11})
        bind(button, &SynchronizerPage::Button9Click);
    for (QPushButton* button : {m_ui->Button12, m_ui->Button13, m_ui->Button14})
        bind(button, &SynchronizerPage::Button12Click);
}

SynchronizerPage::~SynchronizerPage() = default;

void SynchronizerPage::SSLClick()
{
#ifdef Q_OS_WIN
    const QString filter = QStringLiteral("Application (*.exe)");
#else
    const QString filter = QStringLiteral("All files (*)");
#endif
    const QString picked = Dialogs::openFile(QStringLiteral("Browse"), filter);
    // A cancelled picker returns an empty name, and the box is then reset to the last file chosen;
    // before any pick, that clears it.
    if (!picked.isEmpty())
        m_lastPicked = picked;
    m_ui->SWith->setText(m_lastPicked);
}

void SynchronizerPage::btnCompareClick()
{
    const QString partner = m_ui->SWith->text();
    // With an empty partner box, the earlier lists and paths stay as they were.
    if (partner.isEmpty())
        return;
    // Without a library, PrimaryPath stays empty and plannedSteps refuses to plan.
    PrimaryPath = m_context.library ? m_context.library->store().dataPath() : QString();
    SecondaryPath = LinkSync::partnerFolder(partner);
    m_ui->lstPrim->clear();
    m_ui->lstSec->clear();
    m_ui->lstBoth->setRowCount(0);
    m_rows.clear();
    const LinkSync::Comparison comparison =
        LinkSync::compare(LinkStore(PrimaryPath), LinkStore(SecondaryPath));
    // The lists are filled before a reported failure is thrown, so whatever was compared stays
    // visible behind the error.
    fillLists(comparison);
    if (!comparison.failure.isEmpty())
        throw AppError(comparison.failure);
}

void SynchronizerPage::fillLists(const LinkSync::Comparison& comparison)
{
    // Painting is switched off while many items are added; the guard turns it back on even if
    // filling throws.
    setUpdatesEnabled(false);
    const auto showAgain = qScopeGuard([this] { setUpdatesEnabled(true); });
    const auto addNames = [](QListWidget* list, const QStringList& names) {
        for (const QString& name : names) {
            auto* entry = new QListWidgetItem(name, list);
            entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            entry->setCheckState(Qt::Unchecked);
        }
    };
    addNames(m_ui->lstPrim, comparison.onlyPrimary);
    addNames(m_ui->lstSec, comparison.onlySecondary);
    QTableWidget* both = m_ui->lstBoth;
    // Table row r corresponds to m_rows[r], which is how plannedSteps maps a ticked row back to
    // its values.
    m_rows = comparison.both;
    both->setRowCount(static_cast<int>(m_rows.size()));
    for (int r = 0; r < both->rowCount(); ++r) {
        const LinkSync::BothRow& row = m_rows.at(r);
        const QString texts[] = {row.name, QString::number(row.linksP), QString::number(row.linksS),
                                 bytesText(row.sizeP), bytesText(row.sizeS)};
        for (int column = 0; column < 5; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // Only the name column takes a tick box; the numeric columns are right-aligned.
            if (column == 0) {
                cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
                cell->setCheckState(Qt::Unchecked);
            } else {
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            both->setItem(r, column, cell);
        }
    }
}

void SynchronizerPage::tick(QListWidget* list, int how)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked(list->item(i)->checkState(), how));
}

void SynchronizerPage::Button4Click(QObject* Sender)
{
    tick(m_ui->lstPrim, Sender->property("Tag").toInt());
}

void SynchronizerPage::Button9Click(QObject* Sender)
{
    tick(m_ui->lstSec, Sender->property("Tag").toInt());
}

void SynchronizerPage::Button12Click(QObject* Sender)
{
    const int how = Sender->property("Tag").toInt();
    // The tick lives only in column 0 of each row.
    for (int r = 0; r < m_ui->lstBoth->rowCount(); ++r) {
        QTableWidgetItem* cell = m_ui->lstBoth->item(r, 0);
        cell->setCheckState(ticked(cell->checkState(), how));
    }
}

void SynchronizerPage::cmbSMChange()
{
    QComboBox* direction = m_ui->cmbFT;
    // Each of the first two modes fills the direction combo with its own wording; Mirror hides it.
    switch (mode()) {
    case LinkSync::Mode::ByLinks:
        direction->clear();
        direction->addItems({QStringLiteral("Much => Less"), QStringLiteral("Much <= Less")});
        direction->show();
        break;
    case LinkSync::Mode::BySize:
        direction->clear();
        direction->addItems({QStringLiteral("Large => Small"), QStringLiteral("Large <= Small")});
        direction->show();
        break;
    case LinkSync::Mode::Mirror:
        direction->hide();
        break;
    }
    // In Mirror mode the hidden combo keeps its old items, and index 0 makes plannedSteps choose
    // MuchToLess.
    direction->setCurrentIndex(0);
}

LinkSync::Mode SynchronizerPage::mode() const
{
    // The index is clamped to the range 0 to 2 before the cast, so an empty combo (-1) gives the
    // mode with value 0 and no index can go past the value 2.
    return static_cast<LinkSync::Mode>(std::clamp(m_ui->cmbSM->currentIndex(), 0, 2));
}

void SynchronizerPage::btnSyncClick()
{
    // A click while a run is still going returns at once, without emitting synchronizeEnded.
    if (m_running)
        return;
    // Its error box, if any, is over before the end is told.
    runGuarded([this] { synchronize(); });
    // This is emitted after runGuarded whether or not synchronize threw.
    emit synchronizeEnded();
}

void SynchronizerPage::synchronize()
{
    // The position is taken before the run, because the run may add category names.
    const int position = selectedCategory();
    const std::optional<QList<LinkSync::Action>> steps = plannedSteps();
    if (!steps) {
        // Even without a plan, the category list is read again.
        reloadCategories(position);
        return;
    }
    const RunOutcome outcome = run(*steps);
    // The completion and skipped/not-merged boxes are shown only after a run without failure.
    if (outcome.failure.isEmpty()) {
        Dialogs::information(QStringLiteral("Synchronization Process Completed !"));
        if (!outcome.skipped.isEmpty()) {
            Dialogs::error(QStringLiteral("These categories were not synchronized: their names hold "
                                          "characters that file names forbid.\n\n") +
                           outcome.skipped.join(QLatin1Char('\n')));
        }
        if (!outcome.notMerged.isEmpty()) {
            Dialogs::error(QStringLiteral("These categories were not mirrored: one side holds them in files "
                                          "whose names differ only in letter case, and one of those files "
                                          "was already merged with the other side's file.\n\n") +
                           outcome.notMerged.join(QLatin1Char('\n')));
        }
    }
    // The list is read again also after a failed run: names may have been added before the failure.
    try {
        // A reload error is passed on only after a successful run; otherwise the run's own failure
        // is the one reported below.
        reloadCategories(position);
    } catch (...) {
        if (outcome.failure.isEmpty())
            throw;
    }
    if (!outcome.failure.isEmpty())
        throw AppError(outcome.failure);
}

SynchronizerPage::RunOutcome SynchronizerPage::run(const QList<LinkSync::Action>& steps)
{
    // The flag and the wait cursor are reset by the guard on every way out, including a throw from
    // runAside.
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto over = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_running = false;
    });
    RunOutcome outcome;
    // The stores come from the paths of the last Compare, not from the partner box.
    const LinkStore primary(PrimaryPath);
    const LinkStore secondary(SecondaryPath);
    // The files are written aside while every window of the program paints and holds its input, as for
    // any other step that writes the data folder: no command can write the same files meanwhile.
    WhilePainting::runAside([&] {
        const ProcessPriority::BatchWork batch;
        // Errors are caught inside the aside work and become failure text. AppError keeps its
        // message; other exceptions' what() is decoded as local 8-bit.
        try {
            LinkSyncRun sync{primary, secondary};
            sync.performAll(steps);
            outcome.skipped = sync.skipped();
            outcome.notMerged = sync.notMerged();
        } catch (const AppError& error) {
            outcome.failure = error.message();
        } catch (const std::exception& error) {
            outcome.failure = QString::fromLocal8Bit(error.what());
        }
    });
    return outcome;
}

int SynchronizerPage::selectedCategory() const
{
    // -1 means there is no category to show again after the reload.
    if (!m_context.library || !m_context.host)
        return -1;
    const QString current = m_context.host->currentCategory();
    return current.isEmpty() ? -1 : m_context.library->indexOf(current);
}

void SynchronizerPage::reloadCategories(int position)
{
    LinkLibrary* library = m_context.library;
    // Without a library or a data folder, nothing is reloaded and no error is raised.
    if (!library || !library->hasDataFolder())
        return;
    const QString list = library->store().categoryListPath();
    // A missing list file raises a cannot-open error that carries ENOENT's system text.
    if (!QFileInfo::exists(list))
        throw AppError::cannotOpen(list, AppError::systemText(ENOENT));
    library->loadCategoryList();
    // The same position, which names another category when a name was added before it.
    if (MainWindowHost* host = m_context.host) {
        // If the position is -1 or past the reloaded count, the host shows its current category
        // again instead.
        if (position >= 0 && position < library->count())
            host->showCategory(library->at(position));
        else
            host->reshowCategory();
    }
}

std::optional<QList<LinkSync::Action>> SynchronizerPage::plannedSteps() const
{
    // The same folder under another spelling would copy files onto themselves.
    if (PrimaryPath.isEmpty() || SecondaryPath.isEmpty() || LinkSync::sameFolder(PrimaryPath, SecondaryPath))
        return std::nullopt;
    QList<LinkSync::BothRow> bothTicked;
    // The loop is bounded by both the table and m_rows, so rows added to the table after Compare
    // are never read past m_rows.
    for (int r = 0; r < m_ui->lstBoth->rowCount() && r < m_rows.size(); ++r) {
        if (m_ui->lstBoth->item(r, 0)->checkState() == Qt::Checked)
            bothTicked.append(m_rows.at(r));
    }
    const auto direction =
        m_ui->cmbFT->currentIndex() == 1 ? LinkSync::Direction::LessToMuch : LinkSync::Direction::MuchToLess;
    return LinkSync::plan(tickedNames(m_ui->lstPrim), tickedNames(m_ui->lstSec), bothTicked, mode(),
                          direction);
}
