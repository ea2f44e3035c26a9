// The variables of the model other than activities and locations: the
// application properties the charts test, the chart variables that are not
// yet bound with their flags, the loop counters, the class variables of
// symbolic instances with their flags, and the time variables. For each
// kind: its declarations, its initial values and its next-state blocks in
// the object modules.
#include "utlSMVUtils.h"
#include "utlMCUtils.h"

#include "spoClasses.h"
#include "spoLocations.h"
#include "spoMessages.h"
#include "spoModelText.h"
#include "spoNames.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "model/repVariable.h"

namespace korrin {

// The fixed texts of these declarations, initial values and blocks,
// blanks included.
namespace variable_text {
// Each constant carries its own blanks and punctuation, so the writers below join them without
// adding any. A blank changed here changes the model lines built from it.
const QString kClassVariablesHeader = QStringLiteral("-- Class Variables");
const QString kPropertiesHeader = QStringLiteral("-- Properties");
const QString kVariablesHeader = QStringLiteral("-- Variables");
const QString kIsOfType = QStringLiteral(" : ");
const QString kBoolean = QStringLiteral(" : boolean;");
const QString kBound = QStringLiteral("_bound");
const QString kRangeFromZero = QStringLiteral(" : 0 .. ");
// The range begins one below the first count because a time variable that has not been started
// holds -1, and that value has to lie inside its own domain.
const QString kTimeRange = QStringLiteral("-1 .. ");
const QString kEnd = QStringLiteral(";");
// Domains: "{" current "," values "};" for a range, "{N_A, " values "};"
// for an enumeration, "{0};" for a text.
const QString kSetOpen = QStringLiteral("{");
const QString kSetClose = QStringLiteral("};");
const QString kRangeSeparator = QStringLiteral(",");
const QString kValueSeparator = QStringLiteral(", ");
const QString kNotAvailable = QStringLiteral("N_A");
// A text is declared with the single value 0, so it cannot change in the model.
const QString kTextDomain = QStringLiteral("{0};");
// Initial values.
const QString kInitOpen = QStringLiteral("init(");
const QString kAssigned = QStringLiteral(") := ");
const QString kBoundFalse = QStringLiteral("_bound) := 0;");
const QString kZero = QStringLiteral("0;");
const QString kNotRunning = QStringLiteral("-1;");
// Blocks.
const QString kNextOpen = QStringLiteral("next(");
const QString kCase = QStringLiteral(") := case");
// Differs from kCase only by a second blank before the word case. Property and class variable
// blocks use this one; chart variables, loop counters and time variables use kCase.
const QString kWideCase = QStringLiteral(") :=  case");
const QString kKept = QStringLiteral(") := ");
const QString kEvent = QStringLiteral("next_");
const QString kHappensGives = QStringLiteral(" = 1 : ");
const QString kKeepOpen = QStringLiteral("1 : ");
const QString kEsac = QStringLiteral("esac;");
const QString kIs = QStringLiteral(" = ");
const QString kAnd = QStringLiteral(" & ");
// The flag drops when the chart ends: A " = 1 & next(" A ") = 0 : 0;".
const QString kEndsOpen = QStringLiteral(" = 1 & next(");
const QString kEndsClose = QStringLiteral(") = 0 : 0;");
// Bound in this step: x "_bound = 0 & next(" x "_bound) = 1".
const QString kUnboundNow = QStringLiteral("_bound = 0 & next(");
const QString kBoundNext = QStringLiteral("_bound) = 1");
const QString kEventOpen = QStringLiteral(" & next_");
const QString kHappensTight = QStringLiteral(" = 1 :");
const QString kHappens = QStringLiteral(" = 1");
const QString kGives = QStringLiteral(" : ");
// A loop counter: n " = " V " : " V ";", then
// L " = " p " & next(" L ") = " p + 1 " : " n " + 1 " ";".
const QString kAndNext = QStringLiteral(" & next(");
const QString kNextIs = QStringLiteral(") = ");
const QString kCountUp = QStringLiteral(" + 1 ");
// A class variable that no object of the module can bind keeps its value.
const QString kClassBound = QStringLiteral("_bound ");
// A time variable: started at 0 by its assignment, then counting ticks.
const QString kStartOpen = QStringLiteral(") = 1 & ");
const QString kNoTick = QStringLiteral("next__Tick_ID0003_ID0003_s = 0 & ");
const QString kStarts = QStringLiteral(" : 0;");
const QString kTick = QStringLiteral("next__Tick_ID0003_ID0003_s = 1");
const QString kRunning = QStringLiteral(" > -1 ");
const QString kBelow = QStringLiteral(" < ");
const QString kTicks = QStringLiteral("+ 1;");
} // namespace variable_text

namespace {

// The lines as the model text holds them.
QByteArray rendered(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        // Each line ends with its own newline, the last one included, so blocks rendered apart can
        // be joined byte by byte, as blocks.unbound is from its head and flagEnd.
        bytes += line.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

// The clauses of a text that holds several, "...;...;", one per line.
QStringList clauseLines(const QString& clauses)
{
    QStringList lines;
    qsizetype start = 0;
    // Each pass takes the text from start up to and including the next semicolon: "a : 1; b : 1;"
    // gives "a : 1;" and "b : 1;". What follows the last semicolon is dropped, and a text without
    // one gives no lines, so a clause must end in its semicolon to reach the model.
    for (qsizetype end = clauses.indexOf(QLatin1Char(';')); end >= 0;
         start = end + 1, end = clauses.indexOf(QLatin1Char(';'), start))
        lines << spoModelText::Clause(clauses.mid(start, end + 1 - start).trimmed());
    return lines;
}

} // namespace

// Returns the name of the property the message sets and puts into dir the side of the event that
// sets it. The name is empty when the owning instance or the target property is absent, but dir is
// filled in even then. propertyTransition compares the name with each property to find the
// messages that change it.
QString utlSMVUtils::SetProperty(const repMessage& message, QString& dir) const
{
    repRepository& repository = Singletons::Get<repRepository>();
    const auto from = message.FromInst();
    const auto to = message.ToInst();
    // The receiver owns the property only when both ends exist, stand for different application
    // objects, and the receiver is neither the User nor the Env. A message from A to A, or from A
    // to the User, therefore sets a property of A.
    const bool toOther = from && to && from->AppObjectID() != to->AppObjectID() &&
                         !repository.IsUserOrEnv(to->AppObjectID());
    // Only an asynchronous message to another object takes effect at its receive event. A
    // synchronous one, and one whose property belongs to the sender, is tied to the send event.
    dir = toOther && !message.IsSynchronous() ? spoNames::ReceiveDir() : spoNames::SendDir();
    const auto owner = toOther ? to : from;
    const auto property = message.ToProperty();
    return owner && property ? spoNames::GetNameProperty(*property, spoNames(Scope()).GetInstName(*owner)) : QString();
}

// Puts N_A ahead of the type's values, which are counted from 1: a type with the values On and Off
// gives N_A, On, Off. The declaration and the widened initial set both use this list, so the start
// cannot leave the declared domain. A type without values still gives one entry, so the set is not
// empty.
QStringList utlSMVUtils::EnumValues(const repType& type)
{
    QStringList values{variable_text::kNotAvailable};
    for (int v = 1; v <= type.Values(); ++v)
        values << type.Value(v);
    return values;
}

void utlSMVUtils::declareClassVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines{QString(), kClassVariablesHeader, QString()};
    for (const auto& classVariable : m_model->classVariables) {
        // Nothing is appended after the domain text below, so either branch has to bring its own
        // closing brace and semicolon.
        const auto cls = classVariable.instance->ObjectClass();
        const QStringList objects = cls ? spoClasses(Scope()).GetInstancesOfClass(*cls) : QStringList();
        // A class no object of the scope has holds no name; N_A keeps the
        // declaration whole.
        lines << classVariable.name + kIsOfType +
                     (objects.isEmpty() ? kSetOpen + kNotAvailable + kSetClose
                                        : spoClasses(Scope()).ClassVariableDomain(*cls))
              << classVariable.name + kBound + kBoolean;
    }
    out.Write(lines);
}

void utlSMVUtils::declareProperties(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines{QString(), kPropertiesHeader, QString()};
    for (const Property& p : m_model->properties) {
        switch (p.kind) {
        case type_kind::kRange: {
            // The current value stands first, and the separator is left out when there are no
            // other values. With current value 3 and others "1,2" the set is {3,1,2}; and with no
            // others it is {3}; without a dangling comma.
            const QString others = utlMCUtils::TypeDomainValues(Scope(), *p.type);
            lines << p.name + kIsOfType + kSetOpen + p.current + (others.isEmpty() ? QString() : kRangeSeparator) +
                         others + kSetClose;
            break;
        }
        case type_kind::kEnum:
            lines << p.name + kIsOfType + kSetOpen + EnumValues(*p.type).join(kValueSeparator) + kSetClose;
            break;
        default:
            lines << p.name + kIsOfType + kTextDomain;
            break;
        }
    }
    out.Write(lines);
}

void utlSMVUtils::declareChartVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines{QString(), kVariablesHeader, QString()};
    for (const auto& variable : m_model->variables) {
        // The list is filled only to learn whether it is empty; the domain text itself comes from
        // spoVars.
        spoVariableList values;
        utlMCUtils::GetVariableValues(Scope(), *variable, values);
        // A variable that no message of the scope can give a value is never
        // bound; N_A keeps its declaration whole.
        lines << variable->Name() + kIsOfType +
                     (values.IsEmpty() ? kSetOpen + kNotAvailable + kSetClose
                                       : spoVars(Scope()).VariableDomain(*variable))
              << variable->Name() + kBound + kBoolean;
    }
    out.Write(lines);
}

