#pragma once

// Drives the link library page in tests: controls by object name, files of its data folder.
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "store/CategoryListModel.h"
#include "store/LinkGridModel.h"
#include "store/LinkLibraryPage.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTableView>

using Lines = QStringList;

// The page on a data folder, shown and active so that the grid's shortcuts reach it.
struct Page
{
    explicit Page(const TestFolder& data) : folder(data)
    {
        page.setStore(LinkStore(data.path()));
        page.loadCategoryList();
        page.resize(800, 560);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
    }
    template <typename T = QWidget>
    T* w(const char* name) const
    {
        return child<T>(&page, QLatin1String(name));
    }
    QString text(const char* name) const { return w(name)->property("text").toString(); }
    void setText(const char* name, const QString& value) { w<QLineEdit>(name)->setText(value); }
    bool enabled(const char* name) const { return w(name)->isEnabled(); }
    void click(const char* name) { QTest::mouseClick(w<QAbstractButton>(name), Qt::LeftButton); }
    void key(const char* name, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = w(name);
        target->setFocus();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    void selectCategory(const QString& name)
    {
        auto* list = w<QListView>("lstCat");
        list->setCurrentIndex(list->model()->index(page.findCategory(name), 0));
    }
    void selectRow(int row) { w<QTableView>("lstLink")->setCurrentIndex(page.links()->index(row, 0)); }
    Lines grid() const { return page.links()->lines(); }
    QString profile(const QString& key = QStringLiteral("P")) const
    {
        return IniFile(folder.file(QStringLiteral("Quorrex.ini"))).readString(QStringLiteral("Profile"), key);
    }
    QAction* action(const char* name) const { return child<QAction>(&page, QLatin1String(name)); }

    const TestFolder& folder;
    LinkLibraryPage page;
    // Every edit of the grid's and the list's models is checked against the rules views rely on.
    QAbstractItemModelTester gridTester{page.links(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester listTester{page.library().model(), QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// A folder standing where a file goes: every write of that file fails, whoever runs the test.
inline void blockFile(const TestFolder& folder, const QString& relative)
{
    QFile::remove(folder.file(relative));
    QVERIFY(QDir().mkpath(folder.file(relative)));
}

inline const QString kForbidden = QStringLiteral("A category name cannot hold any of these characters: \\ / : * ? \" < > |");
