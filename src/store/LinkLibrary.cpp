#include "store/LinkLibrary.h"

#include "platform/AppError.h"
#include "platform/IniFile.h"
#include "platform/LinkOrder.h"
#include "store/CategoryListModel.h"
#include "store/LinkEdits.h"
#include "store/Settings.h"

#include <QFileInfo>

#include <optional>

LinkLibrary::LinkLibrary(QObject* parent) : QObject(parent), m_model(new CategoryListModel(this)) {}

LinkLibrary::~LinkLibrary() = default;

void LinkLibrary::setDataFolder(const QString& dataPath)
{
    m_store = LinkStore(dataPath);
}

const QStringList& LinkLibrary::categories() const
{
    return m_model->items();
}

int LinkLibrary::count() const
{
    return static_cast<int>(m_model->size());
}

QString LinkLibrary::at(int index) const
{
    return index >= 0 && index < m_model->size() ? m_model->at(index) : QString();
}

int LinkLibrary::indexOf(const QString& name) const
{
    return static_cast<int>(LinkOrder::indexOfSame(m_model->items(), name));
}

LinkLibrary::FileStamp LinkLibrary::stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.fileTime(QFileDevice::FileModificationTime)};
}

void LinkLibrary::prefetchCategoryList(const QString& dataPath)
{
    const LinkStore store(dataPath);
    if (!store.hasDataFolder())
        return;
    m_prefetch = std::async(std::launch::async, [store] {
        // Stamped before the read: a change during the read then shows as a changed stamp.
        Prefetched result{store.categoryListPath(), stampOf(store.categoryListPath()), {}};
        if (result.stamp.size >= 0) {
            const SortedStringList sorted(store.readCategoryList());
            // Copied afresh in list order: the names of a file out of order would otherwise lie scattered
            // in memory in list order, and every later pass over the list (the views, My Links) would
            // jump about in it.
            QStringList compact;
            compact.reserve(sorted.size());
            for (const QString& name : sorted.items())
                compact.append(QString(name.constData(), name.size()));
            result.names = SortedStringList(std::move(compact));
        }
        return result;
    });
}

void LinkLibrary::loadCategoryList()
{
    std::optional<Prefetched> prefetched;
    if (m_prefetch.valid()) {
        try {
            prefetched = m_prefetch.get();
        } catch (...) {
            // Read again below, where a failure is reported as any read failure is.
        }
    }
    if (!m_store.hasDataFolder() || !QFileInfo::exists(m_store.categoryListPath()))
        return;
    const QString path = m_store.categoryListPath();
    if (prefetched && prefetched->path == path && prefetched->stamp.size >= 0 &&
        prefetched->stamp == stampOf(path))
        m_model->setNames(std::move(prefetched->names));
    else
        m_model->setNames(m_store.readCategoryList());
    emit categoriesChanged();
}

LinkLibrary::NameProblem LinkLibrary::checkName(const QString& name, int self) const
{
    if (HasForbiddenChar(name) || !LinkStore::isUsableName(name))
        return NameProblem::Forbidden;
    const QStringList& names = m_model->items();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i != self && LinkOrder::sameText(names.at(i), name))
            return NameProblem::Taken;
    }
    return NameProblem::None;
}

int LinkLibrary::listNew(const QString& name, bool writeList)
{
    const int index = static_cast<int>(m_model->add(name));
    if (writeList)
        m_store.writeCategoryList(m_model->items());
    if (m_store.hasDataFolder()) {
        IniFile settings(m_store.settingsPath());
        Settings::profileInsert(settings, index);
    }
    emit categoriesChanged();
    return index;
}

int LinkLibrary::addCategory(const QString& name)
{
    return listNew(name, true);
}

int LinkLibrary::appendCategory(const QString& name, const QStringList& lines)
{
    QStringList names = m_store.readCategoryList();
    names.append(name);
    m_store.writeCategoryList(names);
    m_store.writeLinks(name, lines);
    return listNew(name, false);
}

void LinkLibrary::removeCategory(int index)
{
    const QString category = at(index);
    LinkEdits::trashCategory(m_store, category);
    if (m_store.hasDataFolder()) {
        IniFile settings(m_store.settingsPath());
        Settings::profileRemove(settings, index);
    }
    m_model->removeAt(index);
    m_store.writeCategoryList(m_model->items());
    emit categoriesChanged();
}

int LinkLibrary::renameCategory(int index, const QString& name)
{
    const QString oldName = at(index);
    LinkEdits::renameLinkFile(m_store, oldName, name);
    // The list and Category.dat follow the file at once, so that a settings file that cannot be written
    // leaves the links listed under the name they are stored under.
    m_model->removeAt(index);
    m_model->add(name);
    int newIndex = indexOf(name);
    try {
        m_store.writeCategoryList(m_model->items());
    } catch (const AppError&) {
        // Category.dat still names the old name: the file goes back to it, so that no link file is left
        // that Category.dat does not list. Should that fail too, the list keeps the name the file has.
        try {
            LinkEdits::renameLinkFile(m_store, name, oldName);
            m_model->removeAt(newIndex);
            m_model->add(oldName);
        } catch (const AppError&) {
        }
        emit categoriesChanged();
        throw;
    }
    if (m_store.hasDataFolder()) {
        IniFile settings(m_store.settingsPath());
        Settings::profilePutBack(settings, newIndex, Settings::profileTakeOut(settings, index));
    }
    emit categoriesChanged();
    return newIndex;
}

void LinkLibrary::relist()
{
    if (!m_store.hasDataFolder())
        return;
    m_model->setNames(m_store.linkFileNames());
    emit categoriesChanged();
}

void LinkLibrary::saveCategoryList() const
{
    m_store.writeCategoryList(m_model->items());
}

QStringList LinkLibrary::readLinks(const QString& category) const
{
    return m_store.readLinks(category);
}

void LinkLibrary::writeLinks(const QString& category, const QStringList& lines) const
{
    m_store.writeLinks(category, lines);
}

QStringList LinkLibrary::sortAndSave(const QString& category, const QStringList& lines) const
{
    QStringList sorted = lines;
    LinkOrder::sort(sorted);
    m_store.writeLinks(category, sorted);
    return sorted;
}

QStringList LinkLibrary::trashLinks(const QString& category, const QStringList& lines) const
{
    return LinkEdits::addToTrash(m_store, category, lines);
}

void LinkLibrary::appendLink(const QString& category, const QString& line) const
{
    LinkEdits::appendLink(m_store, category, line);
}

bool LinkLibrary::removeLink(const QString& category, const QString& line) const
{
    return LinkEdits::removeLink(m_store, category, line);
}

void LinkLibrary::writeTargets(const QString& copyTo, const QString& moveTo) const
{
    if (!m_store.hasDataFolder())
        return;
    IniFile settings(m_store.settingsPath());
    settings.writeString(Settings::kCM2, Settings::kCopy, copyTo);
    settings.writeString(Settings::kCM2, Settings::kMove, moveTo);
}