void utlSMVUtils::declareLoopVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    for (const auto& counter : m_model->loopCounters) {
        // The bound goes in as the text it is. loopVariableTransition stops counting at the same
        // text, so the two must stay the same field: with bound 3 the domain is 0 .. 3 and the
        // counter ends at 3.
        lines << counter.name + kRangeFromZero + counter.bound + kEnd;
    }
    out.Write(lines);
}

void utlSMVUtils::declareTimeVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    for (const auto& time : m_model->timeVariables) {
        // With a maximum of 5 the domain is -1 .. 5, where -1 means not started.
        // timeVariableTransition stops counting at the same maximum, which keeps the sum inside
        // the domain.
        lines << time.name + kIsOfType + kTimeRange + QString::number(time.max) + kEnd;
    }
    out.Write(lines);
}

// Only range and enumeration properties get a start value; a text has one possible value and needs
// none. anyConfiguration widens the start of enumerations alone, and a range property begins at
// its current value either way.
void utlSMVUtils::assignProperties(spoModelText& out, bool anyConfiguration) const
{
    using namespace variable_text;
    QStringList lines;
    for (const Property& p : m_model->properties) {
        if (p.kind == type_kind::kRange) {
            lines << kInitOpen + p.name + kAssigned + p.current + kEnd;
        } else if (p.kind == type_kind::kEnum) {
            // From any configuration the checker may start with any value
            // the environment can give the property.
            if (anyConfiguration && p.property->CanBeChangedExternally())
                lines << kInitOpen + p.name + kAssigned + kSetOpen + EnumValues(*p.type).join(kValueSeparator) +
                             kSetClose;
            else
                lines << kInitOpen + p.name + kAssigned + p.current + kEnd;
        }
    }
    out.Write(lines);
}

