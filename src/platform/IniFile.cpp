#include "platform/IniFile.h"

#include "platform/AppError.h"
#include "platform/TextFile.h"

#include <QFile>
#include <SimpleIni.h>

#include <algorithm>
#include <string>

namespace {

std::string bytes(const QString& text)
{
    return text.toStdString();
}

QString text(const char* bytes)
{
    return bytes ? TextFile::decode(QByteArray(bytes)) : QString();
}

} // namespace

struct IniFile::Data
{
    CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(const QString& path)
    : m_path(path), m_data(std::make_unique<Data>())
{
    // Windows writes "key=value" without blanks around "=".
    m_data->ini.SetSpaces(false);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        m_data->ini.LoadData(data.constData(), static_cast<size_t>(data.size()));
    }
}

IniFile::~IniFile() = default;

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* value = m_data->ini.GetValue(bytes(section).c_str(), bytes(key).c_str(), nullptr);
    return value ? text(value) : defaultValue;
}

QStringList IniFile::keys(const QString& section) const
{
    CSimpleIniA::TNamesDepend names;
    m_data->ini.GetAllKeys(bytes(section).c_str(), names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto& entry : names)
        result.append(text(entry.pItem));
    return result;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    m_data->ini.SetValue(bytes(section).c_str(), bytes(key).c_str(), bytes(value).c_str());
    save();
}

void IniFile::save()
{
    std::string out;
    if (m_data->ini.Save(out, false) < 0)
        throw AppError::cannotWriteSettings(m_path);
    // The file is shared with Windows copies of the program: keep its CR LF line ends.
    QByteArray data;
    data.reserve(static_cast<qsizetype>(out.size() + out.size() / 16));
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r'))
            data.append('\r');
        data.append(out[i]);
    }
    try {
        TextFile::writeBytes(m_path, data);
    } catch (const AppError&) {
        throw AppError::cannotWriteSettings(m_path);
    }
}
