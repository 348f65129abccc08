#pragma once

#include "tools/LinkSync.h"

#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class SynchronizerPage;
}
class QListWidget;

// What the synchronizer needs of its window: this side's data folder, and the category list read again
// after a run that may have added names to Category.dat.
class SynchronizerWindow
{
public:
    virtual ~SynchronizerWindow() = default;
    // This side's data folder with a trailing separator; empty when there is none.
    virtual QString dataFolder() const = 0;
    // The position of the selected entry of the category list, -1 when none is selected.
    virtual int selectedCategory() const = 0;
    // Reloads the category list from Category.dat, selects the entry at `position` (none past the end)
    // and shows its links. Throws AppError when Category.dat cannot be read.
    virtual void reloadCategories(int position) = 0;
};

// The link synchronizer page (sheet LSyncSht): compares this data folder with a second copy's and copies
// or merges the ticked categories' link files between them.
class SynchronizerPage final : public QWidget
{
    Q_OBJECT
public:
    // window may be null (the page alone): there is then no data folder and nothing is synchronized.
    explicit SynchronizerPage(SynchronizerWindow* window, QWidget* parent = nullptr);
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

    Ui::SynchronizerPage* ui() const { return m_ui.get(); }

private:
    void fillLists(const LinkSync::Comparison& comparison);
    void synchronize();
    LinkSync::Mode mode() const;
    static void tick(QListWidget* list, int how);

    std::unique_ptr<Ui::SynchronizerPage> m_ui;
    SynchronizerWindow* m_window = nullptr;
    // The values of the both-list's rows, as "Compare" took them.
    QList<LinkSync::BothRow> m_rows;
    // The picker gives the file last chosen in it even when cancelled.
    QString m_lastPicked;
};
