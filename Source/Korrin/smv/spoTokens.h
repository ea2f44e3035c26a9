// The token alphabet of the model: what text from outside (names of
// objects, properties, charts, classes and variables, and the values the
// application and the charts give) may become one atom of the model file.
// A name starts with a letter or "_" and goes on with letters, digits,
// "_", "$", "#" or "-", and is no reserved word of the SMV language; a
// value is such a name or a whole number. Anything else (a blank, ";",
// ":", "{", "|", "&", "--", a line break, "37.5") would change the
// model's structure or is read by no checker, so the model writer checks
// every atom before it writes anything and refuses the check (spoRefusal)
// with a message naming where the text comes from.
//
// No state; every member is static.
#pragma once

#include <QString>
#include <QStringList>

namespace korrin {

class spoTokens {
public:
    // The reserved words: the keywords of the SMV language (those the
    // strictly typed checkers add included) and the temporal operators
    // with their combinations.
    static const QStringList& ReservedWords();
    static bool IsReserved(const QString& word);

    // Letters and digits are ASCII only.
    static bool IsName(const QString& text);
    // A whole number, with an optional "-" before its digits.
    static bool IsWholeNumber(const QString& text);
    static bool IsValue(const QString& text) { return IsName(text) || IsWholeNumber(text); }

    // The longest name or value the model takes: a name of charts, objects
    // and properties put together stays far below it, while a name pasted
    // by mistake (thousands of characters, repeated in every line that
    // uses it) would give a model of many megabytes.
    static constexpr qsizetype kMaxLength = 512;

    // Throw spoRefusal unless the text is a name (a value) of at most
    // kMaxLength characters. `origin` says where it comes from, as it
    // continues "The model cannot use ...": "the name of the object \"Oven\"".
    static void CheckLength(const QString& text, const QString& origin);
    static void CheckName(const QString& text, const QString& origin);
    static void CheckValue(const QString& text, const QString& origin);
};

} // namespace korrin