// Only the flag gets a start value. The variable itself is left open, so the checker may begin
// with any value of its domain; the value counts from the step in which the flag rises, and the
// value block sets it in that same step.
void utlSMVUtils::assignVariablesBound(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    for (const auto& variable : m_model->variables)
        lines << kInitOpen + variable->Name() + kBoundFalse;
    out.Write(lines);
}

void utlSMVUtils::assignLoopVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    // 0 is the lower end of the declared range, so a bound of 0 still leaves a valid start.
    for (const auto& counter : m_model->loopCounters)
        lines << kInitOpen + counter.name + kAssigned + kZero;
    out.Write(lines);
}

void utlSMVUtils::assignTimeVariables(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    // At -1 the tick clause cannot hold, since it asks for a value above -1. The variable
    // therefore stands still until an assignment starts it at 0.
    for (const auto& time : m_model->timeVariables)
        lines << kInitOpen + time.name + kAssigned + kNotRunning;
    out.Write(lines);
}

// As with the chart variables, the flag alone is fixed at the start and the object the variable
// names is left open until it is bound.
void utlSMVUtils::assignClassVariablesBound(spoModelText& out) const
{
    using namespace variable_text;
    QStringList lines;
    for (const auto& classVariable : m_model->classVariables)
        lines << kInitOpen + classVariable.name + kBoundFalse;
    out.Write(lines);
}

