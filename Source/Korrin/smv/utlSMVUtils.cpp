// The model file as a whole: its sections in order, the main module's
// declarations of activities and locations, its processes, its initial and
// default next values of activities and locations, and the object modules.
#include "utlSMVUtils.h"

#include "spoFormula.h"
#include "spoLocations.h"
#include "spoMessages.h"
#include "spoModelText.h"
#include "spoNames.h"
#include "spoRefusal.h"
#include "spoSMVTrans.h"
#include "utlMCUtils.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlConfigHandler.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repVariable.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "model/IPlayoutView.h"

namespace korrin {

// The fixed texts of the file's layout and of the main module's lines,
// blanks included.
namespace writer_text {
const QString kComment = QStringLiteral("-- ");
const QString kMain = QStringLiteral("MODULE main");
const QString kDefine = QStringLiteral("DEFINE");
const QString kVar = QStringLiteral("VAR");
const QString kAssign = QStringLiteral("ASSIGN");
const QString kChartsHeader = QStringLiteral("-- Charts");
const QString kLocationsHeader = QStringLiteral("-- Locations");
const QString kClassesHeader = QStringLiteral("-- Classes");
const QString kClassHeader = QStringLiteral("-- Class ");
const QString kModule = QStringLiteral("MODULE ");
const QString kBoolean = QStringLiteral(" : boolean;");
// Used with a number and kEnd: a last location of 4 gives " : 0 .. 4;", so the range includes both
// ends.
const QString kRangeFromZero = QStringLiteral(" : 0 .. ");
const QString kEnd = QStringLiteral(";");
const QString kProcess = QStringLiteral(": process ");
const QString kParametersOpen = QStringLiteral("(");
const QString kParametersClose = QStringLiteral(")");
// The process line ends with a semicolon after its parameters, while the module header, closed by
// kParametersClose, takes none.
const QString kProcessClose = QStringLiteral(");");
const QString kInitOpen = QStringLiteral("init(");
const QString kNextOpen = QStringLiteral("next(");
// Closes the parenthesis that kInitOpen or kNextOpen opened, so the three pieces make "init(x) :=
// " or "next(x) := ".
const QString kAssigned = QStringLiteral(") := ");
// Both boolean values carry their own semicolon, so kEnd must not be added after them.
const QString kFalse = QStringLiteral("0;");
const QString kTrue = QStringLiteral("1;");
} // namespace writer_text

namespace {

} // namespace

// Only stores the two references; m_model stays null until a Prepared object fills it, so the
// routines that read it may run only while one lives.
utlSMVUtils::utlSMVUtils(spoData& scope, utlMCUtils& queries) : spoScope(scope), m_queries(queries) {}

utlSMVUtils::~utlSMVUtils() = default;

// The text is made while the batch and the prepared model live, and saved after both have ended. A
// refusal thrown by prepare therefore leaves the method before SaveBytes is reached.
QString utlSMVUtils::SaveSpecAsSMV(const QString& fileName, int analysis, bool sim)
{
    // An empty scope gives the same empty result as a successful save, so a caller cannot tell
    // from it whether a file was written.
    if (Charts() == 0)
        return QString();
    // Declared outside the block because it has to outlive Prepared, whose destructor drops
    // m_model.
    QByteArray text;
    {
        // The batch is opened first and so ends last: the model is both built and dropped while
        // the batch is still open.
        const spoData::Batch batch(Scope());
        const Prepared prepared(*this);
        text = modelText(fileName, analysis, sim);
    }
    return xml::SaveBytes(fileName, text);
}

// Prepares a model of its own, since the one made by SaveSpecAsSMV is gone when that call returns.
// The two files name the same variables only if the scope and the application's configuration do
// not change between the calls.
QString utlSMVUtils::BuildOrder(const QString& fileName)
{
    if (Charts() == 0)
        return QString();
    QString text;
    {
        const spoData::Batch batch(Scope());
        const Prepared prepared(*this);
        text = orderText();
    }
    return xml::SaveText(fileName, text);
}

// Gathers everything into a local Model, hands it to m_model and then checks it. If something
// throws on the way, Prepared resets m_model and passes the exception on.
void utlSMVUtils::prepare()
{
    auto model = std::make_unique<Model>();
    model->events = spoMessages(Scope()).GetEventNames(nullptr, true);
    model->parameters = m_queries.GetParameters(Scope());
    model->objects = utlMCUtils::ModelObjects(Scope());

    utlConfigHandler configurations;
    const auto configuration =
        configurations.GetCurrentAppConfiguration(*Singletons::Get<repRepository>().Application());
    // Configuration entries and their properties are numbered from 1, so both loops include the
    // count itself.
    for (int o = 1; o <= configuration->ObjConfigs(); ++o) {
        const auto entry = configuration->ObjConfig(o);
        const auto object = entry ? entry->AppObject() : nullptr;
        // An entry without an object fails the loop's condition at once and adds no properties.
        for (int p = 1; object && p <= entry->PropConfigs(); ++p) {
            const auto value = entry->PropConfig(p);
            const auto property = value ? value->AppProperty() : nullptr;
            const auto type = property ? property->AppType() : nullptr;
            // The two comparisons keep the kinds from kString to kRange, both included. They rely
            // on the numeric order of the type_kind constants, so renumbering those changes which
            // properties enter the model.
            if (!type || type->Kind() < type_kind::kString || type->Kind() > type_kind::kRange ||
                !utlMCUtils::PropUsedInSpec(Scope(), *object, *property))
                continue;
            // The values fill Property by position: object, property, type, kind, current, name.
            // Reordering the struct's members means reordering this list too.
            model->properties.push_back({object, property, type, type->Kind(),
                                         utlMCUtils::GetPropertyValue(value->Value()),
                                         spoNames::GetNameProperty(*property, object->strName())});
        }
    }
    utlMCUtils::GetVariables(Scope(), model->variables);
    model->loopCounters = spoVars(Scope()).GetLoopCounters();
    spoTimeVariableList timeVariables;
    spoTime time(Scope());
    time.GetTimeVariables(timeVariables);
    for (const auto& variable : timeVariables)
        model->timeVariables.push_back({variable, spoNames(Scope()).GetNameTimeVar(*variable), time.GetMaxValue(*variable)});
    model->classVariables = spoClasses(Scope()).GetClassVariables();
    // Groups the loops by the name of their counter, so loops that give the same name share one
    // entry and are kept in the order in which they are visited. A loop with an empty counter name
    // is left out.
    ForEachElement([&](const repLSC&, const std::shared_ptr<ILSCElement>& element) {
        const auto loop = std::dynamic_pointer_cast<repSubLSC>(element);
        // The cast alone is not enough: a repSubLSC counts as a loop here only if its kind is
        // SubChart.
        if (loop && loop->ElemKind() == ElementKind::SubChart) {
            const QString counter = spoNames(Scope()).GetNameLoopVariable(*loop);
            if (!counter.isEmpty())
                model->countedLoops[counter].push_back(loop);
        }
    });
    // The move has to come before the check, because checkTokens takes no argument and can reach
    // the gathered data only through m_model.
    m_model = std::move(model);
    checkTokens();
}

// Each helper appends to the same text, so the order of the calls is the order of the sections in
// the file. With sim set, only the steps outside the two conditions run.
QByteArray utlSMVUtils::modelText(const QString& fileName, int analysis, bool sim) const
{
    using namespace writer_text;
    spoModelText out;
    // A line break in the folder's name would end the comment early.
    QString shownName = fileName;
    // Each character is replaced separately, so a carriage return followed by a line feed becomes
    // two blanks and the comment still stays on one line.
    shownName.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.Write({kComment + shownName, QString(), kMain, QString(), kDefine, QString()});
    defineEvents(out);
    out.Write({kVar, QString()});
    declareVariables(out);
    // Written for the simulation variant too, where no process follows it.
    out.Write({QString(), kClassesHeader, QString()});
    if (!sim) {
        for (const auto& object : m_model->objects)
            declareProcess(out, *object);
    }
    // This pass writes the ASSIGN keyword, so it must come before the pass for the next values,
    // which adds its lines to the same section without a keyword.
    assignMain(out, true, analysis);
    if (!sim) {
        // The analysis has no effect in this pass: assignLocations looks at it only for initial
        // values.
        assignMain(out, false, analysis);
        for (const auto& object : m_model->objects)
            defineClass(out, *object);
    }
    return out.Bytes();
}

// Activities and locations are collected in one list and written before the other helpers are
// called. Those append directly to the output, so writing the list later would put their variables
// ahead of it.
void utlSMVUtils::declareVariables(spoModelText& out) const
{
    using namespace writer_text;
    spoNames names(Scope());
    QStringList lines{kChartsHeader, QString()};
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        // A chart with a prechart gets three booleans, for the prechart's activity, its violation
        // and the main chart's activity; a chart without one gets only the last. assignChart
        // follows the same split, so it gives initial values only to declared names.
        if (chart->PreChart())
            lines << names.GetNameLSC(*chart, true) + kBoolean << names.GetNamePreViolation(*chart) + kBoolean;
        lines << names.GetNameLSC(*chart, false) + kBoolean;
    }
    lines << QString() << kLocationsHeader << QString();
    ForEachInstance([&](const repLSC& chart, const std::shared_ptr<repInstance>& instance) {
        const auto prechart = chart.PreChart();
        // An instance has a prechart location only if it takes part in the prechart.
        // assignLocations and orderText repeat this test, and the three must stay alike, or they
        // would name a variable that is not declared here.
        if (prechart && prechart->InstanceParticipates(*instance))
            lines << names.GetNameLOC(*instance, true) + kRangeFromZero +
                         QString::number(spoLocations::GetLastLocation(*instance, chart, true)) + kEnd;
        lines << names.GetNameLOC(*instance, false) + kRangeFromZero +
                     QString::number(spoLocations::GetLastLocation(*instance, chart, false)) + kEnd;
    });
    out.Write(lines);
    declareClassVariables(out);
    declareProperties(out);
    declareChartVariables(out);
    declareLoopVariables(out);
    declareTimeVariables(out);
}

