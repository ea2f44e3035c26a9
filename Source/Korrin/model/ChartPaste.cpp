/*
 * Pastes a chart by writing it as a small specification document and reading that back, so the new
 * chart is built from the text and not from the source's objects. NamedItems records how an
 * application describes each item the chart names, in the form Paste later compares with the
 * current application. Paste refuses on any difference; otherwise it reads the document into a
 * scratch specification, gives the chart its new ID and name, and moves its variables to the
 * target's symbol table. The chart itself is returned in the result and not added to a use case
 * here.
 */
#include "model/ChartPaste.h"

#include "application/repApplication.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/ItemIndex.h"
#include "model/ReferenceDigest.h"
#include "core/ItemDigest.h"
#include "model/clsAssumptionList.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "application/repFunctionInfo.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include <QDomElement>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace korrin {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Every variable the chart has: those its elements use (a chart deleted
// since the Copy, or of a specification since replaced, keeps its own), and
// those of the symbol table under its ID while the specification holds the
// chart itself (a variable made in a dialog, not yet placed).
std::vector<std::shared_ptr<repVariable>> chartVariables(const repLSC& chart, const repSpecification& specification)
{
    std::vector<std::shared_ptr<repVariable>> found;
    QSet<int> ids;
    // Keeps a variable once per ID and only when it belongs to this chart; null is ignored. The
    // first sighting decides the place in the list, and so the order in which Written and Digest
    // take the variables.
    const auto take = [&](const std::shared_ptr<repVariable>& variable) {
        if (variable && variable->LSCIDText() == chart.IDText() && !ids.contains(variable->ID())) {
            ids.insert(variable->ID());
            found.push_back(variable);
        }
    };
    const auto takeUsed = [&](const std::shared_ptr<ILSCElement>& element) {
        // A message's value, function term and method call alike.
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element)) {
            take(message->Variable());
            if (const auto term = message->FuncInfo())
                for (int i = 1; i <= term->Params(); ++i)
                    take(term->Param(i));
            if (const auto call = message->MethodInfo())
                for (int i = 1; i <= call->Params(); ++i)
                    take(call->Param(i));
        }
        if (const auto owner = std::dynamic_pointer_cast<IContentOwner>(element))
            for (int i = 1; i <= owner->Variables(); ++i)
                take(owner->Variable(i));
    };
    // Indexes run from 1. A null element is harmless, as both casts in takeUsed then give null.
    for (int d = 1; d <= chart.Elements(); ++d)
        takeUsed(chart.Element(d));
    for (int d = 1; d <= chart.Forbiddens(); ++d)
        takeUsed(chart.Forbidden(d));
    // A lifeline's binding condition is not among the chart's elements, so its variables are
    // gathered separately.
    for (int c = 1; c <= chart.Instances(); ++c)
        if (const auto line = chart.Instance(c))
            if (const auto binding = line->BindingCondition())
                for (int i = 1; i <= binding->Variables(); ++i)
                    take(binding->Variable(i));
    // Compares the objects and not just the IDs: another chart may stand under this ID in the
    // specification, and its variables would otherwise be taken for this chart's.
    if (specification.GetLSCByID(chart.IDText()).get() == &chart)
        for (const auto& variable : specification.SymbolTable().LSCVariables(chart.IDText()))
            take(variable);
    return found;
}

QString whatOrNothing(const QString& what)
{
    // Keeps the refusal lines readable where an item has no description.
    return what.isEmpty() ? QStringLiteral("nothing") : what;
}

// The distinct references the written chart and its variables name, in
// writing order (its default assumption is the work's own).
std::vector<AppItemRef> namedRefs(const QDomDocument& written)
{
    std::vector<AppItemUse> uses;
    const QDomElement root = written.documentElement();
    // The symbol table is read first, so references named by variables come before those named
    // only in the chart.
    for (const char* section : {"SymbolTable", "UseCases"})
        ItemIndex::Read(root.firstChildElement(QLatin1String(section)), QString(), 0, uses);
    std::vector<AppItemRef> refs;
    for (const AppItemUse& use : uses)
        if (std::find(refs.begin(), refs.end(), use.ref) == refs.end())
            refs.push_back(use.ref);
    return refs;
}

