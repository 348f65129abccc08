#include "platform/SWSystem.h"

#include "platform/WhilePainting.h"

#include "platform/AppError.h"
#include "platform/SaveFile.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>

namespace {

[[noreturn]] void raiseSystemError(int code)
{
    throw AppError(QStringLiteral("System Error.  Code: %1.\n%2").arg(code).arg(AppError::systemText(code)));
}

// errno of the step that would make starting `program` fail, or 0.
int startProblem(const QString& program)
{
    QString path = program;
    if (!program.contains(QLatin1Char('/'))) {
        path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            return ENOENT;
    }
    const QFileInfo info(path);
    if (!info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return 0;
}

} // namespace

namespace SWSystem {

void RunProcess(const QString& programName, const QString& commandLine, bool wait)
{
    QStringList arguments = QProcess::splitCommand(commandLine);
    QString program = programName;
    if (program.isEmpty() && arguments.isEmpty())
        raiseSystemError(ENOENT);
    // The command line's first word is the program's own name even when the module is given apart.
    if (!arguments.isEmpty()) {
        const QString first = arguments.takeFirst();
        if (program.isEmpty())
            program = first;
    }
    RunProcess(program, arguments, wait);
}

void RunProcess(const QString& program, const QStringList& arguments, bool wait)
{
    if (program.isEmpty())
        raiseSystemError(ENOENT);
    if (const int problem = startProblem(program))
        raiseSystemError(problem);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!wait) {
        if (!process.startDetached())
            raiseSystemError(ENOEXEC);
        return;
    }
    process.start();
    WhilePainting::waitUntil(&process, &QProcess::stateChanged,
                             [&process] { return process.state() != QProcess::Starting; });
    if (process.state() != QProcess::Running && process.error() == QProcess::FailedToStart)
        raiseSystemError(ENOEXEC);
    // The windows keep painting, and clicks, keys and close requests wait until the program has ended, so
    // nothing can run twice or close under the command that waits.
    WhilePainting::waitUntil(&process, &QProcess::stateChanged,
                             [&process] { return process.state() == QProcess::NotRunning; });
}

QString GetTempDir()
{
    return TempFolder::path();
}

QString RemoveFileExt(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return fileName;
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return fileName;
    }
    return fileName.left(dot);
}

AppError CopyFailed(int code, const QString& target)
{
    // The code is the system's own reason (28 for a full disk), never a stand-in for a short copy.
    return AppError(QStringLiteral("Copy Failed (%1): %2").arg(code).arg(target));
}

void CopyFileOrRaise(const QString& source, const QString& target, bool overwrite)
{
    // Copied beside the target, then put in place: a failed copy never leaves half a file behind, and a
    // link under the target's name is replaced, not written through.
    if (const int code = SaveFile::copy(source, target, overwrite))
        throw CopyFailed(code, target);
}

} // namespace SWSystem

QString TrimBlanks(const QString& text)
{
    const auto blank = [](QChar c) { return c.unicode() <= 0x20; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}
