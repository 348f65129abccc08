#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "tools/ServiceAccounts.h"

#include <QCoreApplication>
#include <QFileInfo>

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
        QVERIFY(!store.isStored(key));
        QCOMPARE(store.value(key), QString());
        store.store(key, QStringLiteral("R_secret"));
        QVERIFY(store.isStored(key));
        QCOMPARE(store.value(key), QStringLiteral("R_secret"));
        store.store(key, QString());
        QVERIFY(store.isStored(key));
        QCOMPARE(store.value(key), QString());

        const QFileInfo fallback(KeychainAccountStore::fallbackFile());
        if (fallback.exists()) {
            // Where no keychain runs, the values sit in a file that only the user may read.
            QCOMPARE(fallback.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
        store.remove(key);
        QVERIFY(!store.isStored(key));
        store.remove(key);
    }

    void overrideReplacesTheStandardStore()
    {
        MemoryAccountStore memory;
        memory.store(QStringLiteral("usCligs.apiKey"), QStringLiteral("c"));
        {
            AccountStore::Override use(memory);
            QCOMPARE(AccountStore::standard().value(QStringLiteral("usCligs.apiKey")), QStringLiteral("c"));
        }
        QVERIFY(&AccountStore::standard() != &memory);
    }
};

QTEST_GUILESS_MAIN(TestServiceAccounts)
#include "tst_ServiceAccounts.moc"
