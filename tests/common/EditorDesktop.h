#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The desktop a text editor is chosen from, for one test: $VISUAL and $EDITOR unset, desktop entries in
// a data folder of its own, and an xdg-mime first on PATH that names the default application for plain
// text (none until setDefault). Everything is put back when it goes.
class EditorDesktop
{
public:
    EditorDesktop()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("bin")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("share/applications")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("home")));
        set("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH"));
        set("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home"))));
        set("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("share"))));
        set("VISUAL", std::nullopt);
        set("EDITOR", std::nullopt);
        setDefault(QString());
    }
    ~EditorDesktop()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }
    EditorDesktop(const EditorDesktop&) = delete;
    EditorDesktop& operator=(const EditorDesktop&) = delete;

    // Sets (or with nullopt unsets) an environment variable until the fixture goes.
    void set(const char* name, const std::optional<QByteArray>& value)
    {
        m_saved.append({QByteArray(name), qEnvironmentVariableIsSet(name)
                                              ? std::optional<QByteArray>(qgetenv(name))
                                              : std::nullopt});
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    // xdg-mime answers this id for text/plain; nothing when empty.
    void setDefault(const QString& desktopId)
    {
        QByteArray body = "#!/bin/sh\n";
        if (!desktopId.isEmpty())
            body += "[ \"$1 $2 $3\" = 'query default text/plain' ] && echo '" + desktopId.toUtf8() + "'\n";
        body += "exit 0\n";
        script(QStringLiteral("xdg-mime"), body);
    }

    // A desktop entry under share/applications (relative may hold a sub-folder).
    void entry(const QString& relative, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("share/applications/") + relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // An executable script in the fixture's bin folder (first on PATH); its full path.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = m_dir.filePath(QStringLiteral("bin/") + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

private:
    QTemporaryDir m_dir;
    QList<QPair<QByteArray, std::optional<QByteArray>>> m_saved;
};
