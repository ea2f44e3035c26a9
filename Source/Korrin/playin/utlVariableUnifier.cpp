/*
 * Makes messages share a variable, and carries a change of one message's variable on to the
 * elements after it. Unify filters the selection, checks chart and type, gives the messages the
 * variable of the earliest one and offers to delete unused variables. ApplyChangeReaction works on
 * one chart: it either puts another variable in place of the message's in later elements, or
 * inserts a functional assignment to it directly after the message, moving the chart's cursor
 * there for a moment.
 */
#include "utlVariableUnifier.h"

#include "utlAssignmentHandler.h"

#include "application/repFunctionInfo.h"
#include "application/repType.h"
#include "diagram/mgrMultiSelectMgr.h"
#include "model/IContentOwner.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/utlLSCHandler.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin {

namespace {

// Two variables without a type both give a null string and so compare as the same type.
QString typeID(const repVariable& variable)
{
    const auto type = variable.AppType();
    return type ? type->ID() : QString();
}

// The later main elements that own variables and use x.
std::vector<std::shared_ptr<IContentOwner>> laterUsers(const repLSC& chart, int after, const repVariable& x)
{
    std::vector<std::shared_ptr<IContentOwner>> users;
    for (int d = after + 1; d <= chart.Elements(); ++d) {
        const auto element = chart.Element(d);
        if (!element || !element->IsVariableOwner())
            continue;
        const auto owner = std::dynamic_pointer_cast<IContentOwner>(element);
        if (owner && owner->UsesVariable(x) != 0)
            users.push_back(owner);
    }
    return users;
}

} // namespace

std::vector<std::shared_ptr<repMessage>> utlVariableUnifier::SelectedMessages(const mgrMultiSelectMgr& selection)
{
    std::vector<std::shared_ptr<repMessage>> messages;
    for (int i = 1; i <= selection.SelectedElements(); ++i) {
        // The cast drops selected elements that are not messages, and the test drops messages
        // without a variable. SelectionTypesConsistent relies on this, as it dereferences
        // Variable() unchecked.
        auto message = std::dynamic_pointer_cast<repMessage>(selection.Element(i));
        if (message && message->Variable())
            messages.push_back(std::move(message));
    }
    return messages;
}

bool utlVariableUnifier::SelectionInOneChart(const std::vector<std::shared_ptr<repMessage>>& messages)
{
    // An empty list gives true without running the lambda, so front() is not called on it.
    return std::all_of(messages.begin(), messages.end(),
                       [&messages](const auto& message) { return message->RootLSC() == messages.front()->RootLSC(); });
}

bool utlVariableUnifier::SelectionTypesConsistent(const std::vector<std::shared_ptr<repMessage>>& messages)
{
    if (messages.empty())
        return true;
    const QString first = typeID(*messages.front()->Variable());
    for (const auto& message : messages) {
        if (typeID(*message->Variable()) != first)
            return false;
    }
    return true;
}

bool utlVariableUnifier::UnifySelectionVariables(const mgrMultiSelectMgr& selection)
{
    return Unify(SelectedMessages(selection));
}

