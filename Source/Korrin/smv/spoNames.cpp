/*
 * Joins fixed prefixes, cleaned names and, where a chart is involved, the scope's chart part into
 * identifiers. An event name is built from the message name and its direction suffix and is
 * cleaned as a whole, so GetNameMessage can leave parts raw that GetNameEvent cleans. Instance
 * names are asked of the scope first and handed to it once built. A missing chart, class or object
 * shortens a name instead of failing, while an empty loop or violation name tells the caller that
 * there is no such variable.
 */
#include "spoNames.h"

#include "spoCharts.h"
#include "spoVars.h"

#include "application/IAppObject.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/LoopCount.h"

namespace korrin {

namespace {

QString removeCharacters(QString text, bool withPlus)
{
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char('('));
    text.remove(QLatin1Char(')'));
    text.remove(QLatin1Char(' '));
    if (withPlus)
        text.remove(QLatin1Char('+'));
    return text;
}

// Without a chart the part is empty, so the caller's name simply ends at its separator.
QString chartPart(const spoData& scope, const repLSC* chart)
{
    return chart ? scope.ChartNamePart(*chart) : QString();
}

} // namespace

QString spoNames::GetMCName(const QString& name)
{
    return removeCharacters(name, true);
}

QString spoNames::GetMCNameKeepingPlus(const QString& name)
{
    return removeCharacters(name, false);
}

QString spoNames::GetInstName(const repInstance& instance)
{
    const spoData& data = Scope();
    if (const QString* kept = data.BatchInstanceName(instance))
        return *kept;
    QString name;
    repRepository& repository = Singletons::Get<repRepository>();
    const QString id = instance.AppObjectID();
    // A symbolic instance without a class falls through to the object tests below.
    const auto cls = instance.Symbolic() ? instance.ObjectClass() : nullptr;
    if (cls) {
        name = GetMCName(cls->Name());
    } else if (repository.IsUser(id)) {
        name = QStringLiteral("User");
    } else if (repository.IsEnv(id)) {
        name = QStringLiteral("ENV");
    } else if (repository.IsClock(id)) {
        name = QStringLiteral("Clock");
    } else {
        const auto object = instance.AppObject();
        name = object ? GetMCName(object->strName()) : QString();
    }
    // An empty name, from an instance without an object, is handed over too.
    data.KeepBatchInstanceName(instance, name);
    return name;
}

QString spoNames::GetNameLOC(const repInstance& instance, bool pre)
{
    return QStringLiteral("loc_") + GetInstName(instance) + QLatin1Char('_') + chartPart(Scope(), instance.LSC()) +
           (pre ? QStringLiteral("_pre") : QString());
}

QString spoNames::GetNameLSC(const repLSC& chart, bool pre)
{
    return QStringLiteral("active_") + chartPart(Scope(), &chart) + (pre ? QStringLiteral("_pre") : QString());
}

QString spoNames::GetNamePreViolation(const repLSC& chart)
{
    if (!chart.PreChart())
        return QString();
    return QStringLiteral("violated_") + chartPart(Scope(), &chart) + QStringLiteral("_pre");
}

QString spoNames::GetNameProperty(const repProperty& property, const QString& objectName)
{
    return GetMCName(objectName) + QLatin1Char('_') + GetMCName(property.Name());
}

QString spoNames::GetNameLoopVariable(const repSubLSC& loop)
{
    const QString times = loop.LoopTimes();
    const repLSC* chart = loop.RootLSC();
    if (!chart)
        return QString();
    // The number test comes first, so a count that reads as a number is never looked up as a
    // variable.
    if (loop_count::CountOf(times).has_value())
        return QStringLiteral("loop_") + chartPart(Scope(), chart) + QLatin1Char('_') + QString::number(loop.ID());
    // Returned uncleaned, unlike the other names here.
    if (!times.isEmpty() && ChartHooks::Get().SymbolTable().GetVariableByName(*chart, times))
        return times;
    return QString();
}

QString spoNames::GetVarName_Class(const IAppObject& object)
{
    return GetObjectName(object) + QStringLiteral("_C");
}

QString spoNames::GetObjectName(const IAppObject& object)
{
    return GetMCName(object.strName());
}

QString spoNames::GetNameTimeVar(const repVariable& variable)
{
    // The local pointer holds the chart while its part is read; an ID that finds no chart leaves
    // the name ending in "_".
    const auto chart = spoCharts(Scope()).GetChartByID(variable.LSCID());
    return GetMCName(variable.Name()) + QLatin1Char('_') + chartPart(Scope(), chart.get());
}

QString spoNames::GetNameClassVar(const repInstance& symbolic)
{
    const auto cls = symbolic.ObjectClass();
    const repLSC* chart = symbolic.LSC();
    QString name = GetMCNameKeepingPlus(cls ? cls->Name() : QString()) + QLatin1Char('_');
    if (!chart)
        return name;
    // The chart's own text, and the ID that tells a later namesake apart.
    const QString plain = GetMCName(chart->Name());
    // The chart part starts with the cleaned name, so cutting that length leaves only the
    // distinguishing tail. For a chart "A+B" with the part "AB12", plain is "AB", mid(2) gives
    // "12" and the name ends in "A+B12".
    return name + GetMCNameKeepingPlus(chart->Name()) + chartPart(Scope(), chart).mid(plain.size());
}

QString spoNames::GetNameMessage(const repMessage& message, const QString& value, const QString& fromID,
                                 const QString& toID)
{
    const auto from = message.FromInst();
    const auto to = message.ToInst();
    const QString fromObject = from ? from->AppObjectID() : QString();
    const QString toObject = to ? to->AppObjectID() : QString();
    const QString sender = fromID.isEmpty() ? fromObject : fromID;
    const QString receiver = toID.isEmpty() ? toObject : toID;
    const auto property = message.ToProperty();
    const QString prefix = property ? property->Prefix() : QString();
    const QChar _ = QLatin1Char('_');
    // A variable takes precedence over a function, and a function over a method. A bound message
    // uses its own value and ignores the one passed in.
    if (const auto variable = message.Variable()) {
        QString content;
        if (spoVars::IsBound(message))
            content = message.MessageValue();
        else if (!value.isEmpty())
            content = value;
        else
            content = variable->Name();
        return prefix + _ + content + _ + sender + _ + receiver;
    }
    if (const auto term = message.FuncInfo()) {
        const auto function = term->ImpFunc();
        QString name = function ? function->Name() : QString();
        // Cleaning the event name would drop a bare "+" and leave no function name at all.
        if (name == QLatin1String("+"))
            name = QStringLiteral("plus");
        // Uses the message's own objects: the value and the IDs passed in have no effect on a
        // function message.
        return prefix + _ + name + _ + fromObject + _ + toObject;
    }
    if (const auto call = message.MethodInfo()) {
        if (value.isEmpty())
            return GetMCName(message.Label()) + _ + sender + _ + receiver;
        const auto method = call->Method();
        // Method name and value are joined without a separator, so "set" with "(3)" gives "set3".
        return GetMCName((method ? method->Name() : QString()) + value) + _ + sender + _ + receiver;
    }
    return QString();
}

QString spoNames::GetNameEvent(const repMessage& message, const QString& dir, const QString& value,
                               const QString& fromID, const QString& toID)
{
    const QString suffix = dir == SendDir() ? QStringLiteral("_s") : QStringLiteral("_r");
    // Cleaning the whole also covers the object IDs and values that were joined raw. A message of
    // no known kind yields just "_s" or "_r".
    return GetMCName(GetNameMessage(message, value, fromID, toID) + suffix);
}

} // namespace korrin
