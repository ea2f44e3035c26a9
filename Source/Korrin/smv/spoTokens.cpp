/*
 * Decides whether a text can stand as a name or a value in the model, and throws a refusal that
 * quotes the text when it cannot. The checks run from the outside in: length first, then the
 * characters, then the reserved words. The word list is the single source for the lookup set, and
 * both are built on first use and kept for the rest of the run.
 */
#include "spoTokens.h"

#include "spoRefusal.h"

#include <QSet>

namespace korrin {

namespace {

// Compares ranges instead of calling QChar::isLetter, which would accept letters of every script,
// such as an umlaut.
bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Built from the list once, so a test is a hash lookup and not a walk through the list. A word
// added to the list is reserved here without further change.
const QSet<QString>& reservedSet()
{
    static const QSet<QString> words(spoTokens::ReservedWords().cbegin(), spoTokens::ReservedWords().cend());
    return words;
}

// The text as the message shows it: line breaks made visible.
QString shown(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

} // namespace

const QStringList& spoTokens::ReservedWords()
{
    static const QStringList words{
        // Sections, declarations and expressions of the SMV language.
        "MODULE", "VAR", "IVAR", "FROZENVAR", "DEFINE", "MDEFINE", "CONSTANTS", "ASSIGN", "INIT", "TRANS", "INVAR",
        "SPEC", "CTLSPEC", "LTLSPEC", "PSLSPEC", "INVARSPEC", "COMPUTE", "FAIRNESS", "JUSTICE", "COMPASSION", "ISA",
        "NAME", "CONSTRAINT", "SIMPWFF", "CTLWFF", "LTLWFF", "PSLWFF", "COMPWFF", "PRED", "PREDICATES", "MIRROR",
        "IN", "MIN", "MAX", "process", "boolean", "integer", "real", "word", "word1", "bool", "signed",
        "unsigned", "array", "of", "init", "next", "case", "esac", "TRUE", "FALSE", "self", "mod", "union", "in",
        "xor", "xnor", "extend", "resize", "sizeof", "uwconst", "swconst", "count", "abs", "max", "min", "toint",
        "floor",
        // Temporal operators and their combinations.
        "A", "E", "X", "F", "G", "U", "V", "H", "O", "S", "T", "Y", "Z", "AG", "AF", "AX", "AU", "EG", "EF",
        "EX", "EU", "ABF", "ABG", "EBF", "EBG", "BU"};
    return words;
}

bool spoTokens::IsReserved(const QString& word)
{
    // Case counts: "next" is reserved, "Next" is not.
    return reservedSet().contains(word);
}

bool spoTokens::IsName(const QString& text)
{
    // The empty text is ruled out first, because front() needs at least one character. A digit or
    // "-" may occur later in a name but cannot start it.
    if (text.isEmpty() || !(isLetter(text.front()) || text.front() == QLatin1Char('_')))
        return false;
    for (const QChar c : text) {
        if (!isLetter(c) && !isDigit(c) && c != QLatin1Char('_') && c != QLatin1Char('$') &&
            c != QLatin1Char('#') && c != QLatin1Char('-'))
            return false;
    }
    // Only the whole text is compared, so "next" fails while "next_1" passes.
    return !IsReserved(text);
}

bool spoTokens::IsWholeNumber(const QString& text)
{
    const qsizetype first = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Refuses the empty text and a lone "-". Only the form is tested, not the size of the number:
    // "-5" and "007" pass, "+5" and "3.5" do not.
    if (text.size() <= first)
        return false;
    for (qsizetype i = first; i < text.size(); ++i) {
        if (!isDigit(text.at(i)))
            return false;
    }
    return true;
}

void spoTokens::CheckLength(const QString& text, const QString& origin)
{
    // A text of exactly 512 characters passes, one of 513 is refused. The message quotes only the
    // first 40, so it stays short however long the text is.
    if (text.size() <= kMaxLength)
        return;
    throw spoRefusal(QStringLiteral("The model cannot use %1: \"%2...\" has %3 characters, more than the %4 a name of "
                                    "the model may have.")
                         .arg(origin, shown(text.left(40)))
                         .arg(text.size())
                         .arg(kMaxLength));
}

void spoTokens::CheckName(const QString& text, const QString& origin)
{
    // Checking the length first means the messages below never quote more than kMaxLength
    // characters of the text, before line breaks are made visible.
    CheckLength(text, origin);
    if (IsName(text))
        return;
    // IsName gives one answer for two causes, so the reserved words are asked again to name the
    // right one. The empty text gets the second reason.
    const QString why = IsReserved(text) ? QStringLiteral("is a reserved word of the model's language")
                                         : QStringLiteral("is no name the model can hold (a letter or \"_\", then "
                                                          "letters, digits, \"_\", \"$\", \"#\" or \"-\")");
    throw spoRefusal(QStringLiteral("The model cannot use %1: \"%2\" %3.").arg(origin, shown(text), why));
}

// Works like CheckName but lets whole numbers through as well: "-3" passes here and is refused
// there.
void spoTokens::CheckValue(const QString& text, const QString& origin)
{
    CheckLength(text, origin);
    if (IsValue(text))
        return;
    const QString why = IsReserved(text) ? QStringLiteral("is a reserved word of the model's language")
                                         : QStringLiteral("is neither a whole number nor a name the model can hold");
    throw spoRefusal(QStringLiteral("The model cannot use %1: \"%2\" %3.").arg(origin, shown(text), why));
}

} // namespace korrin