// The lines naming what differs between what the copied work named and
// what this application names.
QStringList differences(const QDomDocument& written, const clsClipBoard& clipboard, const repApplication& app)
{
    QStringList lines;
    for (const AppItemRef& ref : namedRefs(written)) {
        const auto& named = clipboard.NamedAtCopy();
        const auto copied = std::find_if(named.begin(), named.end(),
                                         [&ref](const clsClipBoard::Named& n) { return n.ref == ref; });
        // Two cases give a line: the item was not recorded at the Copy, or its description has
        // changed. For example, an item recorded with a description that has none here reads as
        // "nothing here", while one that is empty on both sides gives no line.
        const QString here = app.Describe(ref);
        if (copied == named.end())
            lines << QStringLiteral("%1 was named after the Copy, in another work: %2 here.")
                         .arg(ItemIndex::Label(ref), whatOrNothing(here));
        else if (copied->what != here)
            lines << QStringLiteral("%1: %2 in the copied work, %3 here.")
                         .arg(ItemIndex::Label(ref), whatOrNothing(copied->what), whatOrNothing(here));
    }
    return lines;
}

} // namespace

// Wraps the chart in the sections of a whole specification, because Paste hands the document to
// repSpecification::readChecked, which reads a specification. The chart's variables and its
// default assumption go into their own sections, beside the chart.
QDomDocument ChartPaste::Written(const repLSC& chart, const repSpecification& specification)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Specification"));
    doc.appendChild(root);
    QDomElement table = doc.createElement(QStringLiteral("SymbolTable"));
    QDomElement variables = doc.createElement(QStringLiteral("Variables"));
    for (const auto& variable : chartVariables(chart, specification))
        variables.appendChild(variable->SaveXML(doc));
    table.appendChild(variables);
    root.appendChild(table);
    QDomElement assumptions = doc.createElement(QStringLiteral("DefaultAssumptions"));
    if (const auto link = chart.DefaultAssumption(); link && link->Assumption())
        assumptions.appendChild(link->Assumption()->SaveXML(doc));
    root.appendChild(assumptions);
    // A scratch use case supplies the element around the chart. This relies on its SaveXML writing
    // an "LSCs" child even without charts: appending to a null QDom element does nothing, and the
    // chart would be missing from the document.
    repUseCase holder;
    holder.SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
    QDomElement useCase = holder.SaveXML(doc);
    useCase.firstChildElement(QStringLiteral("LSCs")).appendChild(chart.SaveXML(doc));
    QDomElement useCases = doc.createElement(QStringLiteral("UseCases"));
    useCases.appendChild(useCase);
    root.appendChild(useCases);
    root.appendChild(doc.createElement(QStringLiteral("Scenario_Recs")));
    return doc;
}

// Takes in the same parts as Written, in the same order (variables, default assumption, chart),
// but straight from the objects without building XML.
void ChartPaste::Digest(const repLSC& chart, const repSpecification& specification, ItemDigest& digest)
{
    const std::vector<std::shared_ptr<repVariable>> variables = chartVariables(chart, specification);
    // The count goes in ahead of the variables, so the end of that list cannot be confused with
    // what follows it.
    digest.Add(static_cast<long long>(variables.size()));
    for (const auto& variable : variables)
        ReferenceDigest::Variable(*variable, digest);
    const auto link = chart.DefaultAssumption();
    const std::shared_ptr<repAssumption> assumption = link ? link->Assumption() : nullptr;
    // Marks whether an assumption follows, so that having none is itself part of the digest.
    digest.Add(assumption != nullptr);
    if (assumption)
        ReferenceDigest::Assumption(*assumption, digest);
    // The chart's ID names it to its variables.
    digest.Add(chart.ID());
    ReferenceDigest::Chart(chart, digest);
}

std::vector<clsClipBoard::Named> ChartPaste::NamedItems(const repLSC& chart, const repSpecification& specification,
                                                       const repApplication& app)
{
    std::vector<clsClipBoard::Named> named;
    // Goes through the written document, so the references recorded here are found in the same way
    // as those Paste looks up later.
    for (const AppItemRef& ref : namedRefs(Written(chart, specification)))
        named.push_back({ref, app.Describe(ref)});
    return named;
}

