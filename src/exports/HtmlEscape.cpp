/*
 * Escapes "&", "<", ">" and '"' in a string: a first scan looks for any of them and returns the
 * input unchanged when there is none, else the clean prefix is copied whole and the rest is
 * rewritten one character at a time.
 */
#include "exports/HtmlEscape.h"

namespace {

bool needsEscape(char16_t c)
{
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

} // namespace

QString HtmlEscape(const QString& text)
{
    // Most names hold none of the four: hand back the shared text without copying it.
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype first = 0;
    while (first < size && !needsEscape(data[first].unicode()))
        ++first;
    if (first == size)
        return text;

    QString out;
    // Room for a few entities; more makes the string grow.
    out.reserve(size + 16);
    out.append(data, first);
    // For example, "a<b" stops the scan at 1, copies "a", and then gives "a&lt;b".
    for (qsizetype i = first; i < size; ++i) {
        switch (data[i].unicode()) {
        case u'&':
            out.append(QLatin1String("&amp;"));
            break;
        case u'<':
            out.append(QLatin1String("&lt;"));
            break;
        case u'>':
            out.append(QLatin1String("&gt;"));
            break;
        case u'"':
            out.append(QLatin1String("&quot;"));
            break;
        default:
            out.append(data[i]);
        }
    }
    return out;
}
