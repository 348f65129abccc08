/*
 * Does the parts of the update check that need no window: ordering dotted versions, trimming a
 * version label, reading one program's section of the update file and vetting a download link.
 * readUpdateFile runs DLink through isWebAddress, so only an http or https address with a host
 * reaches UpdateInfo.
 */
#include "support/UpdateCheck.h"

#include "platform/IniFile.h"
#include "platform/TempFolder.h"

#include <QStringList>
#include <QUrl>

#include <array>

namespace UpdateCheck {

namespace {

std::array<int, 3> firstThreeNumbers(const QString& version)
{
    const QStringList parts = QString(version + QStringLiteral(".0.0")).split(QLatin1Char('.'));
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int n = parts.at(i).toInt(&ok);
        // A part that fails to parse, such as "3b" or the empty part in "1..3", counts as 0.
        numbers[i] = ok ? n : 0;
    }
    return numbers;
}

} // namespace

bool IsNewerVersion(const QString& current, const QString& latest)
{
    if (current.isEmpty() || latest.isEmpty())
        return false;
    // Weights 8, 4, 2: a difference in an earlier part outweighs all later ones together.
    const auto a = firstThreeNumbers(current);
    const auto b = firstThreeNumbers(latest);
    int scoreCurrent = 0;
    int scoreLatest = 0;
    const int weights[3] = {8, 4, 2};
    for (int i = 0; i < 3; ++i) {
        if (a[i] > b[i])
            scoreCurrent += weights[i];
        else if (b[i] > a[i])
            scoreLatest += weights[i];
    }
    // Example: current 1.9.9 against latest 2.0.0 scores 4+2=6 for current and 8 for latest, so
    // latest is newer.
    return scoreCurrent < scoreLatest;
}

QString trimmedVersion(const QString& label)
{
    qsizetype begin = 0;
    qsizetype end = label.size();
    // Only code points up to 0x20 are cut (spaces, tabs, line breaks, control characters); a
    // non-breaking space or other wider blank stays.
    while (begin < end && label.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && label.at(end - 1).unicode() <= 0x20)
        --end;
    return label.mid(begin, end - begin);
}

UpdateInfo readUpdateFile(const QString& path, int programNo)
{
    const IniFile file(path);
    const QString section = QString::number(programNo);
    UpdateInfo info;
    info.version = file.readString(section, QStringLiteral("Version"), QStringLiteral("-"));
    const QString link = file.readString(section, QStringLiteral("DLink"));
    if (isWebAddress(link))
        info.link = link;
    return info;
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // StrictMode rejects malformed text, and a relative or file address has no host, so both fail
    // here.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString GetTempFolder()
{
    return TempFolder::path();
}

} // namespace UpdateCheck