// Ends in one of three ways: a result left as constructed when the clipboard holds no chart, a
// refusal text, or a chart with the lines on what was mended. The target's symbol table is touched
// only after the last point of refusal.
ChartPaste::Result ChartPaste::Paste(const clsClipBoard& clipboard, repRepository& repository, const QString& id)
{
    Result result;
    const std::shared_ptr<repLSC> source = clipboard.LSC();
    if (!source)
        return result;
    const std::shared_ptr<repSpecification> target = repository.Specification();
    const QString title = QStringLiteral("The LSC \"%1\" cannot be pasted").arg(source->Name());
    const QDomDocument written = Written(*source, *target);

    // Another application since the Copy: what the chart names must be
    // what the copied work named.
    const repApplication& app = *repository.Application();
    QStringList lines;
    // An unchanged count means the application's content is as it was at the Copy, so the
    // comparison item by item is skipped.
    if (clipboard.ApplicationAtCopy() != repApplication::ContentChanges())
        lines = differences(written, clipboard, app);
    // The default assumption is the work's own of that ID and name.
    std::shared_ptr<repAssumption> assumption;
    // The assumption is looked up by ID in the target. The very object the source links to is
    // accepted even if renamed since; a different object under that ID must have the same name. A
    // chart without a default assumption passes with none.
    if (const auto link = source->DefaultAssumption(); link && link->Assumption()) {
        const std::shared_ptr<repAssumption> copied = link->Assumption();
        assumption = target->GetAssumptionByID(copied->ID());
        if (!assumption || (assumption != copied && assumption->Name() != copied->Name())) {
            lines << QStringLiteral("Default Assumption %1: \"%2\" in the copied work, %3 here.")
                         .arg(copied->ID(), copied->Name(),
                              assumption ? QStringLiteral("\"%1\"").arg(assumption->Name())
                                         : QStringLiteral("nothing"));
            assumption.reset();
        }
    }
    // Differences in the application and in the assumption are collected before refusing, so one
    // refusal names them all.
    if (!lines.isEmpty()) {
        result.refusal = title + QStringLiteral(": what it names is not the same in this work.") + kLineBreak
            + lines.join(kLineBreak);
        return result;
    }

    // Read as the loader reads a chart of a file, checked as it checks one.
    auto loaded = std::make_shared<repSpecification>();
    // Filled during the reading with what had to be mended, and turned into text for the caller at
    // the end.
    repSpecification::Repairs repairs;
    if (const QString refusal = repSpecification::readChecked(written, repository, loaded, &repairs);
        !refusal.isEmpty()) {
        result.refusal = title + QStringLiteral(": ") + refusal;
        return result;
    }
    // Index 1 in both places, because Written puts exactly one use case with one chart into the
    // document. Either may still be missing after the reading, which ends in a plain refusal.
    const std::shared_ptr<repUseCase> useCase = loaded->UseCase(1);
    const std::shared_ptr<repLSC> chart = useCase ? useCase->LSC(1) : nullptr;
    if (!chart) {
        result.refusal = title + QLatin1Char('.');
        return result;
    }
    // Has to be taken before SetID: the variables read with the chart still carry this ID, and the
    // loop below finds them by it.
    const QString readID = chart->ID();
    chart->SetID(id);
    chart->SetOrigID(id);
    chart->SetName(source->Name() + QStringLiteral("(copy)"));
    // As a copy: not traced, taking part in play-out when universal.
    chart->SetIsTraced(false);
    chart->SetParticipateInExecution(chart->Mode() == repLSC::kUniversal);
    // The link is a new one owned by the pasted chart. It points to the assumption found in the
    // target, not to the copy of it that was read from the document.
    chart->SetDefaultAssumption(assumption ? std::make_shared<clsLSCAssumption>(chart.get(), assumption) : nullptr);
    // Only variables carrying the ID the chart was read with are handed over. Each gets the new
    // chart ID before it enters the target's table, where the old ID may still belong to the
    // source chart's variables.
    for (int i = 1; i <= loaded->SymbolTable().Variables(); ++i) {
        const auto variable = loaded->SymbolTable().Variable(i);
        if (variable && variable->LSCIDText() == readID) {
            variable->SetLSCID(id);
            target->SymbolTable().AddVariable(variable);
        }
    }
    // The repairs did not stop the paste, so they are reported beside the chart, grouped by kind
    // in this order.
    for (const auto* made : {&repairs.renumbered, &repairs.dropped, &repairs.placed, &repairs.reowned, &repairs.rowed,
                              &repairs.raised})
        for (const SpecificationCheck::Repair& repair : *made)
            result.mended << SpecificationCheck::RepairLine(repair);
    result.chart = chart;
    return result;
}

} // namespace korrin
