/*
 * Reads machine figures from Linux's /proc and /sys files and the boot-time clock; each function
 * stands alone, shares no state, and returns a fixed fallback (0 or 255) when its source cannot be
 * read.
 */
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <ctime>

namespace SystemInfo {

int memoryLoad()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 total = 0;
    qint64 available = -1;
    // Files under /proc report no size, so read to the end rather than asking atEnd().
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const auto value = [&line] {
            // The first word after the colon, a count of kB: "MemTotal:  16000000 kB" gives
            // 16000000.
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toLongLong();
        };
        if (line.startsWith("MemTotal:"))
            total = value();
        else if (line.startsWith("MemAvailable:"))
            available = value();
    }
    if (total <= 0 || available < 0)
        return 0;
    // Both values are in kB, so the units cancel: total 16000000 and available 4000000 give
    // 12000000 * 100 / 16000000 = 75.
    return static_cast<int>(((total - available) * 100) / total);
}

int batteryCharge()
{
    const QDir supplies(QStringLiteral("/sys/class/power_supply"));
    const QStringList names = supplies.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile type(supplies.filePath(name + QStringLiteral("/type")));
        if (!type.open(QIODevice::ReadOnly) || type.readAll().trimmed() != "Battery")
            continue;
        QFile capacity(supplies.filePath(name + QStringLiteral("/capacity")));
        if (capacity.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const int value = capacity.readAll().trimmed().toInt(&ok);
            if (ok)
                return value;
        }
    }
    // Reached when no supply of type Battery yields a readable number.
    return 255;
}

quint32 tickCount()
{
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
        return 0;
    const quint64 ms = static_cast<quint64>(ts.tv_sec) * 1000u + static_cast<quint64>(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so the count wraps to 0.
    return static_cast<quint32>(ms);
}

} // namespace SystemInfo
