#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The link extractor's pipeline: eleven passes that turn the lines of an HTML text into the sorted
// link values it holds.

// The piece of HTML that starts a value: "<a href=\"" (SHRef), "href=\"" (MHref) or "<img " (ImgRef).
enum class ExtractKey
{
    AnchorOnly,
    AllHrefs,
    Image
};

enum class ExtractFilter
{
    Http,
    Mail,
    NonHttp
};
enum class WordRule
{
    And,
    Or
};

// The options of passes 9 to 11. They are asked for when a pass reaches them, so a change made while
// a long run is going still counts for the passes to come.
struct ExtractOptions
{
    bool useFilter = true;
    ExtractFilter filter = ExtractFilter::Http;
    bool include = false;
    WordRule includeRule = WordRule::And;
    QString includeText;
    bool exclude = false;
    WordRule excludeRule = WordRule::Or;
    QString excludeText;
};

struct ExtractHooks
{
    // Current options; when unset, the defaults above.
    std::function<ExtractOptions()> options;
    // After each pass that moves the bar (pass 9 only when the filter was used).
    std::function<void()> passDone;
    // Called every few hundred lines and between passes, so that the caller can keep its window alive.
    std::function<void()> poll;
};

namespace Extract {

inline constexpr int kPassCount = 11;

QString keyText(ExtractKey key);

// The word list of the include and exclude passes: blanks and control characters trimmed from both
// ends, then split at every single blank (two blanks in a row give an empty word).
QStringList words(const QString& text);

// True when the line holds the word. An empty word is held by no line.
bool holds(const QString& line, const QString& word);

// The line passes the include words: "And" every word, "Or" at least one.
bool includes(const QString& line, const QStringList& words, WordRule rule);
// The line goes under the exclude words: "And" it holds every word, "Or" at least one.
bool excluded(const QString& line, const QStringList& words, WordRule rule);

// True when the line stays under the filter.
bool keptByFilter(const QString& line, ExtractFilter filter);

} // namespace Extract

// Runs the eleven passes on the lines of a source text and returns the result lines.
QStringList extractLinks(QStringList lines, ExtractKey key, const ExtractHooks& hooks = {});

// The text with "0" put in front until it is width characters long.
QString ZeroPad(const QString& text, int width);
