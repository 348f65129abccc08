#pragma once

#include "platform/SortedStringList.h"
#include "store/LinkStore.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <future>

class CategoryListModel;

// One window's link library: its data folder, the category list in list order and the Profile flags of
// Quorrex.ini kept aligned with it. Every file step of the library's commands is here, so the pages only
// read their controls, call one of these and show the outcome. File errors are thrown as AppError; a step
// that moves links between files writes the receiving file first.
class LinkLibrary final : public QObject
{
    Q_OBJECT
public:
    explicit LinkLibrary(QObject* parent = nullptr);
    ~LinkLibrary() override;

    // The data folder (with a trailing separator); empty until creation has set it.
    void setDataFolder(const QString& dataPath);
    const LinkStore& store() const { return m_store; }
    bool hasDataFolder() const { return m_store.hasDataFolder(); }

    // The category list, as a model for the views and as names.
    CategoryListModel* model() const { return m_model; }
    const QStringList& categories() const;
    int count() const;
    QString at(int index) const;
    // Index of the first entry that is the same name without regard to case, or -1.
    int indexOf(const QString& name) const;

    // Start-up: Category.dat into the list. A missing file leaves the list empty; a read error is thrown.
    void loadCategoryList();
    // Reads and sorts the data folder's Category.dat on another thread while the window is being built;
    // the next loadCategoryList of that folder takes the result, unless the file has changed since (it is
    // then read again, as it is when the early read failed).
    void prefetchCategoryList(const QString& dataPath);

    enum class NameProblem
    {
        None,
        Forbidden,
        Taken
    };
    // Whether a name can be a new name for the entry at `self` (-1 for a new category).
    NameProblem checkName(const QString& name, int self) const;

    // A new category from the category box: put in its sorted place, Category.dat written, a Profile flag
    // "0" put in at its index. Returns its index.
    int addCategory(const QString& name);
    // A new category made by a tool (the extractor's result, a synchronized partner category): its name is
    // appended to Category.dat as the file stands, its links written, then it is listed as addCategory
    // does. Returns its index.
    int appendCategory(const QString& name, const QStringList& lines);
    // Its links go to the trash first, then its link file, Profile flag and entry go.
    void removeCategory(int index);
    // The link file takes the new name (refused when another file has it), then the entry, Category.dat and
    // the Profile flags follow. Returns the new index.
    int renameCategory(int index, const QString& name);
    // The list rebuilt from the link files (RefreshCat then shows the first one and saves the list).
    void relist();
    // Category.dat rewritten from the list.
    void saveCategoryList() const;

    // Links of one category.
    QStringList readLinks(const QString& category) const;
    void writeLinks(const QString& category, const QStringList& lines) const;
    // The lines sorted in list order and saved; returns them.
    QStringList sortAndSave(const QString& category, const QStringList& lines) const;
    // Merges lines into the category's trash file; returns the lines the trash file now holds.
    QStringList trashLinks(const QString& category, const QStringList& lines) const;
    // Copy To: the line appended to the target's link file.
    void appendLink(const QString& category, const QString& line) const;
    // Move To's second step: the first equal line leaves the source's file; false when there was none.
    bool removeLink(const QString& category, const QString& line) const;
    // The remembered targets of Copy To and Move To.
    void writeTargets(const QString& copyTo, const QString& moveTo) const;

signals:
    // The list of categories changed (added, removed, renamed, rebuilt or loaded).
    void categoriesChanged();

private:
    int listNew(const QString& name, bool writeList);

    // What identifies one state of a file without reading it.
    struct FileStamp
    {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);
    struct Prefetched
    {
        QString path;
        FileStamp stamp;
        SortedStringList names;
    };

    std::future<Prefetched> m_prefetch;

    LinkStore m_store;
    CategoryListModel* m_model = nullptr;
};
