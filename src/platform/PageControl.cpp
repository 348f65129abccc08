/*
 * Keeps pages in a stacked widget under a tab bar that lists only the pages whose tab is visible,
 * so the page shown may have no tab. When no page is shown, a blank widget fills the stack. Three
 * parallel lists (pages, captions, visibility) share one index, and each tab stores that index as
 * its data. Every change of the shown page or of a tab's visibility rebuilds the whole tab bar.
 */
#include "platform/PageControl.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

PageControl::PageControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("PageTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->hide();
    m_stack = new QStackedWidget(this);
    m_blank = new QWidget(m_stack);
    m_stack->addWidget(m_blank);
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);
    // A click arrives with the page's list index taken from the tab's data. rebuildTabs blocks
    // this signal, so a rebuild never calls back in here. An index of -1 (no tab) is ignored.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            setActivePage(m_pages.value(m_tabs->tabData(index).toInt()));
    });
}

void PageControl::addPage(QWidget* page, const QString& caption)
{
    m_pages.append(page);
    m_captions.append(caption);
    m_visible.append(true);
    m_stack->addWidget(page);
    rebuildTabs();
}

QWidget* PageControl::page(const QString& objectName) const
{
    for (QWidget* p : m_pages) {
        if (p->objectName() == objectName)
            return p;
    }
    return nullptr;
}

void PageControl::setTabVisible(QWidget* page, bool visible)
{
    const qsizetype i = m_pages.indexOf(page);
    // A page that was never added is ignored.
    if (i < 0)
        return;
    // Hiding the tab of the shown page hides the page too, even when its tab was hidden already.
    if (!visible && m_active == page)
        setActivePage(nullptr);
    if (m_visible[i] == visible)
        return;
    m_visible[i] = visible;
    // Example: with no page shown, making page 2's tab visible shows page 2.
    if (visible && !m_active)
        setActivePage(page);
    rebuildTabs();
}

QStringList PageControl::visibleTabs() const
{
    QStringList result;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_visible[i])
            result.append(m_captions[i]);
    }
    return result;
}

void PageControl::setActivePage(QWidget* page)
{
    // A click on the tab of the page already shown costs no rebuild.
    if (page == m_active)
        return;
    m_active = page;
    m_stack->setCurrentWidget(page ? page : m_blank);
    rebuildTabs();
}

void PageControl::rebuildTabs()
{
    const QSignalBlocker blocker(m_tabs);
    // Tabs are recreated from scratch, so each tab's stored index always matches the page's
    // current position in the lists.
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (!m_visible[i])
            continue;
        const int tab = m_tabs->addTab(m_captions[i]);
        m_tabs->setTabData(tab, static_cast<int>(i));
        if (m_pages[i] == m_active)
            m_tabs->setCurrentIndex(tab);
    }
    // With no visible tab the bar is hidden and the stack takes the whole height.
    m_tabs->setVisible(m_tabs->count() > 0);
}
