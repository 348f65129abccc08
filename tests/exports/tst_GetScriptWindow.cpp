/*
 * Tests the Get Script window, TfrmGS, which turns a category's link lines into BBCode or HTML
 * lines. The link can sit inside or outside the text, with numbers, a symbol or nothing in front.
 * Widgets are found by object name with child<>(). The tests set radio buttons, press btnGS and
 * read the result from the Scr editor through memoLines. opening() goes through btnGSClick and a
 * Modal::Hook that inspects the dialog while it is shown. The other tests build the window
 * directly, and one loads the HTML output in a WebView.
 */
#include "common/TestSupport.h"
#include "exports/CategoryExportActions.h"
#include "exports/Quorrex_GS.h"
#include "platform/MemoLines.h"
#include "platform/Modal.h"
#include "platform/TextFile.h"
#include "platform/WebView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The first URL holds an ampersand and the second name holds angle brackets. This shows which
// output format escapes them.
const QStringList kLinks{"One=http://one.example/?a=1&b=2", "<Two>=two.example"};

QRadioButton* radio(const QWidget& window, const char* name)
{
    // Looks the radio button up by its object name inside the window.
    return child<QRadioButton>(&window, QLatin1String(name));
}

QComboBox* symbols(const QWidget& window)
{
    return child<QComboBox>(&window, QStringLiteral("txtSym"));
}

QStringList script(const QWidget& window)
{
    // The generated lines as currently held in the Scr editor.
    return memoLines(child<QPlainTextEdit>(&window, QStringLiteral("Scr")));
}

} // namespace

