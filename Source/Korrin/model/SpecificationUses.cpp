#include "SpecificationUses.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repAbsInstance.h"
#include "repAssignment.h"
#include "repAssumption.h"
#include "repCondExpression.h"
#include "repCondSection.h"
#include "repCondition.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMessage.h"
#include "repMethodInfo.h"
#include "repRepository.h"
#include "repSpecification.h"
#include "repSymbolTable.h"
#include "repUseCase.h"
#include "repVariable.h"

#include "PromptService.h"

#include <algorithm>

namespace korrin {

namespace {

const QString kRemovalTitle = QStringLiteral("Korrin");
const QString kRemovalLineBreak = QStringLiteral("\r\n");

void addNamed(std::vector<SpecificationUses::Named>& out, const QString& id, const QString& user)
{
    if (!id.isEmpty())
        out.push_back({id, user});
}

void addExpressionObjects(std::vector<SpecificationUses::Named>& out, const repCondExpression* expression,
                          const QString& user)
{
    if (!expression)
        return;
    for (int i = 1; i <= expression->Sections(); ++i)
        if (const auto section = expression->Section(i))
            addNamed(out, section->ObjectID(), user);
}

void addElementObjects(std::vector<SpecificationUses::Named>& out, const std::shared_ptr<ILSCElement>& element,
                       const QString& user)
{
    if (!element)
        return;
    switch (element->ElemKind()) {
    case ElementKind::Message:
        if (const auto message = std::dynamic_pointer_cast<repMessage>(element))
            if (const auto call = message->MethodInfo())
                addNamed(out, call->ObjectIDText(), user);
        break;
    case ElementKind::Condition:
        if (const auto condition = std::dynamic_pointer_cast<repCondition>(element))
            addExpressionObjects(out, condition->Expression().get(), user);
        break;
    case ElementKind::Assignment:
        if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element))
            addNamed(out, assignment->ObjectIDText(), user);
        break;
    default:
        // Constructs and their end markers name lifelines of the chart only.
        break;
    }
}

} // namespace

std::vector<SpecificationUses::Named> SpecificationUses::NamedItems(const repSpecification& specification)
{
    std::vector<Named> out;
    const repSymbolTable& table = specification.SymbolTable();
    for (const auto& chart : specification.AllLSCs()) {
        if (!chart)
            continue;
        const QString user = QStringLiteral("LSC ") + chart->Name();
        for (int i = 1; i <= chart->Instances(); ++i)
            if (const auto lifeline = chart->Instance(i)) {
                addNamed(out, lifeline->AppObjectIDText(), user);
                if (const auto binding = lifeline->BindingCondition())
                    addExpressionObjects(out, binding->Expression().get(), user);
            }
        for (int i = 1; i <= chart->AbsInstances(); ++i)
            if (const auto abstract = chart->AbsInstance(i))
                addNamed(out, abstract->AppObjectID(), user);
        for (int d = 1; d <= chart->Elements(); ++d)
            addElementObjects(out, chart->Element(d), user);
        for (int d = 1; d <= chart->Forbiddens(); ++d)
            addElementObjects(out, chart->Forbidden(d), user);
        for (const auto& variable : table.LSCVariables(chart->ID()))
            if (variable)
                addNamed(out, variable->TypeIDText(), user);
    }
    for (int i = 1; i <= specification.Assumptions(); ++i)
        if (const auto assumption = specification.Assumption(i))
            addExpressionObjects(out, assumption->Expression().get(), assumption->Label());
    return out;
}

QStringList SpecificationUses::ItemUsers(const repSpecification& specification, const QString& itemID)
{
    QStringList users;
    for (const Named& named : NamedItems(specification))
        if (named.itemID == itemID && !users.contains(named.user))
            users << named.user;
    return users;
}

int SpecificationUses::HighestNumberNamed(const repSpecification& specification, int elemType)
{
    int highest = 0;
    for (const Named& named : NamedItems(specification))
        if (const auto n = repRepository::ParseID(elemType, named.itemID))
            highest = std::max(highest, *n);
    return highest;
}

QString SpecificationUses::ChartRemovalRefusal(const repLSC& chart)
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The LSC \"%1\" cannot be deleted during play-out, which plays it.").arg(chart.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::UseCaseRemovalRefusal(const repUseCase& useCase)
{
    if (useCase.LSCs() == 0 || !ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The use case \"%1\" cannot be deleted during play-out, which plays its LSCs.")
               .arg(useCase.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::ElementRemovalRefusal()
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("Elements cannot be deleted during play-out, which plays the LSCs as they stand.")
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::KindChangeRefusal(const repLSC& chart, int mode)
{
    const bool changes = mode != chart.Mode() || (mode == repLSC::kExistential && chart.PreChart());
    if (!changes || !ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The kind of the LSC \"%1\" cannot be changed during play-out, which plays it.")
               .arg(chart.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

bool SpecificationUses::Refused(const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    Prompts::Warning(refusal, kRemovalTitle);
    return true;
}

} // namespace korrin
