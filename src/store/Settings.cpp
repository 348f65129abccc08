/*
 * Edits the Profile section by index, so that each key's flag characters move with the category
 * list; every value is read, changed and written back at once.
 */
#include "store/Settings.h"

#include "platform/IniFile.h"

#include <QStringList>

namespace Settings {

// putIn("ab", 5, '1') gives "ab1": an index past the end appends instead.
QString putIn(const QString& value, qsizetype j, QChar c)
{
    if (value.size() < j)
        return value + c;
    return value.left(j) + c + value.mid(j);
}

// When i is at or past the end, the value is returned unchanged.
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
    profileTakeOut(ini, index);
}

ProfileFlags profileTakeOut(IniFile& ini, qsizetype index)
{
    ProfileFlags flags;
    const QStringList keys = ini.keys(kProfile);
    for (const QString& key : keys) {
        const QString value = ini.readString(kProfile, key);
        // Only keys whose value reaches index get a flag, so profilePutBack restores just those
        // keys.
        if (index < value.size())
            flags.append({key, value.at(index)});
        ini.writeString(kProfile, key, takeOut(value, index));
    }
    return flags;
}

void profilePutBack(IniFile& ini, qsizetype index, const ProfileFlags& flags)
{
    for (const auto& [key, flag] : flags)
        ini.writeString(kProfile, key, putIn(ini.readString(kProfile, key), index, flag));
}

} // namespace Settings
