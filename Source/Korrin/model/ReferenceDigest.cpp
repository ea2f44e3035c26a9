/*
 * Feeds what a specification refers to in the application into a digest, and separately lists one
 * chart's references as uses. The digest functions add values in a fixed order, with a count or a
 * presence flag before parts that may be absent. ChartUses picks a chart's elements through the
 * same writtenElement as Chart, but finds property owners through the lifelines and drops
 * references that name nothing. No state is kept between calls: results go into the caller's
 * digest or the returned vector.
 */
#include "model/ReferenceDigest.h"

#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repFunctionInfo.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "core/ItemDigest.h"
#include "model/ElementKinds.h"
#include "model/ItemIndex.h"
#include "model/clsAssumptionList.h"
#include "model/repAbsInstance.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSpecification.h"
#include "model/repRepository.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>

#include <optional>

namespace korrin {

namespace {

// What the element's child of that name holds: whether it is written, and
// its text.
void child(const QDomElement& element, const char* name, ItemDigest& digest)
{
    const QDomElement found = element.firstChildElement(QLatin1String(name));
    // A missing child adds false alone, an empty one adds true and an empty text, so the two stay
    // apart.
    digest.Add(!found.isNull());
    if (!found.isNull())
        digest.Add(found.text());
}

// A member a reference names as its writer writes it: the number of the
// member set, else the text read that named none. The number is taken
// rather than the text made of it, which a question would make anew for
// every reference.
template <class Member>
void member(const Member* set, const QString& read, ItemDigest& digest)
{
    // The flag keeps a set member apart from a text that named none: member 7 adds true and 7, the
    // unresolved text "7" adds false and "7". A reference that becomes resolved therefore adds
    // different values even when its number stays the same.
    digest.Add(set != nullptr);
    if (set)
        digest.Add(set->ID());
    else
        digest.Add(read);
}

// The owner of the property is not added here. It follows from the two lifeline texts together
// with the lifelines' objects, which Chart adds before any element.
void message(const repMessage& message, ItemDigest& digest)
{
    digest.Add(LSCKind::Message);
    digest.Add(message.FromInstText());
    digest.Add(message.ToInstText());
    member(message.ToPropertyPtr(), message.UnresolvedToProperty(), digest);
    ReferenceDigest::FunctionTerm(message.FuncInfoPtr(), digest);
    const repMethodInfo* call = message.MethodInfoPtr();
    digest.Add(call != nullptr);
    if (call) {
        digest.Add(call->ObjectIDText());
        member(call->Method().get(), call->UnresolvedMethod(), digest);
    }
}

// Chart also calls this for a symbolic lifeline's binding condition, so a binding adds the
// condition kind too.
void condition(const repCondition& condition, ItemDigest& digest)
{
    digest.Add(LSCKind::Condition);
    ReferenceDigest::Expression(condition.Expression().get(), digest);
}

// Kinds other than function and property add nothing beyond their kind number.
void assignment(const repAssignment& assignment, ItemDigest& digest)
{
    digest.Add(LSCKind::Assignment);
    const int kind = assignment.AssignmentKind();
    digest.Add(kind);
    if (kind == repAssignment::kFunction) {
        const std::shared_ptr<repFunctionInfo> term = assignment.FuncInfo();
        ReferenceDigest::FunctionTerm(term.get(), digest);
        // FunctionTerm has already added false for the missing term; the text follows so that two
        // different unresolved terms do not add the same values.
        if (!term)
            digest.Add(assignment.UnresolvedFunctionInfo());
    } else if (kind == repAssignment::kProperty) {
        digest.Add(assignment.ObjectIDText());
        member(assignment.AppProperty().get(), assignment.UnresolvedProperty(), digest);
    }
}

// An element of the chart's main order (`main`) or of its forbidden
// elements as the chart's writer writes it: messages, conditions,
// assignments and constructs in the main order, messages and conditions
// among the forbidden ones; a construct writes no reference. The kind
// settles the class of every element but a construct (ElementCasts.h).
struct WrittenElement {
    // At most one of the three pointers is set. All stay null for a null element, for a construct
    // or its end, and for an assignment among the forbidden elements. They own nothing and hold
    // only as long as the chart keeps the element.
    const repMessage* message = nullptr;
    const repCondition* condition = nullptr;
    const repAssignment* assignment = nullptr;
};

// For the three plain kinds the class follows from the kind, so a static cast is enough. This
// rests on the kind and the class agreeing: an element of another class that reported the message
// kind would be read as a message.
WrittenElement writtenElement(const ILSCElement* element, bool main)
{
    WrittenElement written;
    if (!element)
        return written;
    const int kind = element->Kind();
    if (kind == LSCKind::Message) {
        written.message = static_cast<const repMessage*>(element);
    } else if (kind == LSCKind::Condition) {
        written.condition = static_cast<const repCondition*>(element);
    } else if (kind == LSCKind::Assignment) {
        if (main)
            written.assignment = static_cast<const repAssignment*>(element);
    } else if (!LSCKind::IsSubLSCKind(kind) && kind != LSCKind::SubChartEnd) {
        // Only kinds that are neither one of the three above nor a construct or its end arrive
        // here, and the class is found by trying. Each cast gives null when it does not fit, which
        // leaves the field null for the next attempt.
        if ((written.message = dynamic_cast<const repMessage*>(element)))
            return written;
        if ((written.condition = dynamic_cast<const repCondition*>(element)))
            return written;
        if (main)
            written.assignment = dynamic_cast<const repAssignment*>(element);
    }
    return written;
}

// An element that writes no reference still adds a 0 in its place, so moving a message across a
// construct changes the order of the values added.
void element(const ILSCElement* e, bool main, ItemDigest& digest)
{
    const WrittenElement written = writtenElement(e, main);
    if (written.message)
        message(*written.message, digest);
    else if (written.condition)
        condition(*written.condition, digest);
    else if (written.assignment)
        assignment(*written.assignment, digest);
    else
        digest.Add(0);
}

// --- A chart's references read from the model --------------------------------

// Where the references of one chart stand, and where they go.
struct ChartReading {
    // A reference to the caller's vector, which must outlive this reading; the other fields are
    // copies.
    std::vector<AppItemUse>& out;
    QString user;
    QString chart;
    // The objects of the chart's lifelines by the lifelines' numbers.
    QHash<int, QString> lifelines;

