/*
 * Checks outside text before it goes into generated C++ and CMake code, and rewrites text that has
 * to go in whatever it holds. The checks return a reason in words, or an empty string when they
 * find none, and stop at the first reason. They are layered: GlobalNameProblem starts with
 * IdentifierProblem, and TargetNameProblem starts with CMakeArgumentProblem, which starts with
 * FileNameProblem, so a rule added to an inner check also binds the outer ones. The writers refuse
 * nothing and return the changed text. The only state kept between calls is constant tables and
 * patterns, built on first use.
 */
#include "ComposerShared/CppText.h"

#include "ComposerShared/HeaderNames.h"

#include <QRegularExpression>
#include <QSet>

namespace korrin::composer::CppText {

namespace {

// The keywords of C++20, its alternative tokens, and the words Qt defines
// as macros for its signals and slots.
const QSet<QString>& keywords()
{
    // The lambda fills the set once, on the first call; later calls get a reference to the same
    // set.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char* word :
             {"alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
              "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
              "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
              "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
              "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
              "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
              "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
              "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
              "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
              "wchar_t", "while", "xor", "xor_eq", "signals", "slots", "emit", "foreach", "forever", "Q_SIGNALS",
              "Q_SLOTS", "Q_EMIT", "Q_OBJECT"})
            set.insert(QLatin1String(word));
        return set;
    }();
    return words;
}

} // namespace

QString IdentifierProblem(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The pattern below would refuse an empty name too; testing it first gives the caller the more
    // exact reason.
    if (name.isEmpty())
        return QStringLiteral("it is empty");
    if (!identifier.match(name).hasMatch())
        return QStringLiteral("it is not a C++ identifier (a letter or '_' followed by letters, digits and '_')");
    if (keywords().contains(name))
        return QStringLiteral("it is a keyword of C++ or Qt");
    // The size test keeps name[1] within bounds for a name of one character. "a__b" and "_Panel"
    // are refused here, while "_panel" passes and is refused only by GlobalNameProblem.
    if (name.contains(QLatin1String("__")) || (name.size() > 1 && name[0] == QLatin1Char('_') && name[1].isUpper()))
        return QStringLiteral("it is a name C++ reserves (one holding \"__\", or '_' and a capital letter at its "
                              "start)");
    // Prefixes cover macros that the list need not name one by one. Both ends must match for a
    // form's header guard: "UI_PANEL_H" is refused by that rule, "UI_PANEL" is not.
    if (MacroNames().contains(name) || name.startsWith(QLatin1String("Q_")) || name.startsWith(QLatin1String("QT_"))
        || name.startsWith(QLatin1String("GL_"))
        || (name.startsWith(QLatin1String("UI_")) && name.endsWith(QLatin1String("_H"))))
        return QStringLiteral("it is a macro of the C, C++ or Qt headers the generated code includes (names starting "
                              "with Q_, QT_ or GL_ are all kept for Qt's, and UI_..._H for the headers of forms)");
    return QString();
}

QString GlobalNameProblem(const QString& name)
{
    if (const QString problem = IdentifierProblem(name); !problem.isEmpty())
        return problem;
    // Names such as "_panel" get this far, because IdentifierProblem refuses an underscore at the
    // start only before a capital letter or another underscore.
    if (name.startsWith(QLatin1Char('_')))
        return QStringLiteral("C++ keeps the names starting with '_' outside any namespace for itself");
    if (GlobalNames().contains(name))
        return QStringLiteral("the C, C++ or Qt headers or the plug-in contract use that name outside any namespace");
    return QString();
}

QString FileNameProblem(const QString& name)
{
    // Characters are looked at in order, so the first offending one decides the reason. An empty
    // name has none and yields no problem.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return QStringLiteral("it holds a line break or another control character");
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char(';'))
            return QStringLiteral("it holds the character \"%1\", which C++ includes or CMake lists take for their own")
                .arg(c);
    }
    if (name.contains(QLatin1String("$<")))
        return QStringLiteral("it holds \"$<\", which CMake reads as a generator expression");
    return QString();
}

