#include "common/PostedInput.h"
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/BackgroundJob.h"
#include "platform/WhilePainting.h"

#include <QPushButton>
#include <QSemaphore>
#include <QShortcut>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

class TestWhilePainting : public QObject
{
    Q_OBJECT
private slots:
    // A big step runs on another thread while this one answers its timers; a small one runs in place.
    // clang-format off
    void runsBesideTheEventLoop_data()
    {
        QTest::addColumn<qsizetype>("lines");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("big list") << WhilePainting::kFromLines << true;
        QTest::newRow("small list") << WhilePainting::kFromLines - 1 << false;
    }
    // clang-format on
    void runsBesideTheEventLoop()
    {
        QFETCH(qsizetype, lines);
        QFETCH(bool, elsewhere);
        QSemaphore ticked;
        int ticks = 0;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, this, [&] {
            ++ticks;
            ticked.release();
        });
        tick.start();
        QThread* ranOn = nullptr;
        WhilePainting::run(lines, [&] {
            ranOn = QThread::currentThread();
            // Aside, the step lasts until this thread has answered its timer a few times.
            if (ranOn != QCoreApplication::instance()->thread())
                QVERIFY(ticked.tryAcquire(5, 10000));
        });
        QCOMPARE(ranOn != QThread::currentThread(), elsewhere);
        QCOMPARE(ticks >= 5, elsewhere);
    }

    // The command's error reaches its handler as if the step had run in place.
    void errorsReachTheCaller()
    {
        try {
            WhilePainting::run(WhilePainting::kFromLines,
                               [] { throw AppError(QStringLiteral("Cannot create file \"x\".")); });
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file \"x\"."));
        }
    }

    // While a step runs aside, the user's clicks, shortcuts and close requests (of any window) wait: none is
    // handled before the step has ended, and each is handled, in order, after it.
    void inputWaitsForTheStepToEnd()
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Add"), &window);
        button->setGeometry(10, 10, 80, 30);
        QWidget other;
        other.resize(100, 100);
        QStringList handled;
        connect(button, &QPushButton::clicked, this, [&] { handled << QStringLiteral("click"); });
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), &window);
        connect(shortcut, &QShortcut::activated, this, [&] { handled << QStringLiteral("shortcut"); });
        window.resize(200, 100);
        window.show();
        other.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        bool posted = false;
        const WhilePainting::Wait::Hook hook([&] {
            if (posted)
                return;
            posted = true;
            PostedInput::click(button);
            PostedInput::key(&window, Qt::Key_D, Qt::ControlModifier);
            PostedInput::close(&other);
        });
        WhilePainting::runAside([] {});
        QVERIFY(posted);
        QVERIFY(handled.isEmpty());
        QVERIFY(other.isVisible());
        PostedInput::deliver();
        QCOMPARE(handled, (QStringList{QStringLiteral("click"), QStringLiteral("shortcut")}));
        QVERIFY(!other.isVisible());
    }

    // A wait ends when told, also when told before it starts, or at its limit.
    void waitsEndAsTold()
    {
        WhilePainting::Wait early;
        early.end();
        QVERIFY(early.exec(0));
        WhilePainting::Wait told;
        QTimer::singleShot(0, told.context(), [&told] { told.end(); });
        QVERIFY(told.exec(10000));
        WhilePainting::Wait limited;
        QVERIFY(!limited.exec(1));
    }

    // A job's steps run on this thread in the order given, before its end; a job dropped before its steps
    // arrive never runs them, and its end is told to nobody.
    void aJobsStepsComeInOrderAndNeverAfterItIsDropped()
    {
        QStringList steps;
        QSemaphore go;
        BackgroundJob job([&](const BackgroundJob::Control& control) {
            control.post([&] { steps << QStringLiteral("one"); });
            control.post([&] { steps << QStringLiteral("two"); });
        });
        QSignalSpy ended(&job, &BackgroundJob::ended);
        job.wait();
        QVERIFY(job.isDone());
        QCOMPARE(steps, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(ended.size(), 1);

        std::atomic<bool> sawStop{false};
        auto dropped = std::make_unique<BackgroundJob>([&](const BackgroundJob::Control& control) {
            go.acquire();
            control.post([&] { steps << QStringLiteral("late"); });
            sawStop = control.stopped();
        });
        QSignalSpy droppedEnded(dropped.get(), &BackgroundJob::ended);
        dropped.reset();
        go.release();
        BackgroundJob::waitForAll();
        QCoreApplication::processEvents();
        QCOMPARE(steps.size(), 2);
        QVERIFY(sawStop);
    }

    void aJobsFailureIsKept()
    {
        BackgroundJob job([](const BackgroundJob::Control&) { throw AppError(QStringLiteral("broken")); });
        job.wait();
        QVERIFY(job.failure());
        try {
            std::rethrow_exception(job.failure());
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("broken"));
        }
    }
};

QTEST_MAIN(TestWhilePainting)
#include "tst_WhilePainting.moc"
