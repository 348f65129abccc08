#pragma once

// What every benchmark program shares: generated link lines and a main that runs the benchmarks inside
// a headless application.
#include "platform/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BenchIterations.h"
#include "ToolRun.h"

// The median of some measurements (0 for none).
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The longest time the user-interface thread did not answer a 1 ms timer while it runs: start() before
// the work, stop() after it; longestMs() keeps the worst gap over every run since construction.
class UiGapProbe final
{
public:
    UiGapProbe()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { note(); });
    }
    void start()
    {
        m_sinceTick.start();
        m_tick.start();
    }
    void stop()
    {
        note();
        m_tick.stop();
    }
    double longestMs() const { return static_cast<double>(m_longestNs) / 1e6; }

private:
    void note()
    {
        m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
    }
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};

// Runs the bench helper `startup_window` (beside the benchmark programs) in a fresh process with
// `arguments`, its settings in `configFolder`, offscreen unless told otherwise. Its standard output split
// at blanks, empty when it failed; `ms` gets the whole process's time. `environment` adds or replaces
// NAME=value entries.
inline QList<QByteArray> runStartupWindow(const QStringList& arguments, const QString& configFolder,
                                          double* ms = nullptr, const QStringList& environment = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/startup_window"), arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    if (ms)
        *ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = child.readAllStandardOutput().trimmed();
    return out.isEmpty() ? QList<QByteArray>{QByteArray()} : out.split(' ');
}

// `count` link lines of a realistic shape, the same for the same seed.
inline QStringList makeLinks(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    static const char* const words[] = {"news", "Daily", "video", "Music", "shop", "Forum", "blog", "docs",
                                        "Maps", "mail",  "Cloud", "photo", "wiki", "Games", "code", "sport"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString a = QLatin1String(words[random.bounded(16)]);
        const QString b = QLatin1String(words[random.bounded(16)]);
        lines.append(QStringLiteral("%1 %2 %3=https://www.%4-%5.example.com/page/%3?id=%6")
                         .arg(a, b)
                         .arg(random.bounded(100000))
                         .arg(b.toLower(), a.toLower())
                         .arg(random.generate()));
    }
    return lines;
}

// Writes `categories` link files of `links` lines each ("Category 0000", ...) under path + "Link/";
// appends the names to `names` and their bytes on disk to `bytes`. Category.dat is the caller's.
inline void writeLinkFiles(const QString& path, int categories, int links, QStringList& names, qint64& bytes)
{
    QDir().mkpath(path + QStringLiteral("Link"));
    for (int i = 0; i < categories; ++i) {
        const QString name = QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
        names.append(name);
        const QStringList lines = makeLinks(links, static_cast<quint32>(i + 1));
        for (const QString& line : lines)
            bytes += line.toUtf8().size() + 2;
        TextFile::writeLines(path + QStringLiteral("Link/") + name + QStringLiteral(".dat"), lines);
    }
}

// Runs the registered benchmarks in an offscreen application; `prepare` builds shared data first.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorrel"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
