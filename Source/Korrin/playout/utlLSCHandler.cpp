#include "utlLSCHandler.h"

#include "clsCopyLoops.h"

#include "application/IAppObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/repFunctionInfo.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include <functional>

namespace korrin {

namespace {

bool ownerUses(const std::shared_ptr<ILSCElement>& element, const repVariable& variable)
{
    if (!element || !element->IsVariableOwner())
        return false;
    const auto owner = std::dynamic_pointer_cast<IContentOwner>(element);
    return owner && owner->UsesVariable(variable) != VariableUse::NotUsed;
}

bool typeIsSymbolic(const std::shared_ptr<repType>& type)
{
    return type && type->IsSymbolic();
}

void bindMessageValues(const repMessage& message)
{
    // Asked of every message of every chart a start clones: the message
    // holds its variable and its call while they are read.
    if (const std::shared_ptr<repVariable>& variable = message.VariableRef(); variable && !message.ValueMayBeFree())
        variable->SetIsBound(true);
    const repMethodInfo* call = message.MethodInfoPtr();
    const auto method = call ? call->Method() : nullptr;
    if (!method)
        return;
    for (int i = 1; i <= method->Params(); ++i) {
        if (message.Symbolic() && typeIsSymbolic(method->ParamType(i)))
            continue;
        if (const auto param = call->Param(i))
            param->SetIsBound(true);
    }
}

void freeIfIntroduced(const repMessage& message, const std::shared_ptr<repVariable>& variable)
{
    if (variable && !variable->IsConstant() && utlLSCHandler::IntroducesVariable(message, *variable))
        variable->SetIsBound(false);
}

using MessageTest = std::function<bool(const repMessage&)>;

// The charts of the use cases, once per message of the main or the
// forbidden area that concerns the object and passes the test. Forbidden
// messages count too: the object dialog refuses to delete what any message
// still refers to.
std::vector<std::shared_ptr<repLSC>> chartsWithMessages(const IAppObject& object, const MessageTest& test)
{
    std::vector<std::shared_ptr<repLSC>> out;
    auto& repository = Singletons::Get<repRepository>();
    const auto spec = repository.Specification();
    const QString objectID = object.ID();
    const auto concerns = [&](const std::shared_ptr<ILSCElement>& element) {
        if (!element || element->Kind() != LSCKind::Message)
            return false;
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        const auto from = message ? message->FromInst() : nullptr;
        const auto to = message ? message->ToInst() : nullptr;
        if (!to)
            return false;
        const bool received = to->AppObjectID() == objectID;
        const bool sentToOutside =
            from && from->AppObjectID() == objectID && repository.IsUserOrEnv(to->AppObjectID());
        return (received || sentToOutside) && test(*message);
    };
    for (int u = 1; u <= spec->UseCases(); ++u) {
        const auto useCase = spec->UseCase(u);
        if (!useCase)
            continue;
        for (int c = 1; c <= useCase->LSCs(); ++c) {
            const auto chart = useCase->LSC(c);
            if (!chart)
                continue;
            for (int d = 1; d <= chart->Elements(); ++d) {
                if (concerns(chart->Element(d)))
                    out.push_back(chart);
            }
            for (int d = 1; d <= chart->Forbiddens(); ++d) {
                if (concerns(chart->Forbidden(d)))
                    out.push_back(chart);
            }
        }
    }
    return out;
}

} // namespace

std::shared_ptr<ILSCElement> utlLSCHandler::FirstVariableOccurence(const repLSC& chart, const repVariable& variable,
                                                                   int start)
{
    for (int d = std::max(start, 1); d <= chart.Elements(); ++d) {
        const auto element = chart.Element(d);
        if (ownerUses(element, variable))
            return element;
    }
    for (int d = 1; d <= chart.Forbiddens(); ++d) {
        const auto element = chart.Forbidden(d);
        if (ownerUses(element, variable))
            return element;
    }
    return nullptr;
}

void utlLSCHandler::BindConstants(const repLSC& chart)
{
    BindConstants(chart, ChartHooks::Get().SymbolTable().LSCVariables(chart.ID()));
}

std::shared_ptr<repLSC> utlLSCHandler::CloneAside(const repLSC& chart, const QString& id, repSymbolTable& table,
                                                  std::vector<std::shared_ptr<repVariable>>& variables)
{
    struct Aside {
        repSymbolTable& table;
        ~Aside() { table.TakeSetAside(); }
    } aside{table};
    table.SetAside(id);
    auto clone = chart.Clone(id);
    variables = table.TakeSetAside();
    if (clone)
        BindConstants(*clone, variables);
    return clone;
}

void utlLSCHandler::BindConstants(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& variables)
{
    for (const auto& variable : variables) {
        if (variable->IsConstant())
            variable->SetIsBound(true);
    }
    // Only a message answers the kind Message: a kind check and a static
    // cast find the messages without a dynamic cast per element.
    // The chart holds its elements while they are read: no share is taken.
    for (int d = 1; d <= chart.Elements(); ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        if (element && element->Kind() == LSCKind::Message)
            bindMessageValues(static_cast<const repMessage&>(*element));
    }
    for (int d = 1; d <= chart.Forbiddens(); ++d) {
        const ILSCElement* element = chart.ForbiddenPtr(d);
        if (element && element->Kind() == LSCKind::Message)
            bindMessageValues(static_cast<const repMessage&>(*element));
    }
}

void utlLSCHandler::FreeLoopVariables(const repSubLSC& loop, clsCopyLoops* loops)
{
    const repLSC* chart = loop.RootLSC();
    // The loop owns its end marker, and nothing below edits the chart.
    const repSubChartEnd* end = loop.ChartEndPtr();
    if (!chart || !end)
        return;
    // Run each time a loop repeats: the elements are read in place, and
    // their kinds settle their types (only a message answers the kind
    // Message, only a construct the kind SubChart).
    for (int d = loop.DisplayOrder() + 1; d <= end->DisplayOrder(); ++d) {
        ILSCElement* element = chart->ElementPtr(d);
        if (!element)
            continue;
        const int kind = element->Kind();
        if (kind == LSCKind::Message) {
            // Only a symbolic message frees anything (its value only when
            // symbolic, its call's parameters likewise): most loops hold
            // none, and the others are not asked.
            const auto& message = static_cast<const repMessage&>(*element);
            if (message.Symbolic())
                FreeMessageVariablesIfFirstInLoop(message);
        } else if (kind == LSCKind::SubChart) {
            auto& nested = *static_cast<repSubLSC*>(element);
            clsCopyLoops::State scratch;
            clsCopyLoops::State& state = clsCopyLoops::ToChange(loops, nested, scratch);
            state.actualIterations = 0;
            clsCopyLoops::Changed(loops, nested, state);
        }
    }
}

void utlLSCHandler::FreeMessageVariablesIfFirstInLoop(const repMessage& message)
{
    if (message.ValueMayBeFree()) {
        freeIfIntroduced(message, message.Variable());
        if (const auto term = message.FuncInfo()) {
            for (int i = 1; i <= term->Params(); ++i)
                freeIfIntroduced(message, term->Param(i));
        }
    }
    if (const auto call = message.MethodInfo(); call && message.Symbolic()) {
        for (int i = 1; i <= call->Params(); ++i)
            freeIfIntroduced(message, call->Param(i));
    }
}

bool utlLSCHandler::IntroducesVariable(const repMessage& message, const repVariable& variable)
{
    const repLSC* chart = message.RootLSC();
    if (!chart)
        return false;
    // A message reports the variables of its own value as used, so the
    // search finds at least the message itself; a message that is not in
    // its chart introduces nothing.
    const auto first = FirstVariableOccurence(*chart, variable, 1);
    return first && first->ID() == message.ID();
}

std::vector<std::shared_ptr<repLSC>> utlLSCHandler::WhereIsObjectPropertyUsed(const IAppObject& object,
                                                                              const repProperty& property)
{
    return chartsWithMessages(object, [&property](const repMessage& message) {
        const auto target = message.ToProperty();
        return target && target->ID() == property.ID();
    });
}

std::vector<std::shared_ptr<repLSC>> utlLSCHandler::WhereIsObjectMethodUsed(const IAppObject& object,
                                                                            const repMethod& method)
{
    return chartsWithMessages(object, [&method](const repMessage& message) {
        const auto call = message.MethodInfo();
        const auto called = call ? call->Method() : nullptr;
        return called && called->ID() == method.ID();
    });
}

std::vector<std::shared_ptr<repLSC>> utlLSCHandler::WhereIsAssumptionUsed(const repAssumption& assumption)
{
    std::vector<std::shared_ptr<repLSC>> out;
    const auto spec = Singletons::Get<repRepository>().Specification();
    for (int u = 1; u <= spec->UseCases(); ++u) {
        const auto useCase = spec->UseCase(u);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c) {
            const auto chart = useCase->LSC(c);
            const auto link = chart ? chart->DefaultAssumption() : nullptr;
            if (link && link->Assumption() && link->Assumption()->ID() == assumption.ID())
                out.push_back(chart);
        }
    }
    return out;
}

} // namespace korrin
