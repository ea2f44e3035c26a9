#include "utlEnglishTranslator.h"

#include "application/IAppObject.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"
#include "application/repUser.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

#include <QStringList>

#include <algorithm>

namespace korrin {

namespace {

const QString kSentenceBreak = QStringLiteral("\r\n");

QString nameOf(const std::shared_ptr<IAppObject>& object)
{
    return object ? object->strName() : QString();
}

// The object's name, after "the " unless the object is an instance of a
// class.
QString withArticle(const std::shared_ptr<IAppObject>& object)
{
    const bool classed = object && object->Class();
    return (classed ? QString() : QStringLiteral("the ")) + nameOf(object);
}

// An instance's object; an instance whose object did not resolve is named
// by the object's ID.
std::shared_ptr<IAppObject> objectOf(const std::shared_ptr<repInstance>& instance)
{
    return instance ? instance->AppObject() : nullptr;
}

QString instanceWithArticle(const std::shared_ptr<repInstance>& instance)
{
    const std::shared_ptr<IAppObject> object = objectOf(instance);
    if (!object && instance)
        return QStringLiteral("the ") + instance->AppObjectID();
    return withArticle(object);
}

QString instanceName(const std::shared_ptr<repInstance>& instance)
{
    const std::shared_ptr<IAppObject> object = objectOf(instance);
    if (!object && instance)
        return instance->AppObjectID();
    return nameOf(object);
}

// The value a message carries; `describe` writes a variable as "some value
// (denoted by X)".
QString valueText(const repMessage& message, bool describe)
{
    if (message.SymbolicLabel()) {
        if (const std::shared_ptr<repVariable> variable = message.Variable())
            return describe ? QStringLiteral("some value (denoted by ") + variable->Name() + QLatin1Char(')')
                            : variable->Name();
        if (const std::shared_ptr<repFunctionInfo> term = message.FuncInfo())
            return term->Label(true);
        if (const std::shared_ptr<repMethodInfo> call = message.MethodInfo())
            return call->Label(true);
        return QString();
    }
    if (const std::shared_ptr<repMethodInfo> call = message.MethodInfo())
        return call->Label(false);
    return message.MessageValue();
}

QString sectionText(const repCondSection& section, bool symbolic)
{
    QString left;
    switch (section.SectionKind()) {
    case repCondSection::kProperty:
        left = QStringLiteral("the ") + (section.AppProperty() ? section.AppProperty()->Name() : QString())
            + QStringLiteral(" of ") + withArticle(section.AppObject());
        break;
    case repCondSection::kVariable:
        left = section.LHSVariable() ? section.LHSVariable()->Name() : QString();
        break;
    case repCondSection::kTime:
        left = QStringLiteral("current time") + repCondSection::Oper2String(section.Operator())
            + (section.LHSVariable() ? section.LHSVariable()->Name() : QString()) + QStringLiteral(" + ");
        break;
    default:
        break;
    }
    const bool compares =
        section.SectionKind() == repCondSection::kProperty || section.SectionKind() == repCondSection::kVariable;
    const QString op = compares ? repCondSection::Oper2String(section.Operator()) : QString();
    return left + op + section.RHSLabel(symbolic);
}

// What a cold condition that does not hold leads to, by the construct that
// holds it.
QString coldConsequence(const std::shared_ptr<repSubLSC>& holder)
{
    if (!holder)
        return QStringLiteral("exit the scenario.");
    switch (holder->Kind()) {
    case LSCKind::PreChart:
        return QStringLiteral("ignore this scenario.");
    case LSCKind::IfThen:
    case LSCKind::Else:
        return QStringLiteral("exit the surrounding IF.");
    case LSCKind::SubChart:
        return QStringLiteral("exit the surrounding loop.");
    default:
        return QString();
    }
}

// Whether a message's value reads as a verb in "the user <value>s the
// Switch" or "the Light <value>s". A value is taken as a verb when it is one
// word of letters only, written in lower case or with only its first letter
// capital ("click", "Blink", "Call"), that is not one of the words that name
// a state rather than an action (on/off, true/false, levels, colours and the
// like) and that does not end in "ing" or "ed" (a participle: "Ringing",
// "Pressed"). Anything else - a number, a text with blanks or digits, a
// variable's name such as X3, a state - is written with the verb "set".
bool readsAsVerb(const QString& value)
{
    if (value.isEmpty())
        return false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.unicode() > 0x7F || !c.isLetter())
            return false;
        if (i > 0 && c.isUpper())
            return false;
    }
    static const QStringList states = {
        QStringLiteral("on"),     QStringLiteral("off"),    QStringLiteral("true"),   QStringLiteral("false"),
        QStringLiteral("yes"),    QStringLiteral("no"),     QStringLiteral("high"),   QStringLiteral("low"),
        QStringLiteral("med"),    QStringLiteral("medium"), QStringLiteral("min"),    QStringLiteral("max"),
        QStringLiteral("up"),     QStringLiteral("down"),   QStringLiteral("in"),     QStringLiteral("out"),
        QStringLiteral("none"),   QStringLiteral("empty"),  QStringLiteral("full"),   QStringLiteral("hot"),
        QStringLiteral("cold"),   QStringLiteral("warm"),   QStringLiteral("silent"), QStringLiteral("busy"),
        QStringLiteral("idle"),   QStringLiteral("ready"),  QStringLiteral("time"),   QStringLiteral("number"),
        QStringLiteral("red"),    QStringLiteral("green"),  QStringLiteral("blue"),   QStringLiteral("black"),
        QStringLiteral("white"),  QStringLiteral("yellow"), QStringLiteral("orange"), QStringLiteral("grey"),
        QStringLiteral("gray"),   QStringLiteral("pink"),   QStringLiteral("purple"), QStringLiteral("brown"),
    };
    const QString word = value.toLower();
    if (states.contains(word))
        return false;
    return !word.endsWith(QLatin1String("ing")) && !word.endsWith(QLatin1String("ed"));
}

