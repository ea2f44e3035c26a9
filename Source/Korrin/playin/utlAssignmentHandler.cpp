/*
 * Creates assignments of a property, the time or a function to a variable, and takes new
 * functional ones through a dialog into the chart. NewAssignment() supplies place, ID and
 * variable; the Create functions then set kind and source, compute the value, copy it to the
 * variable and return the assignment without adding it. AddFunctionalAssignment() instead keeps
 * the assignment in the members until DialogFinished() inserts or drops it. The dialog comes from
 * an opener that SetDialogOpener() registers for all handlers, and assignment mode is on from the
 * opening to finishDialog().
 */
#include "utlAssignmentHandler.h"

#include "application/IAppObject.h"
#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repProperty.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repLSC.h"
#include "model/repInstance.h"
#include "model/repRepository.h"
#include "model/repSubLSC.h"
#include "mgrSubLSCMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

utlAssignmentHandler::DialogOpener& dialogOpener()
{
    static utlAssignmentHandler::DialogOpener opener;
    return opener;
}

} // namespace

void utlAssignmentHandler::SetDialogOpener(DialogOpener opener)
{
    dialogOpener() = std::move(opener);
}

bool utlAssignmentHandler::HasDialog()
{
    return static_cast<bool>(dialogOpener());
}

void utlAssignmentHandler::AddFunctionalAssignment(const std::shared_ptr<repLSC>& lsc)
{
    // The dialog is checked for first, because NewAssignment() creates a variable and questions
    // the user, which would be in vain without one.
    if (!lsc || !HasDialog())
        return;
    auto assignment = NewAssignment(*lsc, nullptr);
    if (!assignment)
        return;
    assignment->SetAssignmentKind(repAssignment::kFunction);
    m_lsc = lsc;
    m_assignment = assignment;
    // Set before the dialog opens: ViewAssmtProperties() passes its negation to the opener, and
    // DialogFinished() adds the assignment only when it is set.
    m_newAssignment = true;
    ViewAssmtProperties(lsc, assignment);
}

void utlAssignmentHandler::ViewAssmtProperties(const std::shared_ptr<repLSC>& lsc,
                                               const std::shared_ptr<repAssignment>& assignment)
{
    const DialogOpener& opener = dialogOpener();
    if (!opener || !assignment)
        return;
    // Switched on before the opener runs: an opener that finishes its dialog before returning has
    // already gone through finishDialog(), and switching on afterwards would leave the mode on.
    Singletons::Get<mgrEnvironmentMgr>().SetAssignmentMode(true);
    // shared_from_this() requires that a shared_ptr owns the handler; the opener receives a share,
    // with which it can keep the handler until DialogFinished().
    opener(shared_from_this(), lsc, assignment, !m_newAssignment);
}

void utlAssignmentHandler::DialogFinished(bool canceled)
{
    if (m_newAssignment) {
        m_newAssignment = false;
        if (!canceled && m_lsc && m_assignment) {
            repLSC& lsc = *m_lsc;
            // The ID is taken now that the assignment enters the chart: a
            // lifeline or an element added while the dialog was open took
            // the one free when it opened. With none left (reported), the
            // assignment is not added.
            const int id = lsc.GetNewElemID();
            if (id <= 0) {
                finishDialog();
                return;
            }
            m_assignment->SetID(id);
            // Place and row were fixed when the dialog opened; elements
            // recorded meanwhile at the cursor move on when the assignment
            // takes its place. A place that no longer lies in the element
            // order (elements deleted meanwhile) becomes the cursor's.
            if (m_assignment->DisplayOrder() > lsc.Elements() + 1) {
                // With 5 elements a place up to 6 is kept, 6 being the end; a stored 8 lies beyond
                // it and is replaced.
                m_assignment->SetDisplayOrder(lsc.GetNextDisplayOrder());
                m_assignment->SetPosition(lsc.GetNextPosition(LSCKind::Assignment));
            }
            mgrSubLSCMgr& constructs = Singletons::Get<mgrSubLSCMgr>();
            // Inside a construct, its instances, its size and the ownership are updated before
            // AddElement(), so the assignment enters the chart already belonging to it.
            if (constructs.SubLSCLevel() > 0) {
                const auto current = constructs.CurrentSubLSC();
                current->AddElemInstances(*m_assignment);
                current->EnlargeSubLSC(1);
                m_assignment->SetOwnerSubLSC(current);
            }
            lsc.AddElement(m_assignment, true);
        }
    }
    finishDialog();
}

// Also reached when no ID was left, so that assignment mode does not stay on.
void utlAssignmentHandler::finishDialog()
{
    m_lsc.reset();
    m_assignment.reset();
    Singletons::Get<mgrEnvironmentMgr>().SetAssignmentMode(false);
}

