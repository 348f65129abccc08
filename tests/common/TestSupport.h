#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

// A data folder and a registry of its own for one test; nothing touches the user's files.
class TestFolder
{
public:
    TestFolder()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_registry.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_registry.path());
        // The user has switched the support window at start off, so a window under test opens alone;
        // tests of that window set the value themselves.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
            .setValue(QStringLiteral("Support/28"), QStringLiteral("0"));
    }

    // As on a first start: no choice about the support window stored yet.
    void forgetSupportChoice() const
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"))
            .remove(QStringLiteral("Support/28"));
    }

    // The data folder with a trailing separator.
    QString path() const { return m_data.path() + QLatin1Char('/'); }
    QString file(const QString& relative) const { return path() + relative; }
    QString registryPath() const { return m_registry.path(); }

    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString full = file(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Lines joined with CR LF after each, as the program writes them.
    void writeLines(const QString& relative, const QStringList& lines) const
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toUtf8() + "\r\n";
        write(relative, bytes);
    }

    QByteArray read(const QString& relative) const
    {
        QFile f(file(relative));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    QStringList readLines(const QString& relative) const
    {
        const QByteArray bytes = read(relative);
        QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    bool exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }

private:
    QTemporaryDir m_data;
    QTemporaryDir m_registry;
};

// Shell lines for a program a test starts and waits for: the program goes on once the file `go` exists
// (after ten seconds at most). The test makes that file from its own event loop, so the program acts only
// while the call that started it waits for it, however fast or slow the machine is.
inline QByteArray shellWaitForFile(const QString& go)
{
    return "i=0\nwhile [ ! -e '" + QFile::encodeName(go) +
           "' ] && [ $i -lt 1000 ]; do\n  sleep 0.01; i=$((i + 1))\ndone\n";
}

// A child control by its object name; fails the test when missing.
template <typename T> T* child(const QObject* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qWarning("no control named %s", qPrintable(name));
    return found;
}

// While it lives, no file of this process may grow past `bytes`, whoever runs the test (root too): a full
// disk in small. A write past it fails with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_previousHandler)(int) = nullptr;
};
