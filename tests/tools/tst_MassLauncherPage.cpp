/*
 * Tests the mass launcher page: its link list memo, the paste, open-all and clear buttons,
 * dropping text files onto the list, and, in the main window, the two memos that each take file
 * drops. Each test builds a Page, which registers the LinkList memo with the handler returned by
 * dropMLL(). The test then fills the memo, clicks a button by object name, and checks either the
 * memo text or the addresses a Shell::Recorder collected. File drops go through dropOn, which
 * sends a drag-enter event and then a drop event to the memo's viewport. A Dialogs::Responder
 * collects the dialogs and errors the page raises so the tests can read them back.
 */
#include "app/Quorrex_main.h"
#include "common/PageDriver.h"
#include "platform/Dialogs.h"
#include "platform/FileDrop.h"
#include "platform/Shell.h"
#include "store/LinkLibraryPage.h"
#include "tools/EncoderPage.h"
#include "tools/MassLauncherPage.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>

namespace {

// Drags the files (and a plain text, when given) onto the memo and drops them, as the desktop would.
// Returns whether the drop was taken with the copy effect.
bool dropOn(QPlainTextEdit* memo, const QStringList& files, const QString& text = {})
{
    // The mime data lives on the stack, which is enough because sendEvent delivers both events
    // synchronously before this function returns.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    // URLs are set only when files are given, and text only when it is non-empty, so a text-only
    // drag carries no URL list and a file-only drag carries no text.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    // The events go to the viewport because a QPlainTextEdit, as a scroll area, receives drag and
    // drop on its viewport and not on itself.
    QWidget* viewport = memo->viewport();
    const QPoint pos = viewport->rect().center();
    // The enter event comes first, as in a real drag, so the drop arrives at a widget that has
    // already seen the drag begin.
    QDragEnterEvent enter(pos, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(pos), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    // A drop counts as taken only if it was accepted and its action is copy; a drop performed as a
    // move makes this return false.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

} // namespace

class TestMassLauncherPage : public QObject
{
    Q_OBJECT

    struct Page : Controls
    {
        // The drop tests depend on this registration: it makes a dropped file's contents replace
        // the list, while plain text still takes the memo's own path.
        Page() : Controls(&page) { page.dropMLL()->registerControl(LinkList()); }
        // Looks the memo up by the object name "LinkList" through Controls.
        QPlainTextEdit* LinkList() { return control<QPlainTextEdit>(QStringLiteral("LinkList")); }
        MassLauncherPage page;
    };

private slots:
    // clang-format off
    void openAllLinks_data()
    {
        // Each row pairs the memo text with the addresses expected to open, in order.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("three lines in order")
            << "example.org/a b\nhttps://b.example\nftp.c.example"
            << QStringList{"http://example.org/a%20b", "https://b.example", "ftp://ftp.c.example"};
        QTest::newRow("empty middle line opens nothing")
            << "a.example\n\nb.example" << QStringList{"http://a.example", "http://b.example"};
        // Leading blanks are not trimmed: each of the two blanks is encoded to %20 after the added
        // scheme.
        QTest::newRow("leading blanks are kept") << "  a.example" << QStringList{"http://%20%20a.example"};
        QTest::newRow("duplicates open again") << "a\na" << QStringList{"http://a", "http://a"};
        QTest::newRow("CR LF line breaks") << "a\r\nb\r\n" << QStringList{"http://a", "http://b"};
        QTest::newRow("no lines") << "" << QStringList{};
        QTest::newRow("only empty lines") << "\n\n" << QStringList{};
        QTest::newRow("other schemes get http")
            << "mailto:x@y\nnews:z" << QStringList{"mailto:x@y", "http://news:z"};
        // U+00A0 is neither encoded nor treated as a blank; it passes through unchanged.
        QTest::newRow("non-breaking space is not a blank")
            << QStringLiteral("a\u00A0b") << QStringList{QStringLiteral("http://a\u00A0b")};
    }
    // clang-format on
    void openAllLinks()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, opened);
        // The recorder is created before the click so that it catches every address the page
        // opens.
        Shell::Recorder recorder;
        Page p;
        p.LinkList()->setPlainText(list);
        // Button35 opens every line of the list.
        p.click(QStringLiteral("Button35"));
        QCOMPARE(recorder.addresses(), opened);
        // Every address is opened with show mode 1.
        for (const Shell::Opened& o : recorder.opened())
            QCOMPARE(o.showMode, 1);
    }

