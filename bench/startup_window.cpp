// Bench-only helper: starts as the program does, opens the main window on the data folder given as its
// argument, and exits once the window is exposed and has been painted. Timing this whole process from the
// outside is start-up as a user meets it (loading the libraries included).
// With `--open CATEGORY` it then opens that category for the first time in the process, waits for its
// lines to be in the grid and the grid to be painted, and prints "open_ms rss_before_kB rss_after_kB
// peak_kB gap_ms" before it exits; gap_ms is the longest time the window did not answer a 1 ms timer
// from the click to the painted grid.
// With `--search WORD` it instead shows the searcher page, types the word, clicks Search, waits until the
// search has ended and the grid has caught up, and prints "search_ms rows cpu_ms rss_added_kB text_bytes"
// (text_bytes: the found lines' own size).
// With `--export-html CATEGORY` it opens that category, and once the grid is painted clicks "Save as HTML"
// for the first time in the process; it prints "export_ms longest_gap_ms page_bytes", the gap being the
// longest time the window did not answer a 1 ms timer from the click until the window has painted again.
#include "app/Quorrex_main.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "store/PageContext.h"
#include "tools/LinkSearch.h"
#include "tools/LinkSearcherPage.h"
#include "tools/SearchResultModel.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Quits the application after the first paint of the watched window has been delivered.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the paint event is done, the frame is complete.
            QTimer::singleShot(0, qApp, m_then);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// CPU milliseconds used so far by every thread of this process.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The first search of the process, as a user runs it from the searcher page.
void searchOnce(TQrel& window, const QString& word)
{
    window.showPageGroup(PageGroup::Searcher);
    auto* page = window.findChild<LinkSearcherPage*>();
    if (!page || !page->isVisible()) {
        QCoreApplication::exit(4);
        return;
    }
    page->findChild<QLineEdit*>(QStringLiteral("LTS"))->setText(word);
    QCoreApplication::processEvents();
    QEventLoop loop;
    QObject::connect(page->search(), &LinkSearch::ended, &loop, &QEventLoop::quit);
    const long rss0 = statusKb("VmRSS");
    const double cpu0 = cpuMs();
    QElapsedTimer timer;
    timer.start();
    page->findChild<QPushButton*>(QStringLiteral("btnLS"))->click();
    loop.exec();
    // The rows the view was told of, laid out and painted.
    QCoreApplication::processEvents();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpu0;
    std::printf("%.3f %d %.3f %ld %lld\n", ms, page->results()->rowCount(), cpu, statusKb("VmRSS") - rss0,
                static_cast<long long>(page->results()->textBytes()));
    std::fflush(stdout);
    QCoreApplication::quit();
}

// The first "Save as HTML" of the process on a category already on screen, with the longest time the
// window did not answer a 1 ms timer.
void exportHtmlOnce(TQrel& window, const QString& category, const QString& dataFolder)
{
    if (!window.showCategory(category)) {
        QCoreApplication::exit(4);
        return;
    }
    // A big category's lines come from a worker; the user clicks once they are shown.
    LinkGridModel* links = window.library()->links();
    if (links->isLoading()) {
        QEventLoop shown;
        QObject::connect(links, &LinkGridModel::opened, &shown, &QEventLoop::quit);
        shown.exec();
    }
    window.repaint();
    QCoreApplication::processEvents();
    auto* button = window.findChild<QPushButton*>(QStringLiteral("btnHTML"));
    if (!button || !button->isEnabled()) {
        QCoreApplication::exit(5);
        return;
    }
    QTimer tick;
    tick.setInterval(1);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    tick.start();
    // As a click arrives: from the event loop.
    QTimer::singleShot(0, button, &QPushButton::click);
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        // Runs after the click has returned; the window then paints once more.
        window.repaint();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    longest = std::max(longest, sinceTick.nsecsElapsed());
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QFileInfo page(dataFolder + QLatin1Char('/') + category + QStringLiteral(".html"));
    std::printf("%.3f %.3f %lld\n", ms, static_cast<double>(longest) / 1e6,
                static_cast<long long>(page.exists() ? page.size() : -1));
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char* argv[])
{
    const bool open = argc == 4 && std::strcmp(argv[2], "--open") == 0;
    const bool search = argc == 4 && std::strcmp(argv[2], "--search") == 0;
    const bool exportHtml = argc == 4 && std::strcmp(argv[2], "--export-html") == 0;
    if (argc != 2 && !open && !search && !exportHtml) {
        std::fprintf(stderr, "usage: startup_window DATA_FOLDER [--open CATEGORY | --search WORD | "
                             "--export-html CATEGORY]\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setUpApplication(app);

    TQrel window(nullptr, QString::fromLocal8Bit(argv[1]));
    std::function<void()> then = &QCoreApplication::quit;
    if (exportHtml) {
        const QString category = QString::fromLocal8Bit(argv[3]);
        const QString folder = QString::fromLocal8Bit(argv[1]);
        then = [&window, category, folder] { exportHtmlOnce(window, category, folder); };
    } else if (search) {
        const QString word = QString::fromLocal8Bit(argv[3]);
        then = [&window, word] { searchOnce(window, word); };
    } else if (open) {
        const QString category = QString::fromLocal8Bit(argv[3]);
        then = [&window, category] {
            LinkGridModel* links = window.library()->links();
            const long before = statusKb("VmRSS");
            // The longest time between two answers to a 1 ms timer, the click itself included.
            QElapsedTimer sinceTick;
            qint64 longestNs = 0;
            const auto note = [&] {
                longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
                sinceTick.restart();
            };
            QTimer tick;
            tick.setInterval(1);
            QObject::connect(&tick, &QTimer::timeout, note);
            QEventLoop loop;
            bool opened = false;
            QObject::connect(links, &LinkGridModel::opened, &loop, [&] {
                opened = true;
                loop.quit();
            });
            QElapsedTimer timer;
            timer.start();
            sinceTick.start();
            tick.start();
            if (!window.showCategory(category)) {
                QCoreApplication::exit(4);
                return;
            }
            if (!opened)
                loop.exec();
            // The view is told of a big category's rows in steps.
            while (links->rowCount() < links->lineCount())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // Until the grid with the new rows has been painted.
            window.repaint();
            QCoreApplication::processEvents();
            note();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            std::printf("%.3f %ld %ld %ld %.3f\n", ms, before, statusKb("VmRSS"), statusKb("VmHWM"),
                        static_cast<double>(longestNs) / 1e6);
            std::fflush(stdout);
            QCoreApplication::quit();
        };
    }
    FirstPaint painted(then);
    window.installEventFilter(&painted);
    window.show();
    // Never hang a benchmark run: a window that never paints is a failure.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
