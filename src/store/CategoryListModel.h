#pragma once

#include "platform/SortedStringList.h"

#include <QAbstractListModel>

// The category names in list order, as a model: a library of many thousand categories costs no
// item object per name.
class CategoryListModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit CategoryListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setNames(QStringList names);
    // Names already in list order.
    void setNames(SortedStringList names);
    // Puts a name in its sorted place; returns its row.
    qsizetype add(const QString& name);
    void removeAt(qsizetype row);

    const QStringList& items() const { return m_names.items(); }
    const QString& at(qsizetype row) const { return m_names.at(row); }
    qsizetype size() const { return m_names.size(); }
    bool isEmpty() const { return m_names.isEmpty(); }
    qsizetype indexOf(const QString& name) const { return m_names.indexOf(name); }

private:
    SortedStringList m_names;
};
