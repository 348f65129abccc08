/*
 * Errors carry their message as a QString for the error box, and also hand a converted copy to
 * std::runtime_error, so what() gives the same text to code that catches std::exception.
 */
#include "platform/AppError.h"

#include <cstring>

AppError::AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

AppError AppError::cannotOpen(const QString& path, const QString& reason)
{
    return AppError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, reason));
}

AppError AppError::cannotCreate(const QString& path, const QString& reason)
{
    return AppError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason));
}

AppError AppError::cannotWriteSettings(const QString& path)
{
    return AppError(QStringLiteral("Unable to write to %1").arg(path));
}

// strerror's text is read in the local 8-bit encoding.
QString AppError::systemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}
