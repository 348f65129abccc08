#pragma once

#include <QString>
#include <QStringList>
#include <memory>


// A settings file with the semantics of a Windows profile file: sections, keys and string values,
// key order, comments and bytes of other sections kept as they stand. Every write reaches the file at
// once (atomically); a missing file reads as empty.
class IniFile final
{
public:
    explicit IniFile(const QString& path);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    QString path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    QStringList keys(const QString& section) const;

    // Throws AppError "Unable to write to <path>" when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    void save();

    QString m_path;
    struct Data;
    std::unique_ptr<Data> m_data;
};
