#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

// A set of pages whose tabs can be hidden one by one while a page with a hidden tab can still be the
// page shown. Hiding the tab of the shown page (even an already hidden one) leaves no page shown;
// showing a tab while no page is shown makes its page the one shown.
class PageControl final : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    void addPage(QWidget* page, const QString& caption);
    QList<QWidget*> pages() const { return m_pages; }
    QWidget* page(const QString& objectName) const;

    void setTabVisible(QWidget* page, bool visible);
    // Captions of the visible tabs, in page order.
    QStringList visibleTabs() const;

    void setActivePage(QWidget* page);
    QWidget* activePage() const { return m_active; }

private:
    void rebuildTabs();

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_blank = nullptr;
    QList<QWidget*> m_pages;
    QStringList m_captions;
    QList<bool> m_visible;
    QWidget* m_active = nullptr;
};
