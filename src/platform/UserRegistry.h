#pragma once

#include <QString>

// String values under HKEY_CURRENT_USER. A key is written as on Windows, "Software\Maker\Sub"; here it
// maps onto the maker's native settings store (on Linux ~/.config/<Maker>.conf, group "Sub").
namespace UserRegistry {

// Creates the key when missing. Throws AppError "Error creating system registry entry" on failure.
void writeString(const QString& key, const QString& name, const QString& value);

// An absent key or value gives an empty text. A value that is not a string throws
// AppError "Invalid data type for '<name>'".
QString readString(const QString& key, const QString& name);

} // namespace UserRegistry