// The class name and the parameter text are the same ones defineClass puts in the module's header,
// so each process passes main's variables under the names its module expects.
void utlSMVUtils::declareProcess(spoModelText& out, const IAppObject& object) const
{
    using namespace writer_text;
    out.Write({spoNames::GetObjectName(object) + kProcess + spoNames::GetVarName_Class(object) + kParametersOpen +
                   m_model->parameters + kProcessClose,
               QString()});
}

// Called once for initial values and, in the full model, once more for next values. Of the
// variables declared in main, only the locations get a next value here; the rest of the work is
// done in the initial pass alone.
void utlSMVUtils::assignMain(spoModelText& out, bool init, int analysis) const
{
    using namespace writer_text;
    if (init) {
        out.Write({kAssign, QString()});
        for (int c = 1; c <= Charts(); ++c) {
            if (const auto chart = Chart(c))
                assignChart(out, *chart, analysis);
        }
        assignProperties(out, analysis == kSatisfyAny);
        assignVariablesBound(out);
        assignLoopVariables(out);
        assignTimeVariables(out);
        assignClassVariablesBound(out);
    }
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c))
            assignLocations(out, *chart, init, analysis);
    }
    out.Write({QString()});
}

// Without a prechart, running and monitoring come to the same single line, activity 1. With one,
// the order is prechart, activity, violation: running gives 0, 1, 0 and monitoring gives 1, 0, 0.
void utlSMVUtils::assignChart(spoModelText& out, const repLSC& chart, int analysis) const
{
    using namespace writer_text;
    const QString active = kInitOpen + spoNames(Scope()).GetNameLSC(chart, false) + kAssigned;
    const QString prechart = kInitOpen + spoNames(Scope()).GetNameLSC(chart, true) + kAssigned;
    const QString violated = kInitOpen + spoNames(Scope()).GetNamePreViolation(chart) + kAssigned;
    const bool hasPrechart = chart.PreChart() != nullptr;
    // Running in its main chart, monitoring its prechart, or active from
    // the start.
    const QStringList running = hasPrechart ? QStringList{prechart + kFalse, active + kTrue, violated + kFalse}
                                            : QStringList{active + kTrue};
    const QStringList monitoring = hasPrechart ? QStringList{prechart + kTrue, active + kFalse, violated + kFalse}
                                               : QStringList{active + kTrue};
    if (analysis == kSuperStep) {
        const IPlayoutView& playout = PlayoutViews::Current();
        // The running copy is asked for first, so a universal chart that already has one starts in
        // its main chart and not in its prechart.
        if (playout.CopyOfChart(chart.ID()) > 0)
            out.Write(running);
        else if (playout.IsUniversalChart(chart.ID()))
            out.Write(monitoring);
        return;
    }
    // Satisfying a chart: it starts active, and every universal chart
    // monitors its prechart (one without prechart is active, as it is
    // during a super-step: it could never become active otherwise).
    out.Write(chart.Mode() == repLSC::kUniversal ? monitoring : QStringList{active + kTrue});
}

