#pragma once

// What every benchmark program shares: generated link lines and a main that runs the benchmarks inside
// a headless application.
#include <QApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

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