    // A line wider than the memo wraps onto several visual lines but is still one text block, so
    // it must open as one address.
    void aWrappedLineOpensAsOneAddress()
    {
        Shell::Recorder recorder;
        Page p;
        const QString longLine = QStringLiteral("example.org/") + QString(300, QLatin1Char('x'));
        p.LinkList()->setPlainText(longLine + QStringLiteral("\nb"));
        // The page has to be shown at a small size and exposed before the layout wraps; otherwise
        // the line count checked below is not reliable.
        p.page.resize(200, 200);
        p.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.page));
        // Confirms the first block really wraps, so the test cannot pass on an unwrapped line.
        QVERIFY(p.LinkList()->document()->firstBlock().layout()->lineCount() > 1);
        p.click(QStringLiteral("Button35"));
        QCOMPARE(recorder.addresses(), (QStringList{"http://" + longLine, "http://b"}));
    }

    // clang-format off
    void pasteReplacesTheList_data()
    {
        // hasText chooses between putting the expected text on the clipboard and clearing the
        // clipboard.
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text on the clipboard") << true << "http://x\nhttp://y";
        // With no text on the clipboard, paste still replaces the list, leaving it empty rather
        // than keeping "old line".
        QTest::newRow("no text on the clipboard") << false << "";
    }
    // clang-format on
    void pasteReplacesTheList()
    {
        QFETCH(bool, hasText);
        QFETCH(QString, expected);
        if (hasText)
            QApplication::clipboard()->setText(expected);
        else
            QApplication::clipboard()->clear();
        Page p;
        p.LinkList()->setPlainText(QStringLiteral("old line"));
        p.click(QStringLiteral("Button34"));
        QCOMPARE(p.LinkList()->toPlainText(), expected);
    }

    void clearEmptiesTheList()
    {
        Page p;
        p.LinkList()->setPlainText(QStringLiteral("a\nb"));
        // Button36 clears the list.
        p.click(QStringLiteral("Button36"));
        QCOMPARE(p.LinkList()->toPlainText(), QString());
    }

    // clang-format off
    void dropOnTheList_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expected");
        // kept is the memo text before the drop; loaded is what a loaded file must produce.
        const QString kept = QStringLiteral("kept\n");
        const QString loaded = QStringLiteral("http://one\n\nthree\n");
        // The case of the extension does not matter. Only a name that ends in .txt is loaded, and
        // only the first dropped file decides and is read.
        QTest::newRow("lower-case .txt") << QStringList{"links.txt"} << loaded;
        QTest::newRow("upper-case .TXT") << QStringList{"links.TXT"} << loaded;
        QTest::newRow("mixed case .tXt") << QStringList{"links.tXt"} << loaded;
        QTest::newRow("another extension") << QStringList{"links.csv"} << kept;
        QTest::newRow("txt in the middle of the name") << QStringList{"links.txt.bak"} << kept;
        QTest::newRow("no extension") << QStringList{"txt"} << kept;
        QTest::newRow("first file not .txt") << QStringList{"links.csv", "links.txt"} << kept;
        QTest::newRow("only the first file") << QStringList{"links.txt", "second.txt"} << loaded;
    }
    // clang-format on
    void dropOnTheList()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expected);
        TestFolder folder;
        QStringList paths;
        for (const QString& name : files) {
            const QByteArray bytes = name == QLatin1String("second.txt")
                                         ? QByteArray("second\r\n")
                                         : QByteArray("http://one\r\n\rthree\n");
            folder.write(name, bytes);
            paths.append(folder.file(name));
        }
        Dialogs::Responder responder;
        Page p;
        p.LinkList()->setPlainText(QStringLiteral("kept\n"));
        // The drop must be accepted with copy even when the extension is refused, because the rows
        // expecting "kept" also pass this check.
        QVERIFY(dropOn(p.LinkList(), paths));
        QCOMPARE(p.LinkList()->toPlainText(), expected);
        // No dialog is shown, whether the file is loaded or refused.
        QVERIFY(responder.shown().isEmpty());
    }

    void unreadableDropReportsAndKeepsTheList()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        Page p;
        p.LinkList()->setPlainText(QStringLiteral("kept"));
        // The path comes from a name that is never written, so the file does not exist when it is
        // dropped.
        const QString gone = folder.file(QStringLiteral("gone.txt"));
        // The drop is still accepted; the failure appears only as one error that names the path,
        // and the list stays as it was.
        QVERIFY(dropOn(p.LinkList(), {gone}));
        QCOMPARE(p.LinkList()->toPlainText(), QStringLiteral("kept"));
        QCOMPARE(responder.errors().size(), 1);
        QVERIFY(responder.errors().first().startsWith(QStringLiteral("Cannot open file")));
        QVERIFY(responder.errors().first().contains(gone));
    }

    void draggedTextStillReachesTheMemo()
    {
        Page p;
        p.LinkList()->setPlainText(QStringLiteral("kept"));
        // A drop with text and no files falls through to the memo's ordinary text insertion, which
        // here lands after the existing line.
        dropOn(p.LinkList(), {}, QStringLiteral("dragged"));
        QCOMPARE(p.LinkList()->toPlainText(), QStringLiteral("keptdragged"));
    }

    void mainWindowRegistersBothMemos()
    {
        TestFolder folder;
        // The file sits in a subfolder, has the mixed-case extension .Txt and uses CR LF line
        // breaks, which the load turns into plain newlines.
        folder.write(QStringLiteral("drop/links.Txt"), "a.example\r\nb.example\r\n");
        const QString file = folder.file(QStringLiteral("drop/links.Txt"));
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        auto* txtED = child<QPlainTextEdit>(&w, QStringLiteral("txtED"));
        auto* LinkList = child<QPlainTextEdit>(&w, QStringLiteral("LinkList"));
        // The two memos sit on different sheets: txtED on T3Sht and LinkList on T2Sht.
        QVERIFY(w.sheet(QStringLiteral("T3Sht"))->isAncestorOf(txtED));
        QVERIFY(w.sheet(QStringLiteral("T2Sht"))->isAncestorOf(LinkList));
        LinkList->setPlainText(QStringLiteral("launcher list"));

        // A drop on either memo loads the file into that memo only and leaves the other memo's
        // text untouched.
        QVERIFY(dropOn(txtED, {file}));
        QCOMPARE(txtED->toPlainText(), QStringLiteral("a.example\nb.example\n"));
        QCOMPARE(LinkList->toPlainText(), QStringLiteral("launcher list"));

        txtED->setPlainText(QStringLiteral("encoder input"));
        QVERIFY(dropOn(LinkList, {file}));
        QCOMPARE(LinkList->toPlainText(), QStringLiteral("a.example\nb.example\n"));
        QCOMPARE(txtED->toPlainText(), QStringLiteral("encoder input"));
    }

    // Every icon button shows a picture, and the narrow ones their caption as a hint instead of a stub.
    void mainWindowButtonsShowPictures()
    {
        TestFolder folder;
        Dialogs::Responder responder;
        TQrel w(nullptr, folder.path());
        // Each named button must have an icon; the name is given as the failure message.
        for (const char* name : {"BitBtn6", "button18", "Button34", "Button35", "btnHome", "btnAbout"})
            QVERIFY2(!child<QAbstractButton>(&w, QLatin1String(name))->icon().isNull(), name);
        // At least 18 tool buttons exist in the library page, and each shows only its icon, with
        // its caption moved into the tooltip.
        const QList<QToolButton*> tools = w.library()->findChildren<QToolButton*>();
        QVERIFY(tools.size() >= 18);
        for (const QToolButton* button : tools) {
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestMassLauncherPage)
#include "tst_MassLauncherPage.moc"
