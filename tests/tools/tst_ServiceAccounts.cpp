#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/ServiceAccounts.h"
#include "tools/StandInKeychain.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <functional>
#include <memory>

class TestServiceAccounts : public QObject
{
    Q_OBJECT

private slots:
    void keychainKeepsValuesOutOfReadableFiles()
    {
        TestFolder folder;
        // Test mode keeps the file under ~/.qttest, which earlier runs share.
        QFile::remove(KeychainAccountStore::fallbackFile());
        // A service name of this run only, so a desktop keychain keeps nothing of the test.
        KeychainAccountStore store(QStringLiteral("QuorrelTest-%1").arg(QCoreApplication::applicationPid()));
        const QString key = QStringLiteral("usBitly.apiKey");
        // A key never stored is reported as not stored and reads as an empty string.
        QVERIFY(!store.isStored(key));
        QCOMPARE(store.value(key), QString());
        store.store(key, QStringLiteral("R_secret"));
        QVERIFY(store.isStored(key));
        QCOMPARE(store.value(key), QStringLiteral("R_secret"));
        // Storing an empty value still counts as stored, so isStored tells an empty value apart
        // from a missing one.
        store.store(key, QString());
        QVERIFY(store.isStored(key));
        QCOMPARE(store.value(key), QString());

        const QFileInfo fallback(KeychainAccountStore::fallbackFile());
        // The permission check runs only where the fallback file was actually written.
        if (fallback.exists()) {
            // Where no keychain runs, the values sit in a file that only the user may read.
            QCOMPARE(fallback.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
        store.remove(key);
        QVERIFY(!store.isStored(key));
        // The second removal of a key that is already gone must not throw, or the test fails on
        // the uncaught exception.
        store.remove(key);
    }

    // Only a machine without any keychain service gets the fallback file; a keychain that is there and
    // fails reports the key and leaves every value where it was.
    void keychainAnswers_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("toFallback");
        using Outcome = KeychainBackend::Outcome;
        // Only NoKeychain sends values to the fallback file; every Failed outcome must raise an
        // error, whatever its reason.
        QTest::newRow("no keychain service")
            << int(Outcome::NoKeychain) << "No keychain service available" << true;
        QTest::newRow("wallet open timed out")
            << int(Outcome::Failed) << "Could not open wallet: NoReply; timed out" << false;
        QTest::newRow("prompt cancelled") << int(Outcome::Failed) << "Cancelled" << false;
        QTest::newRow("access denied") << int(Outcome::Failed) << "Access to keychain denied" << false;
    }
    void keychainAnswers()
    {
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        QFETCH(bool, toFallback);
        TestFolder folder;
        // The file is removed first so the existence checks below reflect this run only.
        QFile::remove(KeychainAccountStore::fallbackFile());
        auto backend = std::make_unique<StandInKeychain>();
        StandInKeychain& keychain = *backend;
        KeychainAccountStore store(QStringLiteral("QuorrelTest"), std::move(backend));
        const QString key = QStringLiteral("usBitly.apiKey");
        keychain.outcome = KeychainBackend::Outcome(outcome);
        keychain.reason = reason;

        if (toFallback) {
            store.store(key, QStringLiteral("R_secret"));
            QVERIFY(QFileInfo::exists(KeychainAccountStore::fallbackFile()));
            QCOMPARE(store.value(key), QStringLiteral("R_secret"));
            store.remove(key);
            QVERIFY(!store.isStored(key));
            return;
        }
        // Each of the four operations is tried on its own and must throw.
        const std::function<void()> steps[] = {
            [&] { store.store(key, QStringLiteral("R_secret")); },
            [&] { store.value(key); },
            [&] { store.isStored(key); },
            [&] { store.remove(key); },
        };
        for (const auto& step : steps) {
            try {
                step();
                QFAIL("a failing keychain must raise an error");
            } catch (const AppError& e) {
                // Every message must name the key and the backend's reason, and must not contain
                // the stored value.
                QVERIFY2(e.message().contains(key) && e.message().contains(reason), qPrintable(e.message()));
                QVERIFY(!e.message().contains(QLatin1String("R_secret")));
            }
        }
        // After the failures, nothing has been written to the fallback file or to the keychain.
        QVERIFY(!QFileInfo::exists(KeychainAccountStore::fallbackFile()));
        QVERIFY(keychain.entries.isEmpty());

        // Once the keychain answers again, the value goes there and nowhere else.
        keychain.outcome = KeychainBackend::Outcome::Done;
        store.store(key, QStringLiteral("R_secret"));
        QCOMPARE(store.value(key), QStringLiteral("R_secret"));
        QVERIFY(!QFileInfo::exists(KeychainAccountStore::fallbackFile()));
    }

    void overrideReplacesTheStandardStore()
    {
        MemoryAccountStore memory;
        memory.store(QStringLiteral("usCligs.apiKey"), QStringLiteral("c"));
        {
            // The override holds only inside this block; once it ends, standard() no longer
            // returns the memory store.
            AccountStore::Override use(memory);
            QCOMPARE(AccountStore::standard().value(QStringLiteral("usCligs.apiKey")), QStringLiteral("c"));
        }
        QVERIFY(&AccountStore::standard() != &memory);
    }
};

// No widgets are used, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestServiceAccounts)
#include "tst_ServiceAccounts.moc"
