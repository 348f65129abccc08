#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A settings file with the semantics of a Windows profile file: sections, keys and string values,
// names compared without regard to case. A write changes only the line of the key written (or adds
// it); every other byte stays as it stands, and the new text is written in the file's own encoding
// (Windows-1252 for a file an 8-bit program wrote). A write never changes how another line reads, and
// the value reads back as written: where an 8-bit file cannot keep that (a character it has no byte
// for, or a file that would read as UTF-8 afterwards), the whole file is written in UTF-8, every line
// reading as it did before. Every write reaches the file at once (atomically); a missing file reads as
// empty.
class IniFile final
{
public:
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    QStringList keys(const QString& section) const;

    // Throws AppError "Unable to write to <path>" when the file cannot be written, and for a section,
    // key or value holding a line break (it would add lines of its own to the file).
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString m_path;
    QByteArray m_bytes;
};