// Writes one case block per range or enumeration property: a clause for each event that sets it,
// then one that keeps the value. In a case the first clause whose condition holds decides, so
// concrete messages come before symbolic ones in rank, and the keeping clause, whose condition is
// 1, has to stay last.
void utlSMVUtils::propertyTransition(spoModelText& out) const
{
    using namespace variable_text;
    // Every module gets the same blocks: they are made once per model.
    if (!m_model->propertyBlocksMade) {
        // The flag is kept apart from the text because a model without such properties yields an
        // empty text, which could not tell made from not yet made. Properties, messages or events
        // changed after the first call do not reach the kept text.
        m_model->propertyBlocksMade = true;
        QStringList lines;
        spoMessageList concrete;
        spoMessages(Scope()).GetMessages(concrete);
        spoMessageList symbolic;
        spoMessages(Scope()).GetSymbolicMessages(symbolic);
        for (const Property& p : m_model->properties) {
            if (p.kind != type_kind::kRange && p.kind != type_kind::kEnum)
                continue;
            lines << kNextOpen + p.name + kWideCase;
            for (const auto& message : concrete) {
                QString dir;
                // SetProperty also fills dir, which the event name below needs, so this call has
                // to come first.
                if (SetProperty(*message, dir) != p.name)
                    continue;
                lines << spoModelText::Clause(kEvent + spoNames::GetNameEvent(*message, dir) + kHappensGives +
                                              message->MessageValue() + kEnd);
            }
            for (const auto& message : symbolic) {
                QString dir;
                if (SetProperty(*message, dir) != p.name)
                    continue;
                // A symbolic message stands for one event per value, so it gives up to as many
                // clauses as the type has values. Counting starts at 1 and leaves out the N_A that
                // EnumValues adds. A value whose event is not among the model's events gets no
                // clause.
                for (int v = 1; v <= p.type->Values(); ++v) {
                    const QString value = p.type->Value(v);
                    const QString event = spoNames::GetNameEvent(*message, dir, value);
                    if (m_model->events.contains(event))
                        lines << spoModelText::Clause(kEvent + event + kHappensGives + value + kEnd);
                }
            }
            lines << spoModelText::Clause(kKeepOpen + p.name + kEnd) << kEsac;
        }
        m_model->propertyBlocks = rendered(lines);
    }
    out.WriteBytes(m_model->propertyBlocks);
}

// Writes the flag and value blocks of the chart variables for the module of one object, then those
// of the loop counters and class variables. The flag block depends on whether this object can bind
// the variable; the value block is the same in each module.
void utlSMVUtils::variableTransition(spoModelText& out, const IAppObject& object) const
{
    using namespace variable_text;
    // What every module writes alike is made once per model: the value
    // block, and the flag block of a module that cannot bind the variable.
    auto& made = m_model->variableBlocks;
    // An empty list means not made yet. A model without chart variables comes through here on each
    // call, at no cost, because the loop has nothing to visit.
    if (made.empty()) {
        for (const auto& variable : m_model->variables) {
            const QString x = variable->Name();
            const auto chart = utlMCUtils::GetChartByID(Scope(), variable->LSCID());
            const QString active = chart ? spoNames(Scope()).GetNameLSC(*chart, false) : QString();
            VariableBlocks blocks;
            // The tail of a flag block: 0 in the step in which the chart goes from active to
            // inactive, otherwise unchanged. It is kept without its head because a module that can
            // bind the variable puts its own clauses in between.
            blocks.flagEnd = rendered({spoModelText::Clause(active + kEndsOpen + active + kEndsClose),
                                       spoModelText::Clause(kKeepOpen + x + kBound + kEnd), kEsac, QString()});
            blocks.unbound = rendered({kNextOpen + x + kBound + kCase}) + blocks.flagEnd;
            QStringList lines{kNextOpen + x + kCase};
            // Holds only in the step in which the flag goes from 0 to 1. While the flag stays 1, a
            // later message carrying another value leaves the variable as it is.
            const QString boundNow = x + kUnboundNow + x + kBoundNext;
            spoMessageList symbolic;
            spoMessages(Scope()).GetSymbolicMessagesByVar(*variable, symbolic);
            for (const auto& s : symbolic) {
                spoMessageList concrete;
                spoMessages(Scope()).GetConcreteMessages(*s, concrete);
                for (const auto& c : concrete) {
                    const auto carrier = spoVars::GetConcreteVariable(*variable, *s, *c);
                    const QString value = carrier ? carrier->Value() : QString();
                    // A pair of messages that yields no value gets no clause, since nothing would
                    // stand after its colon.
                    if (!value.isEmpty())
                        lines << spoModelText::Clause(boundNow + kEventOpen +
                                                      spoNames::GetNameEvent(*c, spoNames::SendDir()) +
                                                      kHappensTight + spoNames::GetMCName(value) + kEnd);
                }
            }
            lines << spoModelText::Clause(kKeepOpen + x + kEnd) << kEsac << QString();
            blocks.value = rendered(lines);
            blocks.chart = chart;
            made.push_back(std::move(blocks));
        }
    }
    // Entry i belongs to variable i, because the blocks were pushed in list order, one per
    // variable. A variable without a chart has its entry too, which keeps the numbering, and is
    // passed over here.
    for (std::size_t i = 0; i < made.size(); ++i) {
        const auto& variable = m_model->variables.Item(static_cast<int>(i));
        const VariableBlocks& blocks = made[i];
        if (!blocks.chart)
            continue;
        if (spoVars(Scope()).VariableBindPossible(*variable, object)) {
            QStringList lines{kNextOpen + variable->Name() + kBound + kCase};
            // The binding clauses stand ahead of the one for the chart's end, so in a step where
            // both hold the binding decides.
            lines << clauseLines(spoVars(Scope()).VariableBindCondition(*variable, object));
            out.Write(lines);
            out.WriteBytes(blocks.flagEnd);
        } else {
            out.WriteBytes(blocks.unbound);
        }
        out.WriteBytes(blocks.value);
    }
    // These two depend on the object throughout and are written afresh for each module.
    loopVariableTransition(out, object);
    classVariableTransition(out, object);
}

