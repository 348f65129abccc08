/*
 * Builds the status bar's memory, power and uptime texts from plain numbers, the uptime being a
 * 32-bit millisecond count split into days, hours, minutes and seconds.
 */
#include "app/StatusText.h"

#include <algorithm>

namespace StatusText {

QString FormatUptime(quint32 milliseconds)
{
    // Each unit takes the whole part of what the larger units left: 90061000 ms gives 1 day, 1
    // hour, 1 minute and 1 second.
    quint32 rest = milliseconds;
    const quint32 days = rest / 86400000u;
    rest %= 86400000u;
    const quint32 hours = rest / 3600000u;
    rest %= 3600000u;
    const quint32 minutes = rest / 60000u;
    rest %= 60000u;
    const quint32 seconds = rest / 1000u;
    return QStringLiteral("%1 Day(s) %2 Hour(s) %3 Minute(s) %4 Second(s)")
        .arg(days)
        .arg(hours)
        .arg(minutes)
        .arg(seconds);
}

QString memory(int load)
{
    return QStringLiteral("Memory Usage : %1%").arg(load);
}

QString power(int charge)
{
    return QStringLiteral("Power : %1%").arg(std::min(charge, 100));
}

QString uptime(quint32 milliseconds)
{
    return QStringLiteral("System Uptime : ") + FormatUptime(milliseconds);
}

} // namespace StatusText
