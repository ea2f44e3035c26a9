/*
 * Switches chart instances to symbolic, with a binding condition where one is needed, and turns a
 * symbolic instance into an ordinary one of a given object. A hook in the chart model creates one
 * handler per switch. The handler asks a wizard, drafts a condition with one property section and
 * passes it to a section dialog, whose callback brings control back here. Success, cancel and a
 * dialog that is not installed all end in SymbolizeFinished. Binding during play-out needs no
 * handler and runs through static functions.
 */
#include "utlSymbolicInstanceHandler.h"

#include "clsCondSectionEdit.h"
#include "utlAssignmentHandler.h"

#include "application/IAppObject.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/utlConditionHandler.h"
#include "playout/utlLSCExecHandler.h"

namespace korrin {

namespace {

// A function-local static is built on first use, so SetWizard works even while globals elsewhere
// are still being constructed.
utlSymbolicInstanceHandler::Wizard& symbolicWizard()
{
    static utlSymbolicInstanceHandler::Wizard wizard;
    return wizard;
}

utlSymbolicInstanceHandler::SectionAsker& bindingSectionAsker()
{
    static utlSymbolicInstanceHandler::SectionAsker asker;
    return asker;
}

} // namespace

void utlSymbolicInstanceHandler::SetWizard(Wizard wizard)
{
    symbolicWizard() = std::move(wizard);
}

void utlSymbolicInstanceHandler::SetSectionAsker(SectionAsker asker)
{
    bindingSectionAsker() = std::move(asker);
}

void utlSymbolicInstanceHandler::InstallHooks()
{
    // One handler per instance switched; it keeps itself alive through the
    // section dialog's callback until it has finished.
    ChartHooks::Get().SymbolizeInstance = [](repInstance& instance) {
        // An instance outside a chart's shared ownership cannot wait for a
        // dialog: it becomes symbolic only when it needs no binding.
        if (const auto held = instance.weak_from_this().lock())
            std::make_shared<utlSymbolicInstanceHandler>()->SymbolizeInstance(held);
        else
            instance.SymbolizeFinished(!NeedsBinding(instance));
    };
    utlLSCExecHandler::SetInstanceBinder(
        [](repLSC& chart, repInstance& instance, const std::shared_ptr<IAppObject>& object) {
            BindInstance(chart, instance, object);
        });
}

bool utlSymbolicInstanceHandler::NeedsBinding(const repInstance& instance)
{
    const repLSC* chart = instance.LSC();
    if (chart && chart->Mode() == repLSC::kExistential)
        return false;
    repRepository& repository = Singletons::Get<repRepository>();
    bool lastCarriesElement = false;
    for (int i = 1; i <= instance.Locations(); ++i) {
        const auto location = instance.Location(i);
        const auto element = location ? location->LSCElem() : nullptr;
        lastCarriesElement = element != nullptr;
        if (!element || element->ElemKind() == ElementKind::PreChart)
            continue;
        // An element of another kind decides at once, even when it stands inside the prechart: the
        // prechart test below covers messages only.
        if (element->ElemKind() != ElementKind::Message)
            return true;
        const auto message = std::dynamic_pointer_cast<repMessage>(element);
        const auto sender = message ? message->FromInst() : nullptr;
        if (sender && repository.IsUserOrEnv(sender->AppObjectID()))
            return false;
        if (chart && message && chart->IsInPreChart(message->DisplayOrder()))
            return false;
        return true;
    }
    // Reached when no location held a deciding element. The answer is then whether the last
    // location carries an element, which can only be a prechart: locations {prechart, empty} give
    // false, {empty, prechart} give true, and an instance without locations gives false.
    return lastCarriesElement;
}

void utlSymbolicInstanceHandler::SymbolizeInstance(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return;
    m_instance = instance;
    // Kept for the cancel paths: finish(m_wasSymbolic) reports the state the instance started in,
    // true if it was symbolic and false if it was concrete.
    m_wasSymbolic = instance->Symbolic();
    if (!NeedsBinding(*instance)) {
        finish(true);
        return;
    }
    std::optional<WizardAnswer> answer;
    // Runs a copy, so a SetWizard call made while the wizard is open cannot destroy the function
    // being executed.
    if (const Wizard wizard = symbolicWizard())
        answer = wizard(*instance);
    if (!answer || !answer->property) {
        finish(m_wasSymbolic);
        return;
    }
    m_property = answer->property;
    m_quantification = answer->quantification;
    askBindingCondition();
}

// Drafts the condition in m_condition and leaves the instance's own binding condition alone until
// the dialog is confirmed. The handler must be owned by a shared_ptr, since shared_from_this
// throws std::bad_weak_ptr otherwise.
void utlSymbolicInstanceHandler::askBindingCondition()
{
    repLSC* chart = m_instance->LSC();
    const SectionAsker asker = bindingSectionAsker();
    if (!chart || !asker) {
        finish(m_wasSymbolic);
        return;
    }
    auto section = std::make_shared<repCondSection>();
    section->SetAppObject(m_instance->AppObject());
    section->SetAppProperty(m_property);
    section->SetSectionKind(repCondSection::kProperty);
    section->SetShowObjectName(false);
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(section);
    m_condition = std::make_shared<repCondition>();
    m_condition->SetRootLSC(chart);
    m_condition->SetSymbolic(true);
    m_condition->SetExpression(expression);
    m_condition->AddInstance(m_instance);

    // The edit is a member because asker returns while the dialog is still open, and a local would
    // be destroyed under it. The captured self keeps the handler, and with it the edit and the
    // condition, until the dialog drops its callback.
    m_edit = std::make_unique<clsCondSectionEdit>();
    m_edit->Load(section, chart);
    auto self = shared_from_this();
    asker(*m_edit, *chart, [self](bool confirmed) { self->sectionFinished(confirmed); });
}

void utlSymbolicInstanceHandler::sectionFinished(bool confirmed)
{
    if (!m_instance)
        return; // already finished
    if (confirmed) {
        m_instance->SetQuantification(m_quantification);
        m_instance->SetBindingCondition(m_condition);
    }
    finish(confirmed || m_wasSymbolic);
}

void utlSymbolicInstanceHandler::finish(bool success)
{
    // m_instance is emptied before calling out, so a second sectionFinished, even one made from
    // within SymbolizeFinished, returns at its first test. The local keeps the instance alive for
    // the calls that follow.
    const auto instance = std::move(m_instance);
    m_instance.reset();
    instance->SymbolizeFinished(success);
    if (repLSC* chart = instance->LSC())
        chart->NotifyLSCUpdated();
}

void utlSymbolicInstanceHandler::UnSymbolizeInstance(repInstance& instance)
{
    instance.SetBindingCondition(nullptr);
    instance.ClearForbiddenObjects();
}

void utlSymbolicInstanceHandler::BindInstance(repLSC& chart, const std::shared_ptr<IAppObject>& classObject,
                                              const std::shared_ptr<IAppObject>& object)
{
    if (!classObject)
        return;
    if (const auto instance = chart.GetSymbolicInstanceByAppObjID(classObject->ID()))
        BindInstance(chart, *instance, object);
}

void utlSymbolicInstanceHandler::BindInstance(repLSC& chart, repInstance& instance,
                                              const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        return;
    // The elements reach the class-level object through the instance only
    // while it is symbolic: replace first, then make it concrete.
    if (const auto classObject = instance.AppObject()) {
        // The whole chart is scanned, with display orders counted from 1, and not just the
        // locations of this instance.
        for (int d = 1; d <= chart.Elements(); ++d) {
            const auto element = chart.Element(d);
            if (!element)
                continue;
            if (element->ElemKind() == ElementKind::Assignment) {
                if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element))
                    utlAssignmentHandler::ReplaceObject(*assignment, *classObject, object);
            } else if (element->ElemKind() == ElementKind::Condition) {
                if (const auto condition = std::dynamic_pointer_cast<repCondition>(element))
                    utlConditionHandler::ReplaceObject(*condition, *classObject, object);
            }
        }
    }
    // The class-level object was read before the ID changes, because ReplaceObject needs it to
    // tell which references to swap. The update is announced last, when the instance and the
    // elements agree.
    instance.SetAppObjectID(object->ID());
    instance.SetSymbolic(false);
    UnSymbolizeInstance(instance);
    chart.NotifyLSCUpdated();
}

} // namespace korrin
