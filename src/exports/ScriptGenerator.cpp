#include "exports/ScriptGenerator.h"

#include "store/LinkStore.h"

namespace {

// The HTML lines for an address that must not become a link: the same text, no anchor.
QString textTemplateFor(ScriptGenerator::Format format)
{
    return format == ScriptGenerator::Format::LinkInside ? QStringLiteral("%num%%name%<br>")
                                                         : QStringLiteral("%num%%name% : %url%<br>");
}

} // namespace

namespace ScriptGenerator {

QString templateFor(Code code, Format format)
{
    if (code == Code::BBCode) {
        return format == Format::LinkInside ? QStringLiteral("%num%[url=%url%]%name%[/url]")
                                            : QStringLiteral("%num%%name% : [url]%url%[/url]");
    }
    return format == Format::LinkInside
               ? QStringLiteral("<a target=\"_blank\" href=\"%url%\">%num%%name%</a><br>")
               : QStringLiteral("%num%%name% : <a href=\"%url%\">%url%</a><br>");
}

bool opensAsLink(const QString& url)
{
    // A browser drops blanks and control characters before the address and every tab and line break
    // inside it before it reads the scheme: a letter, then letters, digits, "+", "-" or ".", then ":".
    // Anything else at the start makes the address relative.
    static const QStringList kOpenable{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                       QStringLiteral("file"), QStringLiteral("mailto")};
    QString scheme;
    for (const QChar c : url) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\n' || u == u'\r' || (scheme.isEmpty() && u <= u' '))
            continue;
        if (u == u':')
            return scheme.isEmpty() || kOpenable.contains(scheme);
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!letter &&
            (scheme.isEmpty() || !((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.')))
            return true;
        scheme.append(c.toLower());
    }
    return true;
}

QString prefix(Numbering numbering, const QString& symbol, int index)
{
    switch (numbering) {
    case Numbering::Symbol:
        return symbol + QLatin1Char(' ');
    case Numbering::Number:
        return QString::number(index) + QStringLiteral(". ");
    case Numbering::None:
        break;
    }
    return {};
}

QStringList generate(const QStringList& linkLines, const Options& options)
{
    const QString pattern = templateFor(options.code, options.format);
    const bool html = options.code == Code::Html;
    QStringList script;
    script.reserve(linkLines.size());
    for (qsizetype i = 0; i < linkLines.size(); ++i) {
        const QString& line = linkLines.at(i);
        const QString name = LinkLine::name(line);
        const QString url = LinkLine::url(line);
        QString out = html && !opensAsLink(url) ? textTemplateFor(options.format) : pattern;
        out.replace(QStringLiteral("%name%"), html ? name.toHtmlEscaped() : name);
        out.replace(QStringLiteral("%url%"), html ? url.toHtmlEscaped() : url);
        out.replace(QStringLiteral("%num%"),
                    prefix(options.numbering, options.symbol, static_cast<int>(i + 1)));
        script.append(out);
    }
    return script;
}

} // namespace ScriptGenerator
