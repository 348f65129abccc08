#include "store/Settings.h"

#include "platform/IniFile.h"

#include <QStringList>

namespace Settings {

QString putIn(const QString& value, qsizetype j, QChar c)
{
    if (value.size() < j)
        return value + c;
    return value.left(j) + c + value.mid(j);
}

QString takeOut(const QString& value, qsizetype i)
{
    if (value.size() <= i)
        return value;
    return value.left(i) + value.mid(i + 1);
}

void profileInsert(IniFile& ini, qsizetype index)
{
    const QStringList keys = ini.keys(kProfile);
    for (const QString& key : keys)
        ini.writeString(kProfile, key, putIn(ini.readString(kProfile, key), index, QLatin1Char('0')));
}

void profileRemove(IniFile& ini, qsizetype index)
{
    const QStringList keys = ini.keys(kProfile);
    for (const QString& key : keys)
        ini.writeString(kProfile, key, takeOut(ini.readString(kProfile, key), index));
}

} // namespace Settings
