// English prose of one chart: one sentence per line, each line indented by
// four blanks per level of the construct that holds it, lines ended by a
// carriage return and a line feed. The prechart reads "Whenever:", its end
// "Then:", messages and assignments end with ",", conditions and constructs
// with ".", and the whole text with one ".". A subchart with nothing in it
// is left out.
//
// A new translator serves each request; it reads the chart and the
// application model and changes nothing in them.
#pragma once

#include <QString>

namespace korrin {

class repAssignment;
class repCondExpression;
class repCondition;
class repLSC;
class repMessage;
class repSubLSC;

class utlEnglishTranslator {
public:
    QString TranslateToEnglish(const repLSC& lsc);

    // The pieces the walk is made of, for one element each.
    static QString MessageSentence(const repMessage& message);
    static QString AssignmentSentence(const repAssignment& assignment);
    static QString ExpressionText(const repCondExpression& expression, bool symbolic);
    static QString LoopSentence(const repSubLSC& loop);

private:
    // Appends the separator when the text so far is not closed, then a line
    // break.
    void newLine(const QString& separator);
    QString indentation() const;
    // "If ..." and "then continue, otherwise ..." on the next line, one
    // level deeper.
    QString conditionSentence(const repCondition& condition);
    void closeWithFullStop();

    int m_level = 0;
    QString m_text;
    bool m_closed = true;
};

} // namespace korrin
