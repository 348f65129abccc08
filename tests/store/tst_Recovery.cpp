#include "common/TestSupport.h"
#include "platform/AppError.h"
#include "store/TextEditor.h"
#include "store/TrashRecovery.h"

#include <QProcess>

#include <optional>

class TestRecovery : public QObject
{
    Q_OBJECT

    // Sets an environment variable for one scope; nullopt unsets it.
    class EnvVar
    {
    public:
        EnvVar(const char* name, std::optional<QByteArray> value) : m_name(name)
        {
            if (qEnvironmentVariableIsSet(name))
                m_old = qgetenv(name);
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
        ~EnvVar()
        {
            if (m_old)
                qputenv(m_name, *m_old);
            else
                qunsetenv(m_name);
        }

    private:
        const char* m_name;
        std::optional<QByteArray> m_old;
    };

private slots:
    void listsTrashCategoriesAndCreatesTheFolder()
    {
        TestFolder folder;
        const LinkStore store(folder.path());
        QVERIFY(TrashRecovery::trashCategories(store).isEmpty());
        QVERIFY(QFileInfo(folder.file(QStringLiteral("Trash"))).isDir());

        folder.write(QStringLiteral("Trash/news.dat"), "");
        folder.write(QStringLiteral("Trash/Daily.dat"), "");
        folder.write(QStringLiteral("Trash/.Hidden.dat"), "");
        folder.write(QStringLiteral("Trash/notes.txt"), "");
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Trash/Folder.dat"))));
        QCOMPARE(TrashRecovery::trashCategories(store), (QStringList{".Hidden", "Daily", "news"}));
    }

    // clang-format off
    void recoverLine_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("new file") << QStringList{} << "b=2" << QStringList{"b=2"};
        QTest::newRow("sorted place, case ignored")
            << QStringList{"a=1", "C=3"} << "b=2" << QStringList{"a=1", "b=2", "C=3"};
        QTest::newRow("unsorted file rewritten in order")
            << QStringList{"z=9", "a=1"} << "m=5" << QStringList{"a=1", "m=5", "z=9"};
        QTest::newRow("duplicate kept")
            << QStringList{"a=1", "b=2"} << "a=1" << QStringList{"a=1", "a=1", "b=2"};
    }
    // clang-format on
    void recoverLine()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, line);
        QFETCH(QStringList, written);
        TestFolder folder;
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        const QStringList returned =
            TrashRecovery::recoverLine(LinkStore(folder.path()), QStringLiteral("News"), line);
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), written);
        QCOMPARE(returned, written);
    }

    void recoverLineFindsTheFileWhateverItsCase()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        TrashRecovery::recoverLine(LinkStore(folder.path()), QStringLiteral("news"), QStringLiteral("b=2"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1", "b=2"}));
        QVERIFY(!folder.exists(QStringLiteral("Link/news.dat")));
    }

    // clang-format off
    void recoverCategory_data()
    {
        QTest::addColumn<QStringList>("existing"); // empty: no link file
        QTest::addColumn<QStringList>("trash");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("no link file")
            << QStringList{} << QStringList{"b=2", "a=1"} << QStringList{"a=1", "b=2"};
        QTest::newRow("merged with duplicates")
            << QStringList{"b=2", "D=4"} << QStringList{"a=1", "b=2", "c=3"}
            << QStringList{"a=1", "b=2", "b=2", "c=3", "D=4"};
        QTest::newRow("empty trash file") << QStringList{"a=1"} << QStringList{} << QStringList{"a=1"};
    }
    // clang-format on
    void recoverCategory()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, trash);
        QFETCH(QStringList, written);
        TestFolder folder;
        if (!existing.isEmpty())
            folder.writeLines(QStringLiteral("Link/News.dat"), existing);
        folder.writeLines(QStringLiteral("Trash/News.dat"), trash);
        TrashRecovery::recoverCategory(LinkStore(folder.path()), QStringLiteral("News"));
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), written);
        // The caller removes the trash once the link file is safe.
        QCOMPARE(folder.readLines(QStringLiteral("Trash/News.dat")), trash);
    }

    void recoverCategoryWithoutTrashFileWritesNothing()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=1"});
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("Trash"))));
        try {
            TrashRecovery::recoverCategory(LinkStore(folder.path()), QStringLiteral("News"));
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file")), qPrintable(e.message()));
        }
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")), (QStringList{"a=1"}));
    }

    void removeTrashFile()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Trash/News.dat"), {"a=1"});
        const LinkStore store(folder.path());
        TrashRecovery::removeTrashFile(store, QStringLiteral("news"));
        QVERIFY(!folder.exists(QStringLiteral("Trash/News.dat")));
        TrashRecovery::removeTrashFile(store, QStringLiteral("news")); // already gone: nothing to report
    }

    // clang-format off
    void editorCommand_data()
    {
        QTest::addColumn<QByteArray>("visual"); // "-": unset
        QTest::addColumn<QByteArray>("editor");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("options");
        // clang-format off
        QTest::newRow("VISUAL first") << QByteArray("gvim -f") << QByteArray("nano") << "gvim" << QStringList{"-f"};
        QTest::newRow("EDITOR next") << QByteArray("-") << QByteArray("nano") << "nano" << QStringList();
        QTest::newRow("empty VISUAL ignored") << QByteArray("  ") << QByteArray("nano") << "nano" << QStringList();
        QTest::newRow("quoted program") << QByteArray("\"/opt/my editor/ed\" -w") << QByteArray("-")
                                        << "/opt/my editor/ed" << QStringList{"-w"};
        QTest::newRow("desktop opener last") << QByteArray("-") << QByteArray("-") << "xdg-open" << QStringList();
        // clang-format on
    }
    // clang-format on
    void editorCommand()
    {
        QFETCH(QByteArray, visual);
        QFETCH(QByteArray, editor);
        QFETCH(QString, program);
        QFETCH(QStringList, options);
        const auto value = [](const QByteArray& v) {
            return v == "-" ? std::nullopt : std::optional<QByteArray>(v);
        };
        const EnvVar visualVar("VISUAL", value(visual));
        const EnvVar editorVar("EDITOR", value(editor));
        // A quote or a leading "+" in a category name must not make arguments of their own.
        const QString path = QStringLiteral("/data/Trash/My \"News\" +x.dat");
        const TextEditor::Command command = TextEditor::command(path);
        QCOMPARE(command.program, program);
        QCOMPARE(command.arguments, options + QStringList{path});
    }
};

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_Recovery.moc"
