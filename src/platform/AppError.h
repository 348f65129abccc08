#pragma once

#include <QString>
#include <stdexcept>

// The error every command may raise; the guard around each handler shows its text in the error box.
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString& message);

    QString message() const { return m_message; }

    // File errors, worded as the user has always seen them.
    static AppError cannotOpen(const QString& path, const QString& reason);
    static AppError cannotCreate(const QString& path, const QString& reason);
    static AppError cannotWriteSettings(const QString& path);

    // The text of an errno value, for the reasons above.
    static QString systemText(int code);

private:
    QString m_message;
};