void utlSMVUtils::loopVariableTransition(spoModelText& out, const IAppObject& object) const
{
    using namespace variable_text;
    for (const auto& counter : m_model->loopCounters) {
        // Every loop that counts in this counter (a variable may count
        // several loops of its chart): one block, one clause per loop whose
        // chart has an instance of the object that takes part in it.
        QStringList clauses;
        for (const auto& loop : m_model->countedLoops.value(counter.name)) {
            const repLSC* chart = loop->RootLSC();
            const auto instance = chart ? chart->GetInstanceByAppObjID(object.ID()) : nullptr;
            if (!instance || !loop->InstanceParticipates(*instance))
                continue;
            const QString location = spoNames(Scope()).GetNameLOC(*instance, false);
            const int at = spoLocations::GetLocationPlace(*loop, *instance);
            // The counter rises as the object's location moves past the loop's place. For place 4
            // the clause reads L = 4 & next(L) = 5 : n + 1 ; so a step that stays at 4 counts
            // nothing.
            clauses << spoModelText::Clause(location + kIs + QString::number(at) + kAndNext + location + kNextIs +
                                            QString::number(at + 1) + kGives + counter.name + kCountUp + kEnd);
        }
        if (clauses.isEmpty()) {
            // No loop of this counter involves the object, so its module just carries the value
            // over.
            out.Write({kNextOpen + counter.name + kKept + counter.name + kEnd});
            continue;
        }
        // The clause at the bound comes first and so wins over counting: with bound 3 the counter
        // goes 0, 1, 2, 3 and stays there. Placed after the counting clauses it would let n + 1
        // reach 4, outside the declared range.
        QStringList lines{kNextOpen + counter.name + kCase,
                          spoModelText::Clause(counter.name + kIs + counter.bound + kGives + counter.bound + kEnd)};
        lines << clauses << spoModelText::Clause(kKeepOpen + counter.name + kEnd) << kEsac;
        out.Write(lines);
    }
}