class TestGetScriptWindow : public QObject
{
    Q_OBJECT

private slots:
    void opening()
    {
        // The hook runs while the dialog is shown and checks its starting state.
        Modal::Hook hook([](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Get Script"));
            // The defaults are BBCode, link inside, and numbered lines.
            for (const char* name : {"cBB", "fIn", "bnNum"})
                QVERIFY2(radio(dialog, name)->isChecked(), name);
            QCOMPARE(symbols(dialog)->currentText(), QStringLiteral("¥"));
            // The symbol list starts enabled even though numbering is chosen, whereas clicking
            // numbering later disables it.
            QVERIFY(symbols(dialog)->isEnabled());
            QCOMPARE(symbols(dialog)->count(), 25);
            // The caption holds "&&" so that a single ampersand is displayed instead of marking a
            // shortcut key.
            QCOMPARE(radio(dialog, "bnNot")->text(), QStringLiteral("Don't Use \"Bullet && Numbering\""));
            auto* grid = child<QTableView>(&dialog, QStringLiteral("lstGS"));
            // The link grid stays hidden but holds one row per link, with names in column 0.
            QVERIFY(!grid->isVisible());
            QCOMPARE(grid->model()->rowCount(), 2);
            QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("<Two>"));
            QVERIFY(script(dialog).isEmpty());
            QCOMPARE(child<QPushButton>(&dialog, QStringLiteral("btnGS"))->text(),
                     QStringLiteral("GET SCRIPT"));
        });
        CategoryExportActions::btnGSClick(kLinks, nullptr);
        // The hook ran once, so the dialog was shown exactly once.
        QCOMPARE(hook.count(), 1);
    }

    // clang-format off
    void numberingEnablesTheSymbol_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("symbol") << "bnSym" << true;
        QTest::newRow("number") << "bnNum" << false;
        QTest::newRow("none") << "bnNot" << false;
    }
    // clang-format on
    void numberingEnablesTheSymbol()
    {
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        TfrmGS window(kLinks);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus starts on btnGS so the test can see whether choosing a button moves it to the
        // symbol list.
        child<QPushButton>(&window, QStringLiteral("btnGS"))->setFocus();
        auto* clicked = child<QRadioButton>(&window, button);
        // On the round mark: a wide button takes clicks on its mark and caption only.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
        QVERIFY(clicked->isChecked());
        QCOMPARE(symbols(window)->isEnabled(), enabled);
        // Focus counts as on the list when it is on the combo box or on a widget inside it, such
        // as its line editor.
        QCOMPARE(symbols(window)->hasFocus() || symbols(window)->isAncestorOf(window.focusWidget()), enabled);
    }

    // clang-format off
    void generates_data()
    {
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("defaults") << QStringList{} << "" << QStringList{
            "1. [url=http://one.example/?a=1&b=2]One[/url]", "2. [url=two.example]<Two>[/url]"};
        QTest::newRow("HTML outside, typed symbol") << QStringList{"cHTML", "fOut", "bnSym"} << "-->"
            << QStringList{
                "--> One : <a href=\"http://one.example/?a=1&amp;b=2\">"
                "http://one.example/?a=1&amp;b=2</a><br>",
                R"(--> &lt;Two&gt; : <a href="two.example">two.example</a><br>)"};
        // Inside format puts the escaped name as link text with target _blank, and nothing
        // precedes it.
        QTest::newRow("HTML inside, nothing in front") << QStringList{"cHTML", "bnNot"} << "" << QStringList{
            R"(<a target="_blank" href="http://one.example/?a=1&amp;b=2">One</a><br>)",
            R"(<a target="_blank" href="two.example">&lt;Two&gt;</a><br>)"};
        // With no typed symbol, the list's current entry ¥ is used.
        QTest::newRow("symbol from the list") << QStringList{"fOut", "bnSym"} << "" << QStringList{
            QStringLiteral("¥ One : [url]http://one.example/?a=1&b=2[/url]"),
            QStringLiteral("¥ <Two> : [url]two.example[/url]")};
        // clang-format on
    }
    // clang-format on
    void generates()
    {
        QFETCH(QStringList, choices);
        QFETCH(QString, symbol);
        QFETCH(QStringList, lines);
        TfrmGS window(kLinks);
        for (const QString& name : choices)
            child<QRadioButton>(&window, name)->click();
        if (!symbol.isEmpty())
            symbols(window)->setEditText(symbol);
        auto* scr = child<QPlainTextEdit>(&window, QStringLiteral("Scr"));
        // The leftover text must be replaced by the generated lines, not kept or appended to.
        scr->setPlainText(QStringLiteral("left over"));
        child<QPushButton>(&window, QStringLiteral("btnGS"))->click();
        QCOMPARE(script(window), lines);
    }

    // Pasted into a page, the HTML script links only what a bookmark may open; an address that the
    // browser reads as a script stays text. A script that ran would set window.hit.
    void htmlScriptInABrowserLinksOnlyOpenableAddresses_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("inside") << "fIn";
        QTest::newRow("outside") << "fOut";
    }
    void htmlScriptInABrowserLinksOnlyOpenableAddresses()
    {
        QFETCH(QString, format);
        // The first two addresses are javascript with a tab inside the scheme and a control
        // character before it. Browsers skip these when reading a URL, so as links they would run
        // script.
        TfrmGS window({QStringLiteral("five=java\tscript:window.hit=5"),
                       QStringLiteral("thirteen=\x01javascript:window.hit=13"),
                       QStringLiteral("web=http://w.example/"), QStringLiteral("mail=mailto:a@w.example")});
        radio(window, "cHTML")->click();
        // Runs once with the link inside the text and once with it outside.
        radio(window, qPrintable(format))->click();
        child<QPushButton>(&window, QStringLiteral("btnGS"))->click();
        TestFolder folder;
        const QString file = folder.file(QStringLiteral("script.html"));
        TextFile::writeLines(file,
                             QStringList{QStringLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><body>")} +
                                 script(window));

        WebView web;
        web.resize(400, 300);
        web.show();
        web.navigate(QUrl::fromLocalFile(file).toString());
        QTRY_VERIFY_WITH_TIMEOUT(web.state() == WebView::State::Loaded, 60000);
        QVariant links;
        bool done = false;
        web.findChild<QWebEngineView*>()->page()->runJavaScript(
            QStringLiteral(
                "Array.from(document.links).map(function (a) { return a.protocol; })"
                ".concat([document.body.textContent.indexOf('thirteen') >= 0, typeof window.hit])"),
            [&](const QVariant& value) {
                links = value;
                done = true;
            });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        // Exactly two links are made, http and mailto. "thirteen" still appears as text, and
        // window.hit was never set.
        QCOMPARE(links.toList(), (QVariantList{QStringLiteral("http:"), QStringLiteral("mailto:"), true,
                                               QStringLiteral("undefined")}));
    }

    void emptyCategoryGivesAnEmptyScript()
    {
        // A window with no links produces no lines at all.
        TfrmGS window({});
        child<QPushButton>(&window, QStringLiteral("btnGS"))->click();
        QVERIFY(script(window).isEmpty());
    }

    // What the user edited is copied, non-breaking spaces as they are.
    void copiesTheScript()
    {
        // The name holds a no-break space between a and b.
        TfrmGS window({QStringLiteral("a\u00A0b=u")});
        child<QPushButton>(&window, QStringLiteral("btnGS"))->click();
        auto* scr = child<QPlainTextEdit>(&window, QStringLiteral("Scr"));
        // Text added after generation must be part of what is copied.
        scr->appendPlainText(QStringLiteral("typed"));
        // The clipboard is cleared first, so leftover content cannot match.
        QGuiApplication::clipboard()->clear();
        child<QPushButton>(&window, QStringLiteral("btnCS"))->click();
        // The clipboard must equal the editor's whole text, including the typed line.
        QCOMPARE(QGuiApplication::clipboard()->text(), memoText(scr));
        // The no-break space is still in the copied text rather than turned into a plain blank.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("1. [url=u]a\u00A0b[/url]")));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("typed")));
    }
};

QTEST_MAIN(TestGetScriptWindow)
#include "tst_GetScriptWindow.moc"
