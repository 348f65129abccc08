#pragma once

#include <QString>

// The pieces of the update check that need no window: version order, the update file and the places
// it is kept.
namespace UpdateCheck {

// True when latest is a newer version than current: the first three dot-separated numbers compared in
// order, the first difference deciding; a part that is not a number counts as 0, further parts are
// ignored, and an empty text is never newer nor older.
bool IsNewerVersion(const QString& current, const QString& latest);

// A version label without the blanks and control characters around it.
QString trimmedVersion(const QString& label);

// What the update file says about one program: Version ("-" when missing) and DLink (empty when
// missing, or when it is not a web address: the server's text never reaches the shell otherwise).
struct UpdateInfo
{
    QString version = QStringLiteral("-");
    QString link;
};

// Reads the section named after the program number of the update file; a missing file reads as empty.
UpdateInfo readUpdateFile(const QString& path, int programNo);

// True for an "http" or "https" address with a host.
bool isWebAddress(const QString& text);

// The program's own temporary folder (TempFolder) with a trailing separator; empty when there is none.
QString GetTempFolder();

// The working copy of the update file in that folder.
inline QString updateFileName()
{
    return QStringLiteral("update.ini");
}

} // namespace UpdateCheck
