#pragma once

#include "store/PageContext.h"
#include "tools/LinkSync.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class SynchronizerPage;
}
class QListWidget;

// The link synchronizer page (sheet LSyncSht): compares this data folder with a second copy's and copies
// or merges the ticked categories' link files between them.
class SynchronizerPage final : public QWidget
{
    Q_OBJECT
public:
    // Without a library (the page alone) there is no data folder and nothing is synchronized.
    explicit SynchronizerPage(const PageContext& context, QWidget* parent = nullptr);
    explicit SynchronizerPage(QWidget* parent = nullptr) : SynchronizerPage(PageContext{}, parent) {}
    ~SynchronizerPage() override;

    // Handlers.
    void SSLClick();
    void btnCompareClick();
    void cmbSMChange();
    void btnSyncClick();
    // Tick all (Tag 1), none (Tag 0) or the inverse (Tag 2) of the list under the Sender.
    void Button4Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button12Click(QObject* Sender);

    // The two folders of the last "Compare"; "Synchronize" works from them, not from the partner box.
    QString PrimaryPath;
    QString SecondaryPath;

    // A "Synchronize" writes the files on a thread of its own while the windows paint; until it has ended
    // no window of the program takes input.
    bool isSynchronizing() const { return m_running; }

signals:
    // A "Synchronize" is over: its boxes were shown and the category list was read again.
    void synchronizeEnded();

private:
    struct RunOutcome
    {
        QString failure;
        QStringList skipped;
        QStringList notMerged;
    };

    void fillLists(const LinkSync::Comparison& comparison);
    // The steps of the ticked entries; nothing when there is no partner to synchronize with.
    std::optional<QList<LinkSync::Action>> plannedSteps() const;
    void synchronize();
    RunOutcome run(const QList<LinkSync::Action>& steps);
    int selectedCategory() const;
    void reloadCategories(int position);
    LinkSync::Mode mode() const;
    static void tick(QListWidget* list, int how);

    std::unique_ptr<Ui::SynchronizerPage> m_ui;
    PageContext m_context;
    // The values of the both-list's rows, as "Compare" took them.
    QList<LinkSync::BothRow> m_rows;
    // The picker gives the file last chosen in it even when cancelled.
    QString m_lastPicked;
    bool m_running = false;
};