QString CMakeArgumentProblem(const QString& text)
{
    if (const QString problem = FileNameProblem(text); !problem.isEmpty())
        return problem;
    // Hides the function keywords() within this body. The comparison is of the whole text and its
    // case: "LIBS" is refused, "libs" and "MYLIBS" are not.
    static const QSet<QString> keywords{QStringLiteral("NAME"), QStringLiteral("OUTPUT_DIR"), QStringLiteral("SOURCES"),
                                        QStringLiteral("LIBS"), QStringLiteral("FILES"), QStringLiteral("NO_INSTALL")};
    if (keywords.contains(text))
        return QStringLiteral("it is a keyword of korrin_add_plugin, which would take it as one");
    return QString();
}

QString TargetNameProblem(const QString& name)
{
    if (const QString problem = CMakeArgumentProblem(name); !problem.isEmpty())
        return problem;
    // The target names CMake keeps for itself (some only with testing or
    // packaging on, which a project may turn on at any time).
    static const QSet<QString> reserved{
        QStringLiteral("all"),        QStringLiteral("ALL_BUILD"),     QStringLiteral("help"),
        QStringLiteral("install"),    QStringLiteral("INSTALL"),       QStringLiteral("preinstall"),
        QStringLiteral("clean"),      QStringLiteral("edit_cache"),    QStringLiteral("rebuild_cache"),
        QStringLiteral("ZERO_CHECK"), QStringLiteral("test"),          QStringLiteral("RUN_TESTS"),
        QStringLiteral("package"),    QStringLiteral("PACKAGE"),       QStringLiteral("package_source"),
        QStringLiteral("list_install_components")};
    // Case counts here as well, which is why both "install" and "INSTALL" are in the set.
    if (reserved.contains(name))
        return QStringLiteral("it is a target name CMake keeps for itself");
    return QString();
}

QString StringLiteral(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const char c : text.toUtf8()) {
        // Where char is signed, bytes from 0x80 up are negative, and the range test and the octal
        // number below would go wrong without this cast. "é" is the bytes 0xC3 0xA9 in UTF-8 and
        // comes out as \303\251.
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        // The padding to three digits matters: byte 0x01 before the character "7" gives \0017,
        // read as \001 and then "7", whereas an unpadded \17 would be one other character.
        default:
            // Octal escapes take at most three digits, so a digit that
            // follows is never read into them.
            if (byte < 0x20 || byte >= 0x7f)
                out += QStringLiteral("\\%1").arg(byte, 3, 8, QLatin1Char('0'));
            else
                out += QLatin1Char(c);
        }
    }
    return out + QLatin1Char('"');
}

QString CommentText(const QString& text)
{
    QString out;
    // Blanks replace these characters instead of dropping them, so words on two lines stay apart:
    // "a", a line break and "b" give "a b".
    for (const QChar c : text)
        out += (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
                || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                   ? QChar(QLatin1Char(' '))
                   : c;
    out = out.simplified();
    while (out.endsWith(QLatin1Char('\\')))
        out = out.chopped(1).trimmed();
    return out;
}

QString CMakeEscaped(const QString& text)
{
    // One pass over the input, so the backslashes added here are not escaped again. The escaped
    // '$' keeps CMake from expanding "${X}" as a variable.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') || c == QLatin1Char(';'))
            out += QLatin1Char('\\') + QString(c);
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString CMakeArgument(const QString& text)
{
    // The pattern needs at least one character, so an empty text is quoted and still counts as an
    // argument. Words like "LIBS" match and stay bare; refusing them is CMakeArgumentProblem's
    // task.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._+-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    return QLatin1Char('"') + CMakeEscaped(text) + QLatin1Char('"');
}

} // namespace korrin::composer::CppText
