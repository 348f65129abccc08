#pragma once

#include "store/LinkStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// The pieces of a My Links page: the page's script reads one record per category from the array `dirs`
// and splits each record string at "*".
namespace MyLinks {

// The four marks of the template that an export fills, in the order it fills them.
inline const QString kNumOfCat = QStringLiteral("// NUM OF CAT //");
inline const QString kNumOfLink = QStringLiteral("/* NUM OF LINK */");
inline const QString kGenerated = QStringLiteral("// GENERATED //");
inline const QString kYourLinkHere = QStringLiteral("// YOUR LINK HERE //");
// The header's "Quorrel", an anchor that the export gives the maker's home page as its address; without
// one it stays an anchor without address, plain text.
inline const QString kHomeLink = QStringLiteral("<a id=\"home\"");

// The header's anchor for the maker's home page: with the address as its href when it is an http or https
// address, else as it is in the template.
QString homeLink(const QString& homePage);

// The lines of one category's record for the link lines of its file. Names, URLs and the category name
// are made safe as the body of a double-quoted JavaScript string whose value the page treats as HTML:
// "*" becomes "^" (it separates the fields), the HTML specials become entities, and backslash, control
// characters and the line separators become JavaScript escapes.
QStringList recordLines(const QString& category, const QStringList& fileLines);

// The numbers 1 to n joined by "*"; empty for n below 1.
QString BuildSeq(int n);
// "<links> Links in <categories> Categories" (plural whatever the numbers).
QString summary(int linkCount, int categoryCount);
// The time of writing in the user's way: date and time with the locale's separators, two blanks between.
QString generatedText(const QDateTime& when, const QLocale& locale);
// "MyLinks_yyyy-MM-dd_HH.mm.ss.html".
QString fileName(const QDateTime& when);
// The progress bar's maximum for the number of listed categories.
inline int progressMaximum(int listed)
{
    return 2 * listed + 35;
}

// The carried template: a zlib stream whose inflated data is the page's length (4 bytes, little-endian)
// followed by the page. unpack throws AppError on a damaged item.
QByteArray pack(const QByteArray& page);
QByteArray unpack(const QByteArray& stored);

} // namespace MyLinks

// One entry of the category check list as it stood when the export started.
struct MyLinksItem
{
    QString name;
    bool checked = false;
};

// One export, run on a worker thread: everything it needs is copied in before it starts.
class MyLinksExport final
{
public:
    MyLinksExport(LinkStore store, QList<MyLinksItem> items, QByteArray templatePage, QString tempFolder);

    // The clock of the file name and of the generated line (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The maker's home page, the address of the header's "Quorrel" (none: no link).
    void setHomePage(QString homePage) { m_homePage = std::move(homePage); }
    // Called at the start of each category step with its index, before the cancellation test (tests hold
    // the worker there).
    void setStepHook(std::function<void(int)> hook) { m_stepHook = std::move(hook); }

    // The export. progress receives each new position of the bar. Returns true when a cancellation was
    // accepted in the category loop; the page is written in either case. Throws AppError.
    bool run(const std::atomic_bool& cancel, const std::function<void(int)>& progress);

    // Appends the category's record (UTF-8, CR LF line ends) and adds its links to LinkCount. A category
    // without link file gives no record: false. Throws AppError when the file cannot be read.
    bool GenML(const QString& category, QByteArray& data);

    int listedCount() const { return int(m_items.size()); }
    int categoryCount() const { return m_categoryCount; }
    QString outputPath() const { return m_outputPath; }
    QString workingCopyPath() const;

    // Links written by the running export.
    int LinkCount = 0;

private:
    void writeWorkingCopy() const;
    QString outputFolder() const;
    void writePage(const QString& path, const QList<QByteArray>& parts, const QByteArray& data) const;

    LinkStore m_store;
    QList<MyLinksItem> m_items;
    QByteArray m_template;
    QString m_tempFolder;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    QLocale m_locale = QLocale::system();
    std::function<void(int)> m_stepHook;
    QString m_homePage;
    int m_categoryCount = 0;
    QString m_outputPath;
};
