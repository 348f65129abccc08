#pragma once

#include <QString>
#include <QStringList>

// Snippets of a category's links for a forum post (bulletin-board code) or a web page (HTML): one line
// per link from a template with the placeholders "%name%", "%url%" and "%num%".
namespace ScriptGenerator {

enum class Code
{
    BBCode,
    Html
};
enum class Format
{
    LinkInside,
    LinkOutside
};
enum class Numbering
{
    Symbol,
    Number,
    None
};

struct Options
{
    Code code = Code::BBCode;
    Format format = Format::LinkInside;
    Numbering numbering = Numbering::Number;
    QString symbol;
};

QString templateFor(Code code, Format format);

// Whether a browser reading `url` as a link's address opens it as a bookmark may be opened: true for
// http, https, ftp, file and mailto, and for an address without scheme (it takes the scheme of the page it
// stands on); false for any other scheme, such as a script, whatever blanks, tabs or control characters
// hide it.
bool opensAsLink(const QString& url);

// What "%num%" becomes for link `index` (counted from 1).
QString prefix(Numbering numbering, const QString& symbol, int index);

// One line per link line: the template with every "%name%", then every "%url%", then every "%num%"
// replaced, in that order. HTML gets names and URLs escaped, and an address that does not open as a link
// is written as text without an anchor; bulletin-board code takes them as they are.
QStringList generate(const QStringList& linkLines, const Options& options);

} // namespace ScriptGenerator
