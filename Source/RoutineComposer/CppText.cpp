/*
 * Turns text from outside into pieces that can stand in generated code. Names are only judged: the
 * answer is a reason that completes a sentence such as "cannot name a routine: ...", or an empty
 * string when the name will do. Texts are rewritten character by character for the place they go
 * to. The functions share the two ASCII tests and the keyword table, and keep no other state
 * between calls.
 */
#include "RoutineComposer/CppText.h"

#include <QSet>

namespace korrin::routinecomposer::CppText {

namespace {

const QSet<QString>& keywords()
{
    // Built on the first call and kept. The alternative tokens ("and", "xor", "compl") are here
    // because C++ reads them as operators; "final" and "override" are not, since they are special
    // only in context and may name things.
    static const QSet<QString> words{
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
        "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
        "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
        "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
        "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
        "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
        "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
        "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};
    return words;
}

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString IdentifierProblem(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("it is empty");
    if (!isAsciiLetter(name[0]) && name[0] != QLatin1Char('_'))
        return QStringLiteral("it does not begin with a letter or \"_\"");
    for (QChar c : name)
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_'))
            return QStringLiteral("it holds \"%1\", which is not a letter, a digit or \"_\"").arg(c);
    if (keywords().contains(name))
        return QStringLiteral("it is a keyword of C++");
    // The size test guards name[1] for the name "_", which is accepted. "_Sum" and "a__b" are
    // refused, "_sum" passes.
    if (name.contains(QLatin1String("__")) || (name.size() > 1 && name[0] == QLatin1Char('_') && name[1].isUpper()))
        return QStringLiteral("C++ reserves names with \"__\" or beginning with \"_\" and a capital letter");
    return QString();
}

QString StringLiteral(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a byte above 0x7f would be negative and give a wrong octal number.
        // As unsigned, "é" (bytes 0xC3 0xA9) becomes \303\251.
        const auto c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\')
            out += QStringLiteral("\\") + QLatin1Char(static_cast<char>(c));
        else if (c >= 0x20 && c < 0x7f)
            out += QLatin1Char(static_cast<char>(c));
        else
            // Three octal digits end the escape whatever follows.
            out += QStringLiteral("\\%1").arg(c, 3, 8, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

QString CommentText(const QString& text)
{
    QString out;
    // The line and paragraph separators have Unicode categories of their own, so the control and
    // format tests do not catch them.
    for (QChar c : text)
        out += c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                       || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                   ? QLatin1Char(' ')
                   : c;
    out = out.simplified();
    while (out.endsWith(QLatin1Char('\\')))
        out = out.chopped(1).trimmed();
    return out;
}

QString CMakeArgument(const QString& text)
{
    // Empty text does not count as plain: written bare it would be no argument at all, so it
    // becomes "".
    bool plain = !text.isEmpty();
    for (QChar c : text)
        plain = plain && (isAsciiLetter(c) || isAsciiDigit(c) || QStringLiteral("._+-").contains(c));
    if (plain)
        return text;
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char(';'))
            out += QStringLiteral("\\") + c;
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

} // namespace korrin::routinecomposer::CppText
