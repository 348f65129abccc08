#pragma once

// Drives the link library page in tests: controls by object name, files of its data folder.
#include "common/OwnLibraryPage.h"
#include "common/PageDriver.h"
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
struct Page : Controls
{
    explicit Page(const TestFolder& data) : Controls(&page), folder(data)
    {
        page.setStore(LinkStore(data.path()));
        page.loadCategoryList();
        page.resize(800, 560);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
    }
    template <typename T = QWidget> T* w(const char* name) const { return control<T>(QLatin1String(name)); }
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
    OwnLibraryPage page;
    // Every edit of the grid's and the list's models is checked against the rules views rely on.
    QAbstractItemModelTester gridTester{page.links(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester listTester{page.library().model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
};

// A folder standing where a file goes: every write of that file fails, whoever runs the test.
inline void blockFile(const TestFolder& folder, const QString& relative)
{
    QFile::remove(folder.file(relative));
    QVERIFY(QDir().mkpath(folder.file(relative)));
}

inline const QString kForbidden =
    QStringLiteral("A category name cannot hold any of these characters: \\ / : * ? \" < > |");
