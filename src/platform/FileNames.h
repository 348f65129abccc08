#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Data folders copied from a system whose file names ignore letter case must keep working here:
// an existing entry is found whatever the case of its name.
namespace FileNames {

// The path of `name` inside `folder`: the existing entry whose name equals `name` without regard to
// case (an exact match wins), else folder + name. `folder` ends with a separator.
QString resolve(const QString& folder, const QString& name);

// Adds a trailing separator unless the text is empty or already ends with one.
QString withSeparator(const QString& folder);

// The names in the folder that hold `part`, in the order the system gives; a folder of many thousand
// entries is read in a few milliseconds, as only the names that match are made into texts.
QStringList namesContaining(const QString& folder, QByteArrayView part);

} // namespace FileNames
