#include "exports/ScriptGenerator.h"

#include "exports/HtmlEscape.h"
#include "store/LinkStore.h"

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
        QString out = pattern;
        out.replace(QStringLiteral("%name%"), html ? HtmlEscape(name) : name);
        out.replace(QStringLiteral("%url%"), html ? HtmlEscape(url) : url);
        out.replace(QStringLiteral("%num%"),
                    prefix(options.numbering, options.symbol, static_cast<int>(i + 1)));
        script.append(out);
    }
    return script;
}

} // namespace ScriptGenerator