// Goes through the chart's instances and writes either a default next value, by which a location
// keeps its value, or an initial value.
void utlSMVUtils::assignLocations(spoModelText& out, const repLSC& chart, bool init, int analysis) const
{
    using namespace writer_text;
    const auto prechart = chart.PreChart();
    // A running copy stands where its cut stands: an instance already past
    // some of its main chart's elements must not replay them.
    const IPlayoutView& playout = PlayoutViews::Current();
    // Stays 0 for next values and for both satisfying analyses, so those never read a cut from the
    // play-out.
    const int copy = init && analysis == kSuperStep ? playout.CopyOfChart(chart.ID()) : 0;
    QStringList lines;
    for (int i = 1; i <= chart.Instances(); ++i) {
        const auto instance = chart.Instance(i);
        if (!instance)
            continue;
        const QString location = spoNames(Scope()).GetNameLOC(*instance, false);
        const bool withPrechart = prechart && prechart->InstanceParticipates(*instance);
        const QString pre = spoNames(Scope()).GetNameLOC(*instance, true);
        if (!init) {
            lines << kNextOpen + location + kAssigned + location + kEnd;
            if (withPrechart)
                lines << kNextOpen + pre + kAssigned + pre + kEnd;
            continue;
        }
        int place = 0;
        if (const auto at = copy > 0 ? playout.CopyLocation(copy, *instance) : nullptr) {
            // Turns the cut's order into a place counted from the instance's first main location,
            // held within the range declareVariables gave the variable. With a first main of 4 and
            // a last location of 5, order 7 gives 3, order 2 gives -2 and becomes 0, and order 12
            // gives 8 and becomes 5.
            place = std::clamp(at->Order() - spoLocations::GetFirstMain(*instance), 0,
                               spoLocations::GetLastLocation(*instance, chart, false));
        }
        lines << kInitOpen + location + kAssigned + QString::number(place) + kEnd;
        // The prechart location starts at 0 even when a running copy moves the main location
        // further on.
        if (withPrechart)
            lines << kInitOpen + pre + kAssigned + kFalse;
    }
    out.Write(lines);
}