// A value used as a verb, in lower case and in the third person: "Click"
// gives "clicks", "press" "presses", "copy" "copies".
QString asVerb(const QString& value)
{
    const QString verb = value.toLower();
    for (const char* ending : {"s", "sh", "ch", "x", "z", "o"})
        if (verb.endsWith(QLatin1String(ending)))
            return verb + QStringLiteral("es");
    if (verb.size() > 1 && verb.endsWith(QLatin1Char('y'))
        && !QStringLiteral("aeiou").contains(verb.at(verb.size() - 2)))
        return verb.chopped(1) + QStringLiteral("ies");
    return verb + QLatin1Char('s');
}

} // namespace

QString utlEnglishTranslator::MessageSentence(const repMessage& message)
{
    const std::shared_ptr<repInstance> from = message.FromInst();
    const std::shared_ptr<repInstance> to = message.ToInst();
    const std::shared_ptr<repProperty> property = message.ToProperty();
    if (!property) {
        if (!message.MethodInfo())
            return QString();
        return instanceWithArticle(from) + QStringLiteral(" sends ") + valueText(message, false)
            + QStringLiteral(" to ") + instanceWithArticle(to);
    }

    // A property without a verb prefix is set with the verb "set" unless
    // its value is itself the verb (see readsAsVerb), so that a state or a
    // number never stands where the verb goes.
    const QString senderID = from ? from->AppObjectID() : QString();
    if (Singletons::Get<repRepository>().IsUserOrEnv(senderID)) {
        const QString subject =
            senderID == repUser::FixedID() ? QStringLiteral("the user ") : QStringLiteral("the environment ");
        // A message without a variable (read from a file that names none)
        // reads its own value.
        const std::shared_ptr<repVariable> variable = message.Variable();
        const QString value = variable ? variable->Value() : message.StoredValue();
        if (property->Prefix().isEmpty() && property->IsDefault() && readsAsVerb(value))
            return subject + asVerb(value) + QStringLiteral(" the ") + instanceName(to);
        const QString prefix = property->Prefix().isEmpty() ? QStringLiteral("set") : property->Prefix();
        QString verb = prefix + QStringLiteral("s the ");
        if (!property->IsDefault())
            verb += property->Name() + QStringLiteral(" of the ");
        return subject + verb + instanceName(to) + QStringLiteral(" to ") + valueText(message, true);
    }

    const QString subject = instanceWithArticle(from) + QLatin1Char(' ');
    const QString value = valueText(message, false);
    if (!property->Prefix().isEmpty() && property->IsDefault())
        return subject + property->Prefix() + QStringLiteral("s ") + value;
    if (property->Prefix().isEmpty() && property->IsDefault() && readsAsVerb(value))
        return subject + asVerb(value);
    const QString prefix = property->Prefix().isEmpty() ? QStringLiteral("set") : property->Prefix();
    return subject + prefix + QStringLiteral("s its ") + property->Name() + QStringLiteral(" to ") + value;
}

QString utlEnglishTranslator::AssignmentSentence(const repAssignment& assignment)
{
    QString text = (assignment.Variable() ? assignment.Variable()->Name() : QString()) + QStringLiteral(" is assigned ");
    switch (assignment.AssignmentKind()) {
    case repAssignment::kProperty:
        text += QStringLiteral("the ") + (assignment.AppProperty() ? assignment.AppProperty()->Name() : QString())
            + QStringLiteral(" of ") + withArticle(assignment.AppObject());
        break;
    case repAssignment::kFunction:
        text += QStringLiteral("to ") + (assignment.FuncInfo() ? assignment.FuncInfo()->Label(true) : QString());
        break;
    case repAssignment::kValue:
        text += QStringLiteral("to ") + assignment.Value();
        break;
    case repAssignment::kTime:
        text += QStringLiteral("the current time");
        break;
    default:
        break;
    }
    return text;
}

QString utlEnglishTranslator::ExpressionText(const repCondExpression& expression, bool symbolic)
{
    QString text;
    for (int i = 1; i <= expression.Sections(); ++i) {
        const std::shared_ptr<repCondSection> section = expression.Section(i);
        if (!section)
            continue;
        if (i > 1 && section->SectionKind() != repCondSection::kSynchronization)
            text += QStringLiteral(" and ");
        text += sectionText(*section, symbolic);
    }
    return text;
}