bool utlVariableUnifier::Unify(const std::vector<std::shared_ptr<repMessage>>& messages)
{
    if (messages.empty())
        return false;
    if (!SelectionInOneChart(messages)) {
        Prompts::Warning(QStringLiteral("The selected elements can not be unified because they belong to different "
                                        "LSCs!"),
                         QCoreApplication::applicationName());
        return false;
    }
    if (!SelectionTypesConsistent(messages)) {
        Prompts::Warning(QStringLiteral("The selected elements can not be unified because of type inconsistency!"),
                         QCoreApplication::applicationName());
        return false;
    }
    std::shared_ptr<repMessage> target = messages.front();
    for (const auto& message : messages) {
        // Strictly less keeps the earlier list entry on equal orders. With display orders 7, 3, 5
        // the target goes from the first message to the second and stays there.
        if (message->DisplayOrder() < target->DisplayOrder())
            target = message;
    }
    const auto variable = target->Variable();
    for (const auto& message : messages)
        message->SetVariable(variable);
    const MsgResult answer = Prompts::Get().MessageBox(
        QStringLiteral("All selected elements' variables were set to %1.\nWould you like to delete unused variables?")
            .arg(variable->Name()),
        MsgButtons::YesNo, MsgIcon::Warning, QCoreApplication::applicationName());
    if (answer == MsgResult::Yes) {
        // The charts of every use case are handed over, not just the selection's, since the symbol
        // table belongs to the whole specification.
        std::vector<std::shared_ptr<repLSC>> charts;
        const auto specification = Singletons::Get<repRepository>().Specification();
        for (int u = 1; u <= specification->UseCases(); ++u) {
            const auto useCase = specification->UseCase(u);
            for (int c = 1; useCase && c <= useCase->LSCs(); ++c)
                charts.push_back(useCase->LSC(c));
        }
        specification->SymbolTable().DeleteUnusedVariables(charts);
    }
    // Also reached after No: the variables were set before the question, which decides only about
    // the deletion.
    return true;
}

void utlVariableUnifier::ApplyChangeReaction(const std::shared_ptr<repLSC>& chart, repMessage& message,
                                             const std::shared_ptr<repVariable>& v,
                                             const std::shared_ptr<repFunctionInfo>& f)
{
    const auto x = message.Variable();
    if (!chart || !x || message.Forbidden())
        return;
    // The message must hold the first occurrence of x in the chart. If x already occurs in an
    // earlier element, nothing is changed.
    const auto first = utlLSCHandler::FirstVariableOccurence(*chart, *x, 1);
    if (!first || first->DisplayOrder() < message.DisplayOrder())
        return;
    if (!utlLSCHandler::FirstVariableOccurence(*chart, *x, message.DisplayOrder() + 1))
        return;
    // v wins when both are given, and f is then ignored.
    if (v) {
        for (const auto& owner : laterUsers(*chart, message.DisplayOrder(), *x))
            owner->ReplaceVar(*x, v);
        return;
    }
    if (!f)
        return;
    const auto cursor = chart->Cursor();
    const int oldOrder = cursor->DisplayOrder();
    const int oldKind = cursor->PositionKind();
    // The new assignment takes its place from the cursor, so the cursor is set for now before the
    // row that follows the message.
    const int insertAt = message.DisplayOrder() + 1;
    cursor->SetPositionKind(clsCursor::kMainBefore);
    cursor->SetDisplayOrder(insertAt);

    repRepository& repository = Singletons::Get<repRepository>();
    const auto from = message.FromInst();
    // A message from the User or the Env puts the assignment on its receiver, another message on
    // its sender.
    const auto instance = from && repository.IsUserOrEnv(from->AppObjectID()) ? message.ToInst() : from;
    const auto assignment = std::make_shared<utlAssignmentHandler>()->CreateFullFuncAssignment(chart, x, *f);
    bool inserted = false;
    if (assignment) {
        assignment->AddInstance(instance);
        inserted = chart->AddElement(assignment, false);
    }

    // Kind first: setting the kind moves the display order.
    cursor->SetPositionKind(oldKind);
    const bool mainArea = oldKind == clsCursor::kMainEnd || oldKind == clsCursor::kMainBefore;
    // The insertion moves main-area rows from insertAt on down by one, and the cursor follows its
    // row. With the message at 4, insertAt is 5: an old order of 5 becomes 6, while 3 stays 3. A
    // cursor outside the main area, or a failed insertion, gets the old order back.
    const bool shifted = inserted && mainArea && oldOrder >= insertAt;
    cursor->SetDisplayOrder(shifted ? oldOrder + 1 : oldOrder);

    if (inserted) {
        // The search starts after the new assignment, so the assignment itself, which holds x, is
        // left out.
        for (const auto& owner : laterUsers(*chart, assignment->DisplayOrder(), *x))
            owner->ReplaceVar(*x, x);
    }
}

} // namespace korrin
