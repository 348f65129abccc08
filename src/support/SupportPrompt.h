#pragma once

#include <QString>

// The start-up choice of the support window, kept as a string value under the user's registry key.
namespace SupportPrompt {

inline QString registryKey()
{
    return QStringLiteral("Software\\Dorvex\\Support");
}

// The value name: the program number in two or more decimal digits ("28"; 7 gives "07").
QString valueName(int programNo);

// "1" or empty: the window opens at start; any other value: it does not.
bool showsAtStart(const QString& value);

// Reads the value of program 28. A value that is not a string throws AppError.
bool shouldShowSupportAtStart();

} // namespace SupportPrompt