// Only a property assignment on obj, compared by ID, is touched, and only if one of its instances
// is a symbolic one for that object. The property and the computed value are left as they are.
void utlAssignmentHandler::ReplaceObject(repAssignment& assignment, const IAppObject& obj,
                                         const std::shared_ptr<IAppObject>& replacement)
{
    if (assignment.AssignmentKind() != repAssignment::kProperty || !assignment.AppObject()
        || assignment.AppObject()->ID() != obj.ID())
        return;
    for (int i = 1; i <= assignment.Instances(); ++i) {
        const auto inst = assignment.Instance(i);
        if (inst && inst->Symbolic() && inst->AppObjectID() == obj.ID()) {
            assignment.SetAppObject(replacement);
            return;
        }
    }
}

std::shared_ptr<repAssignment> utlAssignmentHandler::NewAssignment(repLSC& lsc,
                                                                   const std::shared_ptr<repVariable>& variable)
{
    auto assignment = std::make_shared<repAssignment>();
    // Fixed before the question below, so the assignment keeps the place the cursor had when it
    // was asked for.
    assignment->SetDisplayOrder(lsc.GetNextDisplayOrder());
    assignment->SetPosition(lsc.GetNextPosition(LSCKind::Assignment));
    if (variable) {
        assignment->SetID(lsc.GetNewElemID());
        assignment->SetVariable(variable);
        return assignment;
    }

    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const auto created = table.GetNewVariable(lsc);
    // Null is returned in this case alone, so callers that pass no variable must test for it.
    if (!created)
        return nullptr;
    const QString prompt = QStringLiteral("Would you like to name the LHS variable?\nTo use an existing variable, type its name.");
    QString proposal = created->Name();
    for (;;) {
        const std::optional<QString> answer =
            Prompts::Get().InputBox(prompt, QStringLiteral("Assignment Variable"), proposal);
        // No answer keeps the default name rather than leaving the variable
        // nameless.
        if (!answer || answer->isEmpty())
            break;
        // Eight characters pass and nine ask again, with the refused name as the proposal for the
        // user to shorten.
        if (answer->size() > 8) {
            Prompts::Warning(QStringLiteral("Variable names are limited to 8 characters!"),
                             QCoreApplication::applicationName());
            proposal = *answer;
            continue;
        }
        created->SetName(*answer);
        break;
    }
    // If the chosen name already belongs to a variable and the lookup answers that one, the
    // assignment uses it and the variable just created is deleted as superfluous.
    auto chosen = table.GetVariableByName(lsc, created->Name());
    if (chosen != created)
        table.DeleteVariable(*created);
    assignment->SetVariable(chosen ? chosen : created);
    // The ID last: what was recorded while the question was open (a tick of
    // the running clock) has taken its own.
    assignment->SetID(lsc.GetNewElemID());
    return assignment;
}

std::shared_ptr<repAssignment> utlAssignmentHandler::CreatePropertyAssignment(const std::shared_ptr<repLSC>& lsc,
                                                                              const std::shared_ptr<IAppObject>& obj,
                                                                              const std::shared_ptr<repProperty>& prop)
{
    if (!lsc || !obj || !prop)
        return nullptr;
    auto assignment = NewAssignment(*lsc, nullptr);
    if (!assignment)
        return nullptr;
    assignment->SetAssignmentKind(repAssignment::kProperty);
    assignment->SetAppObject(obj);
    assignment->SetAppProperty(prop);
    // Needs the kind, object and property set above; the variable then takes over the value and
    // the property's type.
    assignment->ReComputeValue();
    assignment->Variable()->SetValue(assignment->Value());
    assignment->Variable()->SetAppType(prop->AppType());
    return assignment;
}

std::shared_ptr<repAssignment> utlAssignmentHandler::CreateTimeAssignment(const std::shared_ptr<repLSC>& lsc,
                                                                          const std::shared_ptr<IAppObject>& obj)
{
    if (!lsc || !obj)
        return nullptr;
    auto assignment = NewAssignment(*lsc, nullptr);
    if (!assignment)
        return nullptr;
    assignment->SetAssignmentKind(repAssignment::kTime);
    assignment->ReComputeValue();
    assignment->Variable()->SetValue(assignment->Value());
    // The variable gets the type of the clock's first property; if there is none, it keeps its
    // type.
    const auto clock = Singletons::Get<repRepository>().Clock();
    if (const auto time = clock->AppProperty(1))
        assignment->Variable()->SetAppType(time->AppType());
    return assignment;
}

std::shared_ptr<repAssignment> utlAssignmentHandler::CreateFullFuncAssignment(const std::shared_ptr<repLSC>& lsc,
                                                                              const std::shared_ptr<repVariable>& variable,
                                                                              const repFunctionInfo& term)
{
    if (!lsc || !variable)
        return nullptr;
    // With a variable given, no question is asked and the result is never null. The variable's
    // value is overwritten below at once, before the assignment is added to a chart.
    auto assignment = NewAssignment(*lsc, variable);
    assignment->SetAssignmentKind(repAssignment::kFunction);
    assignment->SetFuncInfo(term.Clone(*lsc));
    assignment->ReComputeValue();
    variable->SetValue(assignment->Value());
    // A term that calls no implemented function has no return type: the
    // variable keeps its type.
    if (const auto function = assignment->FuncInfo() ? assignment->FuncInfo()->ImpFunc() : nullptr)
        variable->SetAppType(function->ReturnType().Type());
    return assignment;
}

} // namespace korrin
