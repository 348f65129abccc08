#include "common/TestSupport.h"
#include "platform/PageControl.h"

#include <QApplication>

class TestPageControl : public QObject
{
    Q_OBJECT
private slots:
    void hiddenTabsAndTheShownPage()
    {
        PageControl pc;
        QWidget* a = new QWidget;
        QWidget* b = new QWidget;
        QWidget* c = new QWidget;
        pc.addPage(a, QStringLiteral("A"));
        pc.addPage(b, QStringLiteral("B"));
        pc.addPage(c, QStringLiteral("C"));
        pc.setActivePage(a);
        for (QWidget* p : pc.pages())
            pc.setTabVisible(p, false);
        QCOMPARE(pc.activePage(), nullptr); // hiding the shown page's tab leaves no page shown
        pc.setActivePage(b);                // a page with a hidden tab can still be shown
        QCOMPARE(pc.activePage(), b);
        QVERIFY(pc.visibleTabs().isEmpty());
        pc.setTabVisible(b, false);
        pc.setTabVisible(c, true); // no page shown: the first tab shown becomes the page
        pc.setTabVisible(a, true);
        QCOMPARE(pc.activePage(), c);
        QCOMPARE(pc.visibleTabs(), (QStringList{"A", "C"}));
    }
};

QTEST_MAIN(TestPageControl)
#include "tst_PageControl.moc"