QString utlEnglishTranslator::LoopSentence(const repSubLSC& loop)
{
    const QString times = loop.LoopTimes();
    if (times == QLatin1String("?"))
        return QStringLiteral("Repeat the following for a user specified number of times:");
    if (times == QLatin1String("*"))
        return QStringLiteral("Do forever:");
    return QStringLiteral("Repeat the following for ") + times + QStringLiteral(" times:");
}

void utlEnglishTranslator::newLine(const QString& separator)
{
    if (!m_closed)
        m_text += separator;
    m_text += kSentenceBreak;
}

QString utlEnglishTranslator::indentation() const
{
    return QString(4 * std::max(m_level, 0), QLatin1Char(' '));
}

void utlEnglishTranslator::closeWithFullStop()
{
    // A sentence that already ends with its own mark ("otherwise abort!")
    // takes no full stop after it.
    if (!m_text.endsWith(QLatin1Char('.')) && !m_text.endsWith(QLatin1Char('!')))
        m_text += QLatin1Char('.');
}

QString utlEnglishTranslator::conditionSentence(const repCondition& condition)
{
    const std::shared_ptr<repCondExpression> expression = condition.Expression();
    QString text = QStringLiteral("If ")
        + (expression ? ExpressionText(*expression, condition.SymbolicLabel()) : QString()) + kSentenceBreak;
    ++m_level;
    text += indentation() + QStringLiteral("then continue, otherwise ");
    if (condition.Temperature() == Temperature::Hot)
        text += QStringLiteral("abort!");
    else
        text += coldConsequence(condition.OwnerSubLSC());
    --m_level;
    return text;
}

QString utlEnglishTranslator::TranslateToEnglish(const repLSC& lsc)
{
    m_level = 0;
    m_text.clear();
    m_closed = true;

    for (int d = 1; d <= lsc.Elements(); ++d) {
        const std::shared_ptr<ILSCElement> element = lsc.Element(d);
        if (!element)
            continue;
        switch (element->Kind()) {
        case LSCKind::PreChart:
            m_text += QStringLiteral("Whenever:");
            m_closed = true;
            ++m_level;
            break;
        case LSCKind::SubChartEnd: {
            const std::shared_ptr<repSubLSC> construct = element->OwnerSubLSC();
            if (!construct)
                break;
            if (construct->Kind() == LSCKind::PreChart) {
                // The prechart's last sentence takes no punctuation, and the
                // main chart stays one level in.
                m_text += kSentenceBreak + QStringLiteral("Then:");
                m_closed = true;
            } else if (construct->Kind() == LSCKind::SubChart || construct->Kind() == LSCKind::IfThen
                       || construct->Kind() == LSCKind::Else) {
                closeWithFullStop();
                --m_level;
                m_closed = true;
            }
            break;
        }
        case LSCKind::IfThen: {
            newLine(QStringLiteral("."));
            // The if-then's own condition stands right after it; it is
            // read here and not translated again.
            const auto condition = std::dynamic_pointer_cast<repCondition>(lsc.Element(d + 1));
            const std::shared_ptr<repCondExpression> expression = condition ? condition->Expression() : nullptr;
            m_text += indentation() + QStringLiteral("If ")
                + (expression ? ExpressionText(*expression, condition->SymbolicLabel()) : QString())
                + QStringLiteral(" then");
            if (condition)
                ++d;
            ++m_level;
            m_closed = true;
            break;
        }
        case LSCKind::Else:
            newLine(QStringLiteral("."));
            m_text += indentation() + QStringLiteral("Otherwise, ");
            ++m_level;
            m_closed = true;
            break;
        case LSCKind::SubChart: {
            const auto loop = std::dynamic_pointer_cast<repSubLSC>(element);
            // A subchart closed as soon as it was opened groups nothing and
            // runs nothing: it says nothing either, rather than a sentence
            // that announces what follows and ends at once.
            if (loop && loop->IsSubchart() && loop->ChartEnd()
                && std::dynamic_pointer_cast<repSubChartEnd>(lsc.Element(d + 1)) == loop->ChartEnd()) {
                ++d;
                break;
            }
            newLine(QStringLiteral("."));
            if (loop)
                m_text += indentation() + LoopSentence(*loop);
            ++m_level;
            m_closed = true;
            break;
        }
        case LSCKind::Message:
            newLine(QStringLiteral(","));
            if (const auto message = std::dynamic_pointer_cast<repMessage>(element))
                m_text += indentation() + MessageSentence(*message);
            m_closed = false;
            break;
        case LSCKind::Assignment:
            newLine(QStringLiteral(","));
            if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element))
                m_text += indentation() + AssignmentSentence(*assignment);
            m_closed = false;
            break;
        case LSCKind::Condition:
            newLine(QStringLiteral("."));
            if (const auto condition = std::dynamic_pointer_cast<repCondition>(element))
                m_text += indentation() + conditionSentence(*condition);
            m_closed = true;
            break;
        default:
            break;
        }
    }
    closeWithFullStop();
    return m_text;
}

} // namespace korrin