    // Duplicates are kept: two messages that name one object give two uses, in the order they are
    // read. Only a use with both IDs empty is dropped, so callers that pass an owner must check
    // for themselves that an optional member is not empty.
    void add(AppItemKind kind, const QString& item, const QString& member = QString())
    {
        // As the index reads a written reference: an empty ID names nothing,
        // a member is kept without its owner.
        if (item.isEmpty() && member.isEmpty())
            return;
        AppItemUse use;
        use.ref = AppItemRef{kind, item, member};
        use.user = user;
        use.chart = chart;
        use.holder = ItemIndex::kSpecification;
        out.push_back(std::move(use));
    }
    // Looks up by number, not by text, so the map has to be filled before the first call. A text
    // that is no number, or a number without a lifeline, gives an empty object.
    QString lifelineObject(const QString& text) const
    {
        const std::optional<int> id = xml::ParseInt(text);
        return id ? lifelines.value(*id) : QString();
    }
};

// A function term of the kind that calls an implemented function: the
// library's name where one is written, and the function, of that library
// (of the application's own without a name).
void readCall(ChartReading& r, bool library, const QString& libraryName, bool function, const QString& functionText)
{
    // Library "Math" with function "Sin" lists the library "Math" and the function "Sin" under
    // "Math". Without a library only the function is listed, with an empty owner. A library that
    // is written but has an empty name is dropped by add.
    const QString named = library ? libraryName : QString();
    if (library)
        r.add(AppItemKind::Library, named);
    if (function)
        r.add(AppItemKind::Function, named, functionText);
}

// Terms of other kinds list nothing here, whereas FunctionTerm adds its values whatever the kind.
void readTerm(ChartReading& r, const repFunctionInfo* term)
{
    if (!term || term->FuncKind() != repFunctionInfo::kImpFunc)
        return;
    const repFunctionInfo::WrittenCall call = term->Call();
    readCall(r, call.library, call.libraryName, call.function, call.functionText);
}

// Counterpart of readTerm for a term that was kept as XML because it was not resolved; both end in
// readCall and so list the same uses for the same call.
void readTermElement(ChartReading& r, const QDomElement& element)
{
    // A missing or unreadable kind parses to an empty optional, which equals no number, so such a
    // term is skipped.
    if (xml::ParseInt(element.firstChildElement(QStringLiteral("Func_Kind")).text()) != repFunctionInfo::kImpFunc)
        return;
    const QDomElement library = element.firstChildElement(QStringLiteral("FuncLib_Name"));
    const QDomElement function = element.firstChildElement(QStringLiteral("Implemented_Func"));
    readCall(r, !library.isNull(), library.text(), !function.isNull(), function.text());
}

// Lists, section by section, the object, its property and then the function term. A null
// expression counts as one without sections. Sections are numbered from 1.
void readExpression(ChartReading& r, const repCondExpression* expression)
{
    const int sections = expression ? expression->Sections() : 0;
    for (int i = 1; i <= sections; ++i) {
        const std::shared_ptr<repCondSection> section = expression->Section(i);
        if (!section)
            continue;
        const QString object = section->ObjectID();
        r.add(AppItemKind::Item, object);
        // The check is needed because add drops a use only when both IDs are empty: with an object
        // set, an empty property would be listed as a property use that names none.
        if (const QString property = section->PropIDText(); !property.isEmpty())
            r.add(AppItemKind::Property, object, property);
        // The resolved term wins; the kept XML is read only when there is none. Expression makes
        // the same choice for the digest.
        if (const auto& term = section->FunctionInfo())
            readTerm(r, term.get());
        else if (const QDomDocument* kept = section->UnresolvedFunctionInfo())
            readTermElement(r, kept->documentElement());
    }
}

void readMessage(ChartReading& r, const repMessage& message)
{
    if (const QString property = message.ToPropertyText(); !property.isEmpty()) {
        const QString sender = r.lifelineObject(message.FromInstText());
        const QString receiver = r.lifelineObject(message.ToInstText());
        // The property belongs to the sender unless that is the user or the environment, in which
        // case it belongs to the receiver. With the user on lifeline 1 and object 7 on lifeline 2,
        // property 3 is listed under object 7 whether the message runs from 1 to 2 or from 2 to 1.
        r.add(AppItemKind::Property, repRepository::IsUserOrEnv(sender) ? receiver : sender, property);
    }
    readTerm(r, message.FuncInfoPtr());
    if (const repMethodInfo* call = message.MethodInfoPtr()) {
        const QString object = call->ObjectIDText();
        r.add(AppItemKind::Item, object);
        r.add(AppItemKind::Method, object, call->MethodText());
    }
}

void readAssignment(ChartReading& r, const repAssignment& assignment)
{
    const QString object = assignment.ObjectIDText();
    r.add(AppItemKind::Item, object);
    if (const QString property = assignment.PropertyText(); !property.isEmpty())
        r.add(AppItemKind::Property, object, property);
    // The function term matters for the function kind alone; a term left on an assignment of
    // another kind is not listed.
    if (assignment.AssignmentKind() != repAssignment::kFunction)
        return;
    if (const std::shared_ptr<repFunctionInfo> term = assignment.FuncInfo()) {
        readTerm(r, term.get());
    } else if (!assignment.UnresolvedFunctionInfo().isEmpty()) {
        // An assignment keeps its unresolved term as text, where a condition section keeps a
        // parsed document, so it has to be loaded first. Text that does not load lists nothing.
        const xml::LoadResult kept = xml::LoadText(assignment.UnresolvedFunctionInfo());
        if (kept.ok())
            readTermElement(r, kept.document.documentElement());
    }
}

} // namespace

std::vector<AppItemUse> ReferenceDigest::ChartUses(const repLSC& chart)
{
    std::vector<AppItemUse> out;
    // For a chart named "Login" each use carries the user "LSC Login" and the chart "Login". The
    // reading writes straight into out, which is returned at the end.
    ChartReading r{out, QStringLiteral("LSC ") + chart.Name(), chart.Name(), {}};
    // This pass must be complete before any message is read, since readMessage finds property
    // owners through the map. Lifelines whose ID is no number are left out of it, and of two with
    // the same number the later one stays.
    for (int c = 1; c <= chart.Instances(); ++c)
        if (const repInstance* line = chart.InstancePtr(c))
            if (const std::optional<int> id = xml::ParseInt(line->IDText()))
                r.lifelines.insert(*id, line->AppObjectIDText());
    // In the order the written chart holds them: the lifelines, the
    // frames, then the messages, the conditions and the assignments of the
    // main order, then the forbidden elements.
    for (int c = 1; c <= chart.Instances(); ++c)
        if (const repInstance* line = chart.InstancePtr(c)) {
            // Lifelines with an empty object ID list nothing. A binding condition is read only for
            // a symbolic lifeline, as in Chart.
            r.add(AppItemKind::Item, line->AppObjectIDText());
            if (line->Symbolic())
                if (const std::shared_ptr<repCondition> binding = line->BindingCondition())
                    readExpression(r, binding->Expression().get());
        }
    for (int i = 1; i <= chart.AbsInstances(); ++i)
        if (const std::shared_ptr<repAbsInstance> frame = chart.AbsInstance(i))
            r.add(AppItemKind::Item, frame->AppObjectID());
    // Three passes over the same main order group the uses by class: with a condition at 1 and a
    // message at 2, the message's uses still come first. Merging the loops would change the order
    // of the result.
    for (int d = 1; d <= chart.Elements(); ++d)
        if (const repMessage* message = writtenElement(chart.ElementPtr(d), true).message)
            readMessage(r, *message);
    for (int d = 1; d <= chart.Elements(); ++d)
        if (const repCondition* condition = writtenElement(chart.ElementPtr(d), true).condition)
            readExpression(r, condition->Expression().get());
    for (int d = 1; d <= chart.Elements(); ++d)
        if (const repAssignment* assignment = writtenElement(chart.ElementPtr(d), true).assignment)
            readAssignment(r, *assignment);
    // One pass is enough here, so forbidden messages and conditions stay mixed in their own order.
    // Passing false keeps assignments out.
    for (int d = 1; d <= chart.Forbiddens(); ++d) {
        const WrittenElement written = writtenElement(chart.ForbiddenPtr(d), false);
        if (written.message)
            readMessage(r, *written.message);
        else if (written.condition)
            readExpression(r, written.condition->Expression().get());
    }
    return out;
}

// The flags are added beside the texts so that a library not written differs from one written with
// an empty name. A null term adds false and nothing else.
void ReferenceDigest::FunctionTerm(const repFunctionInfo* term, ItemDigest& digest)
{
    digest.Add(term != nullptr);
    if (!term)
        return;
    digest.Add(term->FuncKind());
    const repFunctionInfo::WrittenCall call = term->Call();
    digest.Add(call.library);
    digest.Add(call.libraryName);
    digest.Add(call.function);
    digest.Add(call.functionText);
}

// The kind goes in as its text, not as a number, and each child has its own flag. The values
// therefore need not match those FunctionTerm adds for the same call; Expression adds a flag that
// tells which form follows.
void ReferenceDigest::FunctionElement(const QDomElement& element, ItemDigest& digest)
{
    child(element, "Func_Kind", digest);
    child(element, "FuncLib_Name", digest);
    child(element, "Implemented_Func", digest);
}

// A null expression and one without sections both add a single 0, so the digest does not tell them
// apart.
void ReferenceDigest::Expression(const repCondExpression* expression, ItemDigest& digest)
{
    const int sections = expression ? expression->Sections() : 0;
    digest.Add(sections);
    for (int i = 1; i <= sections; ++i) {
        const std::shared_ptr<repCondSection> section = expression->Section(i);
        digest.Add(section != nullptr);
        if (!section)
            continue;
        digest.Add(section->ObjectID());
        const int kind = section->SectionKind();
        digest.Add(kind);
        // The property is added only for sections of the property kind, while the function term
        // below is added for each section, as false when there is none.
        if (kind == repCondSection::kProperty)
            member(section->AppProperty().get(), section->UnresolvedPropID(), digest);
        FunctionTerm(section->FunctionInfo().get(), digest);
        // Kept XML is considered only without a resolved term. The flag is added in both cases,
        // which keeps the sequence readable in one way.
        const QDomDocument* kept = section->FunctionInfo() ? nullptr : section->UnresolvedFunctionInfo();
        digest.Add(kept != nullptr);
        if (kept)
            FunctionElement(kept->documentElement(), digest);
    }
}

// The name is part of the digest because each use from ChartUses carries it, so a renamed chart
// must not look unchanged. The chart's ID is not added here; Variables adds it.
void ReferenceDigest::Chart(const repLSC& chart, ItemDigest& digest)
{
    digest.Add(chart.Name());
    const int lines = chart.Instances();
    digest.Add(lines);
    for (int c = 1; c <= lines; ++c) {
        const repInstance* line = chart.InstancePtr(c);
        digest.Add(line != nullptr);
        if (!line)
            continue;
        // The lifeline's own number matters as well as its object, since messages name their ends
        // by lifeline.
        digest.Add(line->IDText());
        digest.Add(line->AppObjectIDText());
        // The binding condition is written only for a symbolic lifeline.
        const repCondition* binding = line->Symbolic() ? line->BindingCondition().get() : nullptr;
        // A binding condition left on a lifeline that is not symbolic counts as absent, so
        // changing it does not alter the digest.
        digest.Add(binding != nullptr);
        if (binding)
            condition(*binding, digest);
    }
    const int frames = chart.AbsInstances();
    digest.Add(frames);
    for (int i = 1; i <= frames; ++i) {
        const std::shared_ptr<repAbsInstance> frame = chart.AbsInstance(i);
        digest.Add(frame != nullptr);
        if (frame)
            digest.Add(frame->AppObjectID());
    }
    const int elements = chart.Elements();
    digest.Add(elements);
    for (int d = 1; d <= elements; ++d) {
        element(chart.ElementPtr(d), true, digest);
    }
    // The forbidden elements have their own count, so an element moved there from the main order
    // changes both counts even where its own values stay the same.
    const int forbiddens = chart.Forbiddens();
    digest.Add(forbiddens);
    for (int d = 1; d <= forbiddens; ++d) {
        element(chart.ForbiddenPtr(d), false, digest);
    }
}

// Adds the chart, the name and the type of one variable unconditionally; the choice of which
// variables count is made in Variables alone.
void ReferenceDigest::Variable(const repVariable& variable, ItemDigest& digest)
{
    digest.Add(variable.LSCID());
    digest.Add(variable.Name());
    digest.Add(variable.TypeIDText());
}

void ReferenceDigest::Variables(const repSpecification& specification, ItemDigest& digest)
{
    // Which variables are written follows from the charts' IDs and the
    // variables' charts (those of run-time charts the specification does
    // not hold are not); a written variable's user is its chart, found by
    // the chart's ID as written among every chart the specification holds,
    // or else the variable by its name.
    QSet<QString> named;
    // The charts' ID texts exactly as held, while named has them in the form the writer gives
    // them.
    QSet<QString> held;
    bool heldAsNamed = true;
    for (int u = 1; u <= specification.UseCases(); ++u) {
        const std::shared_ptr<repUseCase> useCase = specification.UseCase(u);
        const int charts = useCase ? useCase->LSCs() : 0;
        // A null use case counts as one with no charts, so its place still shows in the digest.
        digest.Add(charts);
        for (int c = 1; c <= charts; ++c) {
            const std::shared_ptr<repLSC> chart = useCase->LSC(c);
            digest.Add(chart != nullptr);
            if (!chart)
                continue;
            digest.Add(chart->IDText());
            digest.Add(chart->Name());
            // Turning the ID into its number and back gives the written form. One chart whose text
            // differs from it is enough to clear heldAsNamed for good.
            const QString asWritten = repRepository::RepIndex(
                elem_type::kChart, repRepository::RevRepIndex(elem_type::kChart, chart->IDText()));
            heldAsNamed = heldAsNamed && asWritten == chart->IDText();
            named.insert(asWritten);
            held.insert(chart->IDText());
        }
    }
    // While each ID equals its written form the two sets have the same content and either would
    // do; otherwise run-time charts must be looked up by the text they are held under.
    const QSet<QString>& chartIDs = heldAsNamed ? named : held;
    const repSymbolTable& table = specification.SymbolTable();
    for (int i = 1; i <= table.Variables(); ++i) {
        const std::shared_ptr<repVariable> variable = table.Variable(i);
        if (!variable)
            continue;
        const QString& chart = variable->LSCIDText();
        const bool ofNamed = named.contains(chart);
        // A variable is skipped only if its chart is not among the named ones, its ID is a
        // chart's, the number lies in the run-time range and no held chart has that ID. A variable
        // of an absent chart below that range still counts. No variable count is added, so skipped
        // variables leave the digest as it was.
        if (!ofNamed && repRepository::ElemType(chart) == elem_type::kChart
            && repRepository::RevRepIndex(elem_type::kChart, chart) >= repSpecification::kFirstRunTimeChart
            && !chartIDs.contains(chart))
            continue;
        // The name is added only where it serves as the user. Renaming a variable of a named chart
        // thus leaves these values unchanged, while changing its type does not.
        digest.Add(chart);
        digest.Add(variable->TypeIDText());
        if (!ofNamed)
            digest.Add(variable->Name());
    }
}

// Only the names of the configurations and the IDs of their objects and properties go in. The
// values set for the properties are not read, so changing one does not alter the digest.
void ReferenceDigest::JumpStarts(const repSpecification& specification, ItemDigest& digest)
{
    const int configurations = specification.InitConfs();
    digest.Add(configurations);
    for (int i = 1; i <= configurations; ++i) {
        const std::shared_ptr<repConfiguration> configuration = specification.InitConf(i);
        digest.Add(configuration != nullptr);
        if (!configuration)
            continue;
        digest.Add(configuration->Name());
        const int objects = configuration->ObjConfigs();
        digest.Add(objects);
        for (int o = 1; o <= objects; ++o) {
            const std::shared_ptr<repConfigObject> object = configuration->ObjConfig(o);
            digest.Add(object != nullptr);
            if (!object)
                continue;
            digest.Add(object->ObjID());
            const int properties = object->PropConfigs();
            digest.Add(properties);
            for (int p = 1; p <= properties; ++p) {
                const std::shared_ptr<repConfigProperty> property = object->PropConfig(p);
                digest.Add(property != nullptr);
                if (property)
                    digest.Add(property->PropID());
            }
        }
    }
}

// The name goes in beside the expression, so renaming an assumption changes the digest even when
// its references stay the same.
void ReferenceDigest::Assumption(const repAssumption& assumption, ItemDigest& digest)
{
    digest.Add(assumption.Name());
    Expression(assumption.Expression().get(), digest);
}

// Covers the specification's default assumptions in list order. The flag for a null entry keeps
// its place, so the entries after it are not taken for earlier ones.
void ReferenceDigest::Assumptions(const repSpecification& specification, ItemDigest& digest)
{
    const clsAssumptionList& list = specification.DefaultAssumptions();
    const int assumptions = list.Assumptions();
    digest.Add(assumptions);
    for (int i = 1; i <= assumptions; ++i) {
        const std::shared_ptr<repAssumption> assumption = list.Assumption(i);
        digest.Add(assumption != nullptr);
        if (assumption)
            Assumption(*assumption, digest);
    }
}

} // namespace korrin
