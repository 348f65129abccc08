// Every window of the program shares one data folder, and one writer works on it at a time: while a step
// of one window writes it aside, the input of every window waits.
#include "app/Quorrex_main.h"
#include "common/PostedInput.h"
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/WhilePainting.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"
#include "tools/SynchronizerPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>

class TestOneWriter : public QObject
{
    Q_OBJECT
private slots:
    // A further main window adds a link to the category that the first window is mirroring with a partner:
    // the add waits for the run, then works on the merged file, and no link of either is lost.
    void anAddInAnotherWindowWaitsForTheSynchronizer()
    {
        TestFolder folder;
        folder.writeLines(QStringLiteral("Category.dat"), {"News"});
        folder.writeLines(QStringLiteral("Link/News.dat"), {"a=http://a/"});
        QTemporaryDir partner;
        const QString there = partner.path() + QLatin1Char('/');
        QDir().mkpath(there + QStringLiteral("Link"));
        TextFile::writeLines(there + QStringLiteral("Category.dat"), {QStringLiteral("News")});
        TextFile::writeLines(there + QStringLiteral("Link/News.dat"), {QStringLiteral("z=http://z/")});
        Dialogs::Responder responder;
        TQrel first(nullptr, folder.path());
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.IconDblClick();
        TQrel* further = first.findChild<TQrel*>();
        QVERIFY(further);
        QVERIFY(QTest::qWaitForWindowExposed(further));

        auto* sync = first.findChild<SynchronizerPage*>();
        sync->findChild<QLineEdit*>(QStringLiteral("SWith"))->setText(there);
        sync->findChild<QPushButton*>(QStringLiteral("btnCompare"))->click();
        sync->findChild<QComboBox*>(QStringLiteral("cmbSM"))->setCurrentIndex(2);
        sync->findChild<QTableWidget*>(QStringLiteral("lstBoth"))->item(0, 0)->setCheckState(Qt::Checked);

        LinkLibraryPage* page = further->library();
        auto* categories = page->findChild<QListView*>(QStringLiteral("lstCat"));
        auto* name = page->findChild<QLineEdit*>(QStringLiteral("txtName"));
        auto* link = page->findChild<QLineEdit*>(QStringLiteral("txtLink"));
        bool posted = false;
        const WhilePainting::Wait::Hook hook([&] {
            if (std::exchange(posted, true))
                return;
            PostedInput::click(categories->viewport(),
                               categories->visualRect(categories->model()->index(0, 0)).center());
            PostedInput::click(name);
            PostedInput::key(name, Qt::Key_A, Qt::ControlModifier);
            PostedInput::type(name, QStringLiteral("b"));
            PostedInput::click(link);
            PostedInput::key(link, Qt::Key_A, Qt::ControlModifier);
            PostedInput::type(link, QStringLiteral("http://b/"));
            PostedInput::click(page->findChild<QPushButton*>(QStringLiteral("btnAdd")));
        });
        sync->findChild<QPushButton*>(QStringLiteral("btnSync"))->click();
        QVERIFY(posted);
        // Nothing of the further window's input was handled while the run wrote the files.
        QCOMPARE(page->categoryIndex(), -1);
        QVERIFY(name->text().isEmpty());
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")),
                 (QStringList{"a=http://a/", "z=http://z/"}));
        PostedInput::deliver();
        QCOMPARE(folder.readLines(QStringLiteral("Link/News.dat")),
                 (QStringList{"a=http://a/", "b=http://b/", "z=http://z/"}));
        QCOMPARE(responder.errors(), QStringList());
    }
};

QTEST_MAIN(TestOneWriter)
#include "tst_OneWriter.moc"
