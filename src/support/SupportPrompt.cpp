/*
 * Decides whether the support window opens at start, from the string value kept for program 28
 * under the user's registry key.
 */
#include "support/SupportPrompt.h"

#include "store/LinkStore.h"

namespace SupportPrompt {

QString valueName(int programNo)
{
    return QStringLiteral("%1").arg(programNo, 2, 10, QLatin1Char('0'));
}

bool showsAtStart(const QString& value)
{
    return value.isEmpty() || value == QLatin1String("1");
}

bool shouldShowSupportAtStart()
{
    return showsAtStart(ReadRegCU(registryKey(), valueName(28)));
}

} // namespace SupportPrompt