void utlSMVUtils::classVariableTransition(spoModelText& out, const IAppObject& object) const
{
    using namespace variable_text;
    const auto application = Singletons::Get<repRepository>().Application();
    for (const auto& classVariable : m_model->classVariables) {
        const repInstance& symbolic = *classVariable.instance;
        const repLSC* chart = symbolic.LSC();
        const QString cv = classVariable.name;
        if (!chart || !spoClasses(Scope()).ClassBindPossible(symbolic, object)) {
            // Flag and value both need a line here, since a variable without a next assignment
            // could take any value of its domain in the next step.
            out.Write({kNextOpen + cv + kClassBound + kKept + cv + kClassBound + kEnd, kNextOpen + cv + kKept + cv + kEnd});
            continue;
        }
        const QString active = spoNames(Scope()).GetNameLSC(*chart, false);
        // The flag block comes first, with the binding clauses ahead of the chart's end as for the
        // chart variables. The value block below reads the next value of this flag.
        QStringList lines{kNextOpen + cv + kClassBound + kWideCase};
        lines << clauseLines(spoClasses(Scope()).ClassBindCondition(symbolic, object))
              << spoModelText::Clause(active + kEndsOpen + active + kEndsClose)
              << spoModelText::Clause(kKeepOpen + cv + kClassBound + kEnd) << kEsac << QString();
        lines << kNextOpen + cv + kWideCase;
        const QString boundNow = cv + kUnboundNow + cv + kBoundNext;
        const auto cls = symbolic.ObjectClass();
        const QStringList objects = cls ? spoClasses(Scope()).GetInstancesOfClass(*cls) : QStringList();
        const int marker = spoLocations::GetFirstMain(symbolic);
        const QString location = spoNames(Scope()).GetNameLOC(symbolic, true);
        // Only locations before the first main one are searched, and a marker of 1 or less gives
        // no clauses. With marker 4 and six locations, orders 1 to 3 are visited.
        for (int order = 1; order < marker && order <= symbolic.Locations(); ++order) {
            const auto at = symbolic.Location(order);
            const auto message = std::dynamic_pointer_cast<repMessage>(at ? at->LSCElem() : nullptr);
            if (!message)
                continue;
            // The location is part of the guard because several messages of the instance may bind
            // it: the clause applies only when the instance stands at the place of this very
            // message.
            const QString guard = boundNow + kAnd + location + kIs +
                                  QString::number(spoLocations::GetLocationPlace(*message, symbolic));
            // The class variable takes the object on the instance's side of
            // the concrete message (its receiver when the instance receives,
            // its sender when the instance sends), when that object is of
            // the instance's class.
            const bool sends = message->FromInst() && message->FromInst()->IDText() == symbolic.IDText();
            spoMessageList concrete;
            spoMessages(Scope()).GetConcreteMessages(*message, concrete);
            for (const auto& c : concrete) {
                const auto side = sends ? c->FromInst() : c->ToInst();
                const auto bound = side && application ? application->GetAppObjectByID(side->AppObjectID()) : nullptr;
                const QString name = spoNames::GetMCName(bound ? bound->strName() : QString());
                // Names are compared in their model form, the one GetInstancesOfClass is expected
                // to list. An object outside the class is skipped, as its name would not belong to
                // the variable's domain.
                if (!objects.contains(name))
                    continue;
                lines << spoModelText::Clause(guard + kEventOpen + spoNames::GetNameEvent(*c, spoNames::SendDir()) +
                                              kHappens + kGives + name + kEnd);
            }
        }
        lines << spoModelText::Clause(kKeepOpen + cv + kEnd) << kEsac << QString();
        out.Write(lines);
    }
}

void utlSMVUtils::timeVariableTransition(spoModelText& out) const
{
    using namespace variable_text;
    // Without a clock no chart yields an instance, and each block then holds just the tick and
    // keeping clauses.
    const auto clock = Singletons::Get<repRepository>().Clock();
    for (const auto& time : m_model->timeVariables) {
        // One block per variable: a start clause at every clock location
        // that assigns it, then the tick clause once.
        QStringList lines{kNextOpen + time.name + kCase};
        for (int c = 1; c <= Charts(); ++c) {
            const auto chart = Chart(c);
            const auto instance = chart && clock ? chart->GetInstanceByAppObjID(clock->ID()) : nullptr;
            if (!instance)
                continue;
            const QString active = spoNames(Scope()).GetNameLSC(*chart, false);
            const QString location = spoNames(Scope()).GetNameLOC(*instance, false);
            for (int order = 1; order <= instance->Locations(); ++order) {
                const auto at = instance->Location(order);
                const auto assignment = std::dynamic_pointer_cast<repAssignment>(at ? at->LSCElem() : nullptr);
                if (!assignment || assignment->AssignmentKind() != repAssignment::kTime || !assignment->Variable() ||
                    spoNames(Scope()).GetNameTimeVar(*assignment->Variable()) != time.name)
                    continue;
                // Starting asks for a step without a tick and counting for one with a tick, so the
                // two never compete. An assignment reached again puts the variable back to 0,
                // whatever it has counted.
                lines << spoModelText::Clause(kNextOpen + active + kStartOpen + kNoTick + location + kIs +
                                              QString::number(spoLocations::GetLocationPlace(*assignment, *instance)) +
                                              kStarts);
            }
        }
        // With a maximum of 5 a started variable goes from 0 up to 5 and then falls through to the
        // keeping clause. One that still holds -1 fails the first comparison and stays at -1.
        lines << spoModelText::Clause(kTick + kAnd + time.name + kRunning + kAnd + time.name + kBelow +
                                      QString::number(time.max) + kGives + time.name + kTicks)
              << spoModelText::Clause(kKeepOpen + time.name + kEnd) << kEsac;
        out.Write(lines);
    }
}

} // namespace korrin
