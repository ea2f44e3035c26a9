#include "model/ItemIndex.h"

#include "application/repApplication.h"
#include "model/repRepository.h"
#include "model/repLSC.h"
#include "model/repSpecification.h"
#include "core/Singletons.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>

namespace korrin {

namespace {

// What one holder's element is read with.
struct Reading {
    std::vector<AppItemUse>& out;
    QString where;
    int holder = 0;
    // The charts of a written specification by their IDs, for their
    // variables, which the file keeps apart from them.
    QHash<QString, QString> chartNames;
};

// Where a reference stands: its user, its chart of the specification and
// the objects of that chart's lifelines by the lifelines' IDs.
struct Scope {
    QString user;
    QString chart;
    QHash<int, QString> lifelines;
};

QString childText(const QDomElement& element, const char* name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

bool hasChild(const QDomElement& element, const char* name)
{
    return !element.firstChildElement(QLatin1String(name)).isNull();
}

void add(Reading& r, const Scope& scope, AppItemKind kind, const QString& item, const QString& member = QString())
{
    // An empty ID names nothing; a member is kept even when its owner is
    // not known, as the file names it.
    if (item.isEmpty() && member.isEmpty())
        return;
    AppItemUse use;
    use.ref = AppItemRef{kind, item, member};
    use.user = r.where.isEmpty() ? scope.user : scope.user + QLatin1Char(' ') + r.where;
    use.chart = scope.chart;
    use.holder = r.holder;
    r.out.push_back(std::move(use));
}

// The object the property of a message or a run event belongs to: the
// sender's, or the receiver's when the User or the Env sends (as their
// readers find it).
QString propertyOwner(const QString& sender, const QString& receiver)
{
    return repRepository::IsUserOrEnv(sender) ? receiver : sender;
}

QString lifelineObject(const Scope& scope, const QString& text)
{
    const std::optional<int> id = xml::ParseInt(text);
    return id ? scope.lifelines.value(*id) : QString();
}

void walk(Reading& r, const QDomElement& element, Scope scope);

void walkChildren(Reading& r, const QDomElement& element, const Scope& scope)
{
    for (const QDomElement& child : xml::ChildElements(element))
        walk(r, child, scope);
}

void readChart(Reading& r, const QDomElement& chart, Scope scope)
{
    const QString name = childText(chart, "Name");
    scope.user = QStringLiteral("LSC ") + name;
    scope.chart = r.where.isEmpty() ? name : QString();
    scope.lifelines.clear();
    for (const QDomElement& line : xml::ChildElements(chart.firstChildElement(QStringLiteral("Instances")))) {
        if (const std::optional<int> id = xml::ParseInt(childText(line, "ID")))
            scope.lifelines.insert(*id, childText(line, "AppObjID"));
    }
    walkChildren(r, chart, scope);
}

void readSpecification(Reading& r, const QDomElement& specification, const Scope& scope)
{
    for (const QDomElement& useCase : xml::ChildElements(specification.firstChildElement(QStringLiteral("UseCases"))))
        for (const QDomElement& chart : xml::ChildElements(useCase.firstChildElement(QStringLiteral("LSCs"))))
            if (const std::optional<int> number = xml::ParseInt(childText(chart, "ID")))
                r.chartNames.insert(repRepository::RepIndex(elem_type::kChart, *number), childText(chart, "Name"));
    walkChildren(r, specification, scope);
}

void readFunction(Reading& r, const QDomElement& function, const Scope& scope)
{
    // Only a term of an implemented function names a function; without a
    // library's name it is the application's own.
    if (xml::ParseInt(childText(function, "Func_Kind")) != 3)
        return;
    const QString library = childText(function, "FuncLib_Name");
    if (hasChild(function, "FuncLib_Name"))
        add(r, scope, AppItemKind::Library, library);
    if (hasChild(function, "Implemented_Func"))
        add(r, scope, AppItemKind::Function, library, childText(function, "Implemented_Func"));
}

void walk(Reading& r, const QDomElement& element, Scope scope)
{
    const QString tag = element.tagName();
    // The lists that name only the chart's own lifelines and elements, and
    // its notes, hold no reference: a chart's largest lists are passed by.
    if (tag == QLatin1String("InstanceLocations") || tag == QLatin1String("InstanceIDs")
        || tag == QLatin1String("Notes"))
        return;
    if (tag == QLatin1String("Specification")) {
        readSpecification(r, element, scope);
    } else if (tag == QLatin1String("LSC")) {
        readChart(r, element, scope);
    } else if (tag == QLatin1String("Variable")) {
        const auto chart = r.chartNames.constFind(childText(element, "LSCID"));
        if (chart != r.chartNames.constEnd()) {
            scope.user = QStringLiteral("LSC ") + chart.value();
            scope.chart = r.where.isEmpty() ? chart.value() : QString();
        } else if (scope.user.isEmpty()) {
            scope.user = QStringLiteral("Variable ") + childText(element, "strName");
        }
        add(r, scope, AppItemKind::Item, childText(element, "TypeID"));
    } else if (tag == QLatin1String("Instance") || tag == QLatin1String("AbsInstance")) {
        add(r, scope, AppItemKind::Item, childText(element, "AppObjID"));
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("Message")) {
        if (hasChild(element, "ToProperty"))
            add(r, scope, AppItemKind::Property,
                propertyOwner(lifelineObject(scope, childText(element, "FromInst")),
                              lifelineObject(scope, childText(element, "ToInst"))),
                childText(element, "ToProperty"));
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("MethodInfo")) {
        const QString object = childText(element, "Object");
        add(r, scope, AppItemKind::Item, object);
        if (hasChild(element, "Method"))
            add(r, scope, AppItemKind::Method, object, childText(element, "Method"));
    } else if (tag == QLatin1String("FunctionInfo")) {
        readFunction(r, element, scope);
    } else if (tag == QLatin1String("CondSection")) {
        const QString object = childText(element, "ObjID");
        add(r, scope, AppItemKind::Item, object);
        if (hasChild(element, "PropID"))
            add(r, scope, AppItemKind::Property, object, childText(element, "PropID"));
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("Assignment")) {
        const QString object = childText(element, "AppObjID");
        add(r, scope, AppItemKind::Item, object);
        if (hasChild(element, "Property"))
            add(r, scope, AppItemKind::Property, object, childText(element, "Property"));
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("DefaultAssumption")) {
        scope.user = QStringLiteral("Default Assumption: ") + childText(element, "Name");
        scope.chart.clear();
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("Configuration")) {
        scope.user = QStringLiteral("Jump Start ") + childText(element, "Name");
        scope.chart.clear();
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("ObjectConfig")) {
        const QString object = childText(element, "ObjID");
        add(r, scope, AppItemKind::Item, object);
        for (const QDomElement& entry : xml::ChildElements(element.firstChildElement(QStringLiteral("PropertyConfigs"))))
            add(r, scope, AppItemKind::Property, object, childText(entry, "PropID"));
    } else if (tag == QLatin1String("Run")) {
        scope.user = QStringLiteral("Run ") + childText(element, "Name");
        scope.chart.clear();
        walkChildren(r, element, scope);
    } else if (tag == QLatin1String("RunEvent")) {
        const QString sender = childText(element, "FromObjID");
        const QString receiver = childText(element, "ToObjID");
        add(r, scope, AppItemKind::Item, sender);
        add(r, scope, AppItemKind::Item, receiver);
        // An empty ToProperty names none, as the event's reader takes it.
        if (const QString property = childText(element, "ToProperty"); !property.trimmed().isEmpty())
            add(r, scope, AppItemKind::Property, propertyOwner(sender, receiver), property);
        if (hasChild(element, "Method"))
            add(r, scope, AppItemKind::Method, receiver, childText(element, "Method"));
    } else {
        walkChildren(r, element, scope);
    }
}

} // namespace

void ItemIndex::Read(const QDomElement& written, const QString& where, int holder, std::vector<AppItemUse>& out)
{
    Reading r{out, where, holder, {}};
    walk(r, written, Scope());
}

std::vector<AppItemUse> ItemIndex::Uses()
{
    std::vector<AppItemUse> out;
    // The repository's specification first: the work's own, refusing.
    if (Singletons::Exists<repRepository>())
        if (const auto& specification = Singletons::Get<repRepository>().Specification()) {
            QDomDocument doc;
            Read(specification->SaveXML(doc), QString(), kSpecification, out);
        }
    for (const auto& [id, holder] : ItemHolders::All()) {
        if (!holder->write)
            continue;
        const int number = id;
        holder->write([&out, number](const QDomElement& written, const QString& where) {
            Read(written, where, number, out);
        });
    }
    return out;
}

QString ItemIndex::Label(const AppItemRef& ref)
{
    switch (ref.kind) {
    case AppItemKind::Item:
        return ref.item;
    case AppItemKind::Property:
        return QStringLiteral("property %1 of %2").arg(ref.member, ref.item);
    case AppItemKind::Method:
        return QStringLiteral("method %1 of %2").arg(ref.member, ref.item);
    case AppItemKind::Library:
        return QStringLiteral("library %1").arg(ref.item);
    case AppItemKind::Function:
        return QStringLiteral("function %1 of %2")
            .arg(ref.member, ref.item.isEmpty() ? QStringLiteral("the application's own library") : ref.item);
    }
    return ref.item;
}

namespace {

ItemIndex::ReadingScope*& openReading()
{
    static ItemIndex::ReadingScope* open = nullptr;
    return open;
}

} // namespace

ItemIndex::ReadingScope::ReadingScope() : m_previous(openReading())
{
    openReading() = this;
}

ItemIndex::ReadingScope::~ReadingScope()
{
    openReading() = m_previous;
}

void ItemIndex::NoteRead(const QDomElement& element)
{
    ReadingScope* scope = openReading();
    if (!scope)
        return;
    const std::size_t before = scope->m_uses.size();
    Read(element, QString(), kSpecification, scope->m_uses);
    const QString chart = element.tagName() == QLatin1String("Variable") ? childText(element, "LSCID") : QString();
    scope->m_variableCharts.resize(before);
    scope->m_variableCharts.resize(scope->m_uses.size(), chart);
}

QStringList ItemIndex::Dangling(const ReadingScope& read, const repSpecification& specification,
                                const repApplication& app)
{
    QStringList lines;
    if (app.GUIObjects() == 0 && app.IntObjects() == 0 && app.Classes() == 0)
        return lines;
    // Each reference is looked up once.
    QHash<QString, bool> known;
    for (std::size_t i = 0; i < read.m_uses.size(); ++i) {
        const AppItemUse& use = read.m_uses[i];
        // A function is found by its library's name once the library loads;
        // what the program numbers is told.
        if (use.ref.kind == AppItemKind::Library || use.ref.kind == AppItemKind::Function)
            continue;
        const QString key = QString::number(int(use.ref.kind)) + QLatin1Char('|') + use.ref.item + QLatin1Char('|')
            + use.ref.member;
        auto found = known.find(key);
        if (found == known.end())
            found = known.insert(key, !app.Describe(use.ref).isEmpty());
        if (found.value())
            continue;
        QString user = use.user;
        if (const QString& chartID = read.m_variableCharts[i]; !chartID.isEmpty())
            if (const auto chart = specification.GetLSCByID(chartID))
                user = QStringLiteral("LSC ") + chart->Name();
        const QString line = user + QStringLiteral(": ") + Label(use.ref);
        if (!lines.contains(line))
            lines << line;
    }
    return lines;
}

QStringList ItemIndex::ReferenceElements()
{
    return {
        QStringLiteral("Instance/AppObjID"),      QStringLiteral("AbsInstance/AppObjID"),
        QStringLiteral("Message/ToProperty"),     QStringLiteral("MethodInfo/Object"),
        QStringLiteral("MethodInfo/Method"),      QStringLiteral("FunctionInfo/FuncLib_Name"),
        QStringLiteral("FunctionInfo/Implemented_Func"), QStringLiteral("CondSection/ObjID"),
        QStringLiteral("CondSection/PropID"),     QStringLiteral("Assignment/AppObjID"),
        QStringLiteral("Assignment/Property"),    QStringLiteral("Variable/TypeID"),
        QStringLiteral("ObjectConfig/ObjID"),     QStringLiteral("PropertyConfig/PropID"),
        QStringLiteral("RunEvent/FromObjID"),     QStringLiteral("RunEvent/ToObjID"),
        QStringLiteral("RunEvent/ToProperty"),    QStringLiteral("RunEvent/Method"),
    };
}

QStringList ItemIndex::PlainElements()
{
    // What the writers of the specification, its charts, jump starts and
    // default assumptions, and of runs write besides the references.
    return {
        // AbsInstance
        QStringLiteral("AbsInstance/ID"),
        // AbsInstances
        QStringLiteral("AbsInstances/AbsInstance"),
        // Assignment
        QStringLiteral("Assignment/DisplayOrder"), QStringLiteral("Assignment/FunctionInfo"),
        QStringLiteral("Assignment/ID"), QStringLiteral("Assignment/InstanceIDs"),
        QStringLiteral("Assignment/Kind"), QStringLiteral("Assignment/OwnerSubLSC"),
        QStringLiteral("Assignment/Position"), QStringLiteral("Assignment/VarID"),
        QStringLiteral("Assignment/strValue"),
        // Assignments
        QStringLiteral("Assignments/Assignment"),
        // CondSection
        QStringLiteral("CondSection/FunctionInfo"), QStringLiteral("CondSection/ID"),
        QStringLiteral("CondSection/LHSVarID"), QStringLiteral("CondSection/Operator"),
        QStringLiteral("CondSection/RHSKind"), QStringLiteral("CondSection/RHSVarID"),
        QStringLiteral("CondSection/SectionKind"), QStringLiteral("CondSection/SelectProbability"),
        QStringLiteral("CondSection/ShowObjectName"), QStringLiteral("CondSection/strValue"),
        // CondSections
        QStringLiteral("CondSections/CondSection"),
        // Condition
        QStringLiteral("Condition/DisplayOrder"), QStringLiteral("Condition/Expression"),
        QStringLiteral("Condition/Forbidden"), QStringLiteral("Condition/ForbiddenLevel"),
        QStringLiteral("Condition/ForbiddenScope"), QStringLiteral("Condition/ID"),
        QStringLiteral("Condition/InstanceIDs"), QStringLiteral("Condition/OwnerSubLSC"),
        QStringLiteral("Condition/Position"), QStringLiteral("Condition/Symbolic"),
        QStringLiteral("Condition/Temperature"), QStringLiteral("Condition/UseDefaultAssumption"),
        // Conditions
        QStringLiteral("Conditions/Condition"),
        // Configuration
        QStringLiteral("Configuration/AutoApply"), QStringLiteral("Configuration/ID"),
        QStringLiteral("Configuration/Name"), QStringLiteral("Configuration/ObjectConfigs"),
        // DefaultAssumption
        QStringLiteral("DefaultAssumption/Expression"), QStringLiteral("DefaultAssumption/ID"),
        QStringLiteral("DefaultAssumption/Name"),
        // DefaultAssumptions
        QStringLiteral("DefaultAssumptions/DefaultAssumption"),
        // Expression
        QStringLiteral("Expression/CondSections"), QStringLiteral("Expression/ID"),
        // Forbiddens
        QStringLiteral("Forbiddens/Condition"), QStringLiteral("Forbiddens/Message"),
        // FunctionInfo
        QStringLiteral("FunctionInfo/Func_Kind"), QStringLiteral("FunctionInfo/Parameters"),
        QStringLiteral("FunctionInfo/String_Func"), QStringLiteral("FunctionInfo/With_Params"),
        // InitConfigurations
        QStringLiteral("InitConfigurations/Configuration"),
        // InstLocation
        QStringLiteral("InstLocation/LSCElemID"), QStringLiteral("InstLocation/LocationKind"),
        QStringLiteral("InstLocation/Order"), QStringLiteral("InstLocation/Temperature"),
        // Instance
        QStringLiteral("Instance/Condition"), QStringLiteral("Instance/ID"),
        QStringLiteral("Instance/InstanceLocations"), QStringLiteral("Instance/Position"),
        QStringLiteral("Instance/Quantification"), QStringLiteral("Instance/Symbolic"),
        // InstanceIDs
        QStringLiteral("InstanceIDs/InstID"),
        // InstanceLocations
        QStringLiteral("InstanceLocations/InstLocation"),
        // Instances
        QStringLiteral("Instances/Instance"),
        // LSC
        QStringLiteral("LSC/AbsInstances"), QStringLiteral("LSC/Assignments"), QStringLiteral("LSC/Conditions"),
        QStringLiteral("LSC/DefaultAssumptionID"), QStringLiteral("LSC/Description"),
        QStringLiteral("LSC/Forbiddens"), QStringLiteral("LSC/ID"), QStringLiteral("LSC/Instances"),
        QStringLiteral("LSC/IsStrict"), QStringLiteral("LSC/IsTraced"), QStringLiteral("LSC/Messages"),
        QStringLiteral("LSC/Mode"), QStringLiteral("LSC/Name"), QStringLiteral("LSC/Notes"),
        QStringLiteral("LSC/ParticipateInExecution"), QStringLiteral("LSC/ShowForbidden"),
        QStringLiteral("LSC/ShowInExecution"), QStringLiteral("LSC/SubLSCs"), QStringLiteral("LSC/TraceKind"),
        // LSCs
        QStringLiteral("LSCs/LSC"),
        // Message
        QStringLiteral("Message/DisplayOrder"), QStringLiteral("Message/Forbidden"),
        QStringLiteral("Message/ForbiddenLevel"), QStringLiteral("Message/ForbiddenScope"),
        QStringLiteral("Message/ForbiddenSubchartID"), QStringLiteral("Message/FromInst"),
        QStringLiteral("Message/FunctionInfo"), QStringLiteral("Message/ID"), QStringLiteral("Message/MessageKind"),
        QStringLiteral("Message/MethodInfo"), QStringLiteral("Message/OwnerSubLSC"),
        QStringLiteral("Message/Position"), QStringLiteral("Message/Symbolic"),
        QStringLiteral("Message/Temperature"), QStringLiteral("Message/ToInst"), QStringLiteral("Message/Value"),
        QStringLiteral("Message/VarID"),
        // Messages
        QStringLiteral("Messages/Message"),
        // MethodInfo
        QStringLiteral("MethodInfo/Parameters"),
        // Note
        QStringLiteral("Note/HiddenText"), QStringLiteral("Note/ID"), QStringLiteral("Note/Left"),
        QStringLiteral("Note/LineX"), QStringLiteral("Note/LineY"), QStringLiteral("Note/Text"),
        QStringLiteral("Note/Top"), QStringLiteral("Note/URL"),
        // Notes
        QStringLiteral("Notes/Note"),
        // ObjectConfig
        QStringLiteral("ObjectConfig/ID"), QStringLiteral("ObjectConfig/PropertyConfigs"),
        // ObjectConfigs
        QStringLiteral("ObjectConfigs/ObjectConfig"),
        // Parameters
        QStringLiteral("Parameters/Param1"), QStringLiteral("Parameters/Param2"),
        QStringLiteral("Parameters/Param3"), QStringLiteral("Parameters/Param4"),
        QStringLiteral("Parameters/Param5"),
        // PropertyConfig
        QStringLiteral("PropertyConfig/ID"), QStringLiteral("PropertyConfig/strValue"),
        // PropertyConfigs
        QStringLiteral("PropertyConfigs/PropertyConfig"),
        // Run
        QStringLiteral("Run/ID"), QStringLiteral("Run/Name"), QStringLiteral("Run/RunEvents"),
        // RunEvent
        QStringLiteral("RunEvent/EventKind"), QStringLiteral("RunEvent/ID"), QStringLiteral("RunEvent/Param1"),
        QStringLiteral("RunEvent/Param2"), QStringLiteral("RunEvent/Param3"), QStringLiteral("RunEvent/Param4"),
        QStringLiteral("RunEvent/Param5"), QStringLiteral("RunEvent/Value"),
        // RunEvents
        QStringLiteral("RunEvents/RunEvent"),
        // Scenario_Rec
        QStringLiteral("Scenario_Rec/Description"), QStringLiteral("Scenario_Rec/ID"),
        QStringLiteral("Scenario_Rec/Name"),
        // Scenario_Recs
        QStringLiteral("Scenario_Recs/Scenario_Rec"),
        // Specification
        QStringLiteral("Specification/DefaultAssumptions"), QStringLiteral("Specification/InitConfigurations"),
        QStringLiteral("Specification/LastOpenedLSCID"), QStringLiteral("Specification/Scenario_Recs"),
        QStringLiteral("Specification/SymbolTable"), QStringLiteral("Specification/UseCases"),
        // SubChartEnd
        QStringLiteral("SubChartEnd/DisplayOrder"), QStringLiteral("SubChartEnd/ID"),
        QStringLiteral("SubChartEnd/Position"),
        // SubLSC
        QStringLiteral("SubLSC/Description"), QStringLiteral("SubLSC/DisplayOrder"), QStringLiteral("SubLSC/ID"),
        QStringLiteral("SubLSC/InstanceIDs"), QStringLiteral("SubLSC/IsSubchart"), QStringLiteral("SubLSC/Kind"),
        QStringLiteral("SubLSC/LoopTimes"), QStringLiteral("SubLSC/Name"), QStringLiteral("SubLSC/OwnerSubLSC"),
        QStringLiteral("SubLSC/Position"), QStringLiteral("SubLSC/PrevBrotherLSC"),
        QStringLiteral("SubLSC/SubChartEnd"),
        // SubLSCs
        QStringLiteral("SubLSCs/SubLSC"),
        // SymbolTable
        QStringLiteral("SymbolTable/Variables"),
        // UseCase
        QStringLiteral("UseCase/Description"), QStringLiteral("UseCase/ID"), QStringLiteral("UseCase/LSCs"),
        QStringLiteral("UseCase/Name"),
        // UseCases
        QStringLiteral("UseCases/UseCase"),
        // Variable
        QStringLiteral("Variable/ID"), QStringLiteral("Variable/IsConstant"), QStringLiteral("Variable/LSCID"),
        QStringLiteral("Variable/strName"), QStringLiteral("Variable/strValue"),
        // Variables
        QStringLiteral("Variables/Variable"),
    };
}

} // namespace korrin
