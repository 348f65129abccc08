/*
 * Checks UserRegistry's string values: a missing value reads as an empty string, a written one
 * reads back under its key and name, and a stored value of another type makes readString throw an
 * AppError naming the value.
 */
#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "platform/UserRegistry.h"

class TestUserRegistry : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReadsStrings()
    {
        TestFolder folder;
        // The read just below expects nothing stored yet, so this comes first.
        folder.forgetSupportChoice();
        QCOMPARE(UserRegistry::readString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28")),
                 QString());
        UserRegistry::writeString(QStringLiteral("Software\\Dorvex"), QStringLiteral("28"),
                                  QStringLiteral("/opt/q/quorrel"));
        // Both keys use the value name 28, and each reads back its own value.
        UserRegistry::writeString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28"),
                                  QStringLiteral("0"));
        QCOMPARE(UserRegistry::readString(QStringLiteral("Software\\Dorvex"), QStringLiteral("28")),
                 QStringLiteral("/opt/q/quorrel"));
        QCOMPARE(UserRegistry::readString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28")),
                 QStringLiteral("0"));
    }

    void valueThatIsNotAStringIsAnError()
    {
        TestFolder folder;
        folder.forgetSupportChoice();
        {
            // The block ends this QSettings object, so the list is written out before readString
            // looks for it under Software\Dorvex\Support.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Dorvex"));
            settings.setValue(QStringLiteral("Support/28"), QStringList{"a", "b"});
        }
        try {
            UserRegistry::readString(QStringLiteral("Software\\Dorvex\\Support"), QStringLiteral("28"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid data type for '28'"));
        }
    }
};

QTEST_GUILESS_MAIN(TestUserRegistry)
#include "tst_UserRegistry.moc"