void utlSMVUtils::defineClass(spoModelText& out, const IAppObject& object) const
{
    using namespace writer_text;
    const QString name = spoNames::GetVarName_Class(object);
    out.Write({kClassHeader + name, QString(), kModule + name + kParametersOpen + m_model->parameters + kParametersClose,
               QString(), kAssign, QString()});
    // The shared blocks live in m_model, so modules of one model can reuse them and the next model
    // starts with none. They are a mutable member, which lets this const method pass them on to be
    // filled.
    spoSMVTrans(Scope(), out).ModuleTransitions(object, &m_model->outsiders);
    out.Write({QString()});
    // The message events, which the blocks above name, were listed when
    // the writing began.
    propertyTransition(out);
    variableTransition(out, object);
    if (Singletons::Get<repRepository>().IsClock(object.ID()))
        timeVariableTransition(out);
}

// Follows the charts so that an activity stands next to its locations, counters and variables. The
// names come from the same sources as the declarations, and a renamed variable must change in both
// places.
QString utlSMVUtils::orderText() const
{
    QStringList names;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        if (!chart)
            continue;
        const auto prechart = chart->PreChart();
        if (prechart)
            names << spoNames(Scope()).GetNameLSC(*chart, true) << spoNames(Scope()).GetNamePreViolation(*chart);
        names << spoNames(Scope()).GetNameLSC(*chart, false);
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance)
                continue;
            names << spoNames(Scope()).GetNameLOC(*instance, false);
            if (prechart && prechart->InstanceParticipates(*instance))
                names << spoNames(Scope()).GetNameLOC(*instance, true);
        }
        for (const auto& counter : m_model->loopCounters) {
            // A counter belongs to the chart at the root of its loop, compared by address, so a
            // counter in a nested loop is listed with the outermost chart.
            if (counter.loop->RootLSC() == chart.get())
                names << counter.name;
        }
        // A variable of the chart: the chart in scope that owns it.
        for (const auto& variable : m_model->variables) {
            // The chart is never null here, so a variable whose owner is not found matches no
            // chart. A variable x is listed as x and x_bound.
            if (utlMCUtils::GetChartByID(Scope(), variable->LSCID()) == chart)
                names << variable->Name() << variable->Name() + QStringLiteral("_bound");
        }
        for (const auto& time : m_model->timeVariables) {
            if (utlMCUtils::GetChartByID(Scope(), time.variable->LSCID()) == chart)
                names << time.name;
        }
    }
    for (const Property& p : m_model->properties)
        names << p.name;
    for (const auto& classVariable : m_model->classVariables)
        names << classVariable.name << classVariable.name + QStringLiteral("_bound");
    // The last name gets a line feed of its own, since join puts them only between names.
    return names.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Works from the scope alone, as PrechartsFormula does, so it can be called without a prepared
// model.
QString utlSMVUtils::ActiveChartsFormula() const
{
    return spoFormula(Scope()).ActiveChartsFormula();
}

QString utlSMVUtils::PrechartsFormula() const
{
    return spoFormula(Scope()).PrechartsFormula();
}

// The same test prepare applies to each property, but prepare also asks that the property be in
// the current configuration and that its type be of an accepted kind.
bool utlSMVUtils::PropUsedInSpec(const IAppObject& object, const repProperty& property) const
{
    return utlMCUtils::PropUsedInSpec(Scope(), object, property);
}

// prepare passes the object's strName as the second argument; the same text is needed here to get
// the name used in the model.
QString utlSMVUtils::GetNameProperty(const repProperty& property, const QString& objectName)
{
    return spoNames::GetNameProperty(property, objectName);
}

} // namespace korrin
