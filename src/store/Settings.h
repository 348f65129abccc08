#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <utility>

class IniFile;

// Section names of Quorrex.ini and the edits that keep the Profile flags aligned with the category
// list: character i of every Profile value belongs to the category at index i.
namespace Settings {

inline const QString kCM2 = QStringLiteral("CM2");
inline const QString kCopy = QStringLiteral("Copy");
inline const QString kMove = QStringLiteral("Move");
inline const QString kProfile = QStringLiteral("Profile");

// The value with c put in at index j; a value shorter than j gets c appended.
QString putIn(const QString& value, qsizetype j, QChar c);
// The value without its character at index i; a value of i characters or fewer stays unchanged.
QString takeOut(const QString& value, qsizetype i);

// Applied to every key of Profile, each written back at once.
void profileInsert(IniFile& ini, qsizetype index);
void profileRemove(IniFile& ini, qsizetype index);

// A category that changes its place in the list takes its flags along: profileTakeOut removes the flag at
// the old index from every value and returns each key's flag (keys whose value was too short have none);
// profilePutBack puts them in at the new index.
using ProfileFlags = QList<std::pair<QString, QChar>>;
ProfileFlags profileTakeOut(IniFile& ini, qsizetype index);
void profilePutBack(IniFile& ini, qsizetype index, const ProfileFlags& flags);

} // namespace Settings
