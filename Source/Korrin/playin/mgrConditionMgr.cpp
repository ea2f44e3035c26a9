/*
 * Runs the condition editor of play-in. The manager owns at most one open editor and its view; the
 * editor collects panel changes, menu picks and dialog results in a working expression. Ok puts
 * that expression into the condition and finishes through SetCreatedCondition or EndEditCondition,
 * Cancel through AbortCreateCondition, and these paths meet in the manager's end. While open, the
 * editor also reports what it depends on in the chart (HeldIn) and closes or drops sections when
 * that is deleted (Release).
 */
#include "mgrConditionMgr.h"

#include "clsCondSectionEdit.h"
#include "mgrPropertyMenuMgr.h"
#include "mgrSequenceMgr.h"
#include "mgrSubLSCMgr.h"
#include "utlTimedCondition.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repClock.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubLSC.h"
#include "application/mgrClockMgr.h"
#include "model/LSCChartSeam.h"
#include "model/OperationHolds.h"
#include "model/repInstance.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

void conditionWarning(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

QString editorClosedText(bool editMode)
{
    return editMode ? QStringLiteral("The condition editor was closed: the condition it edited was deleted.")
                    : QStringLiteral("The condition editor was closed: the construct the condition was to go into "
                                     "was deleted.");
}

mgrConditionMgr::ViewFactory& viewFactory()
{
    // Held outside the manager, so the factory can be set before a manager exists and outlasts one
    // that is destroyed.
    static mgrConditionMgr::ViewFactory factory;
    return factory;
}

} // namespace

// ---------------------------------------------------------------------------
// The editor

clsConditionEditor::clsConditionEditor(const std::shared_ptr<repCondition>& condition, bool editMode)
    : m_condition(condition), m_editMode(editMode), m_working(std::make_shared<repCondExpression>())
{
    // Copies of the sections: the dialog and the list act on them, and the
    // condition gets them only on OK.
    if (const auto expression = condition->Expression()) {
        // The working expression takes over the ID, so the condition's expression keeps its ID
        // when Ok swaps the working one in.
        m_working->SetID(expression->ID());
        repLSC* lsc = condition->RootLSC();
        for (int s = 1; s <= expression->Sections(); ++s) {
            const auto section = expression->Section(s);
            m_working->AddSection(lsc ? section->Clone(*lsc) : section);
        }
    }
    // Selecting Hot on load runs the check a click on Hot runs.
    if (condition->Temperature() != Temperature::Cold)
        SetHot(true);
    m_symbolic = condition->Symbolic();
    m_useAssumption = condition->UseAssumption();

    // This claim is what brings panel input here. HeldIn also reads it as the sign that the editor
    // is still open, since Detach drops it.
    m_panelInput = std::make_unique<PanelInputRouter::EditorClaim>(
        [this](const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
               const QString& value) { ObjectChanged(obj, prop, value); });
    connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectRightClicked, this,
            &clsConditionEditor::ObjectRightClicked);
    // The object map sends only an ID; one that the application does not know is ignored.
    connect(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectRightClicked, this,
            [this](const QString& objectId) {
                const auto application = Singletons::Get<repRepository>().Application();
                if (const auto obj = application ? application->GetIntObjectByID(objectId) : nullptr)
                    ObjectRightClicked(obj);
            });
    // The clock is fetched at the click and not stored when the editor opens.
    connect(&Singletons::Get<mgrClockMgr>(), &mgrClockMgr::ClockRightClicked, this,
            [this] { ObjectRightClicked(Singletons::Get<repRepository>().Clock()); });
    m_chart = Singletons::Get<repRepository>().Specification()->GetLSC(condition->RootLSC());
    // Registers two callbacks, one that ends the editor as Cancel does and one that names the
    // chart it works in. Both use this object, so Detach resets the holder before the deferred
    // deletion.
    m_holder = WorkHolders::Register({QStringLiteral("the condition editor"), WorkHolders::kWork, {},
                                      [this] { Cancel(); },
                                      [this] {
                                          WorkHolders::Charts charts;
                                          if (m_chart)
                                              charts.push_back(LSCChartSeam::For(m_chart));
                                          return charts;
                                      }});
    // No view is set yet, so this call only highlights the objects; the manager sets the view
    // after construction.
    refresh();
}

clsConditionEditor::~clsConditionEditor()
{
    // Needed when the editor is destroyed without Detach, as happens when the manager goes with an
    // editor still open. After Detach the list is empty and this does nothing.
    clearHighlights();
}

void clsConditionEditor::Detach()
{
    // Cuts the editor off from the holder, the view, the panel and the three click sources while
    // the object itself lives on. m_condition and m_working are kept, because an Ok that led here
    // is still running and returns through this object.
    m_holder.Reset();
    m_view = nullptr;
    m_panelInput.reset();
    disconnect(&Singletons::Get<mgrGuiMgr>(), nullptr, this, nullptr);
    disconnect(&Singletons::Get<mgrObjectMapMgr>(), nullptr, this, nullptr);
    disconnect(&Singletons::Get<mgrClockMgr>(), nullptr, this, nullptr);
    clearHighlights();
}

repLSC* clsConditionEditor::chart() const
{
    return m_condition->RootLSC();
}

int clsConditionEditor::Sections() const
{
    return m_working->Sections();
}

std::shared_ptr<repCondSection> clsConditionEditor::Section(int index) const
{
    return m_working->Section(index);
}

QStringList clsConditionEditor::Labels() const
{
    QStringList labels;
    for (int s = 1; s <= m_working->Sections(); ++s)
        labels << m_working->Section(s)->Label(m_symbolic);
    return labels;
}

// A looser test than the one in Ok: a section with an object is enough here, while Ok also wants
// that object's lifeline in the chart. Sections without an object do not count.
bool clsConditionEditor::OkEnabled() const
{
    for (int s = 1; s <= m_working->Sections(); ++s) {
        if (m_working->Section(s)->AppObject())
            return true;
    }
    return false;
}

bool clsConditionEditor::SetHot(bool hot)
{
    // Forbidden conditions are exempt from the pre-chart rule. On refusal the editor is set to
    // cold and the view refreshed, so the control does not go on showing hot.
    if (hot && !m_condition->Forbidden() && chart() && chart()->IsInPreChart(m_condition->DisplayOrder())) {
        conditionWarning(QStringLiteral("Elements in PreChart must be cold!"));
        m_hot = false;
        if (m_view)
            m_view->Refresh();
        return false;
    }
    m_hot = hot;
    return true;
}

void clsConditionEditor::SetSymbolic(bool symbolic)
{
    m_symbolic = symbolic;
    refresh();
}

void clsConditionEditor::clearHighlights()
{
    utlAppMgrUtils utils;
    // The list holds shared pointers, so an object is still there to be cleared even after its
    // section has left the expression.
    for (const auto& obj : m_highlighted)
        utils.ClearObject(*obj);
    m_highlighted.clear();
}

void clsConditionEditor::refresh()
{
    // The old highlights go first; otherwise an object whose last section was just deleted would
    // stay lit.
    clearHighlights();
    utlAppMgrUtils utils;
    for (int s = 1; s <= m_working->Sections(); ++s) {
        const auto obj = m_working->Section(s)->AppObject();
        // The limit counts sections, not distinct objects: sections on A, A and B use three
        // places.
        if (!obj || static_cast<int>(m_highlighted.size()) >= kMaxHighlighted)
            continue;
        m_highlighted.push_back(obj);
        utils.HighlightObject(*obj);
    }
    if (m_view)
        m_view->Refresh();
}

void clsConditionEditor::addInstance(const IAppObject& obj)
{
    repLSC* lsc = chart();
    // The lifeline has to exist before Ok, which looks objects up by their lifelines and drops the
    // sections of those without one.
    if (!lsc || !lsc->AddInstanceIfMissing(obj))
        conditionWarning(QStringLiteral("Program Error in adding an instance!"));
}

void clsConditionEditor::openSection(const std::shared_ptr<repCondSection>& section, bool editing)
{
    // One section dialog at a time: a second request is dropped and the open dialog is brought
    // forward.
    if (m_sectionEdit) {
        if (m_view)
            m_view->BringSectionDialogForward();
        return;
    }
    m_sectionEdit = std::make_unique<clsCondSectionEdit>();
    m_sectionEdit->Load(section, chart());
    m_sectionEditing = editing;
    if (m_view)
        m_view->OpenSectionDialog();
}

void clsConditionEditor::applySection(const std::shared_ptr<repCondSection>& section, bool editing)
{
    // When editing, the dialog worked on the very object in the list, so the section is replaced
    // by itself and the refresh shows its new text. A new section enters the list only here, so
    // cancelling its dialog leaves the list as it was.
    if (editing)
        m_working->ReplaceSection(*section, section);
    else
        m_working->AddSection(section);
    refresh();
}

void clsConditionEditor::NewSection()
{
    openSection(std::make_shared<repCondSection>(), false);
}

// Rows count from 1, in the order of Labels. The answer is true only when a dialog was opened for
// this row.
bool clsConditionEditor::EditSection(int row)
{
    const auto section = m_working->Section(row);
    if (!section)
        return false;
    if (m_sectionEdit) {
        if (m_view)
            m_view->BringSectionDialogForward();
        return false;
    }
    // Such a section only ties an object to the condition and has no comparison that the dialog
    // could change.
    if (section->SectionKind() == repCondSection::kSynchronization) {
        conditionWarning(QStringLiteral("Unconstrained sections cannot be edited!"));
        return false;
    }
    openSection(section, true);
    return true;
}

void clsConditionEditor::DeleteSection(int row)
{
    const auto section = m_working->Section(row);
    if (!section)
        return;
    m_working->DeleteSection(*section);
    refresh();
}

bool clsConditionEditor::SectionOk()
{
    // When the checks fail, m_sectionEdit is kept, so the dialog can go on with what was entered.
    if (!m_sectionEdit || !m_sectionEdit->Ok())
        return false;
    // The section and the flag are taken out before the reset destroys their holder. The state is
    // cleared before applySection, so the refreshed view already finds no section dialog open.
    const auto section = m_sectionEdit->Section();
    const bool editing = m_sectionEditing;
    m_sectionEdit.reset();
    m_sectionEditing = false;
    applySection(section, editing);
    return true;
}

void clsConditionEditor::SectionCancel()
{
    m_sectionEdit.reset();
    m_sectionEditing = false;
}

OperationHold::Held clsConditionEditor::HeldIn(const repLSC& lsc) const
{
    Held held;
    // A closed editor can linger until its deferred deletion; having given up its panel claim, it
    // holds nothing.
    if (!m_panelInput || chart() != &lsc)
        return held;
    // An edited condition is itself an element of the chart. One being created is not there yet,
    // so its construct and its intended place are reported instead.
    if (m_editMode) {
        if (OperationHolds::InChart(lsc, *m_condition))
            held.elements.push_back(m_condition);
    } else {
        if (const auto owner = m_condition->OwnerSubLSC())
            held.elements.push_back(owner);
        held.places.push_back({m_condition, m_condition->Forbidden()});
    }
    for (int s = 1; s <= m_working->Sections(); ++s) {
        const QString objectID = m_working->Section(s)->ObjectID();
        if (const auto line = objectID.isEmpty() ? nullptr : lsc.GetInstanceByAppObjID(objectID))
            held.lifelines.push_back(line);
    }
    return held;
}

bool clsConditionEditor::lostItsPlace() const
{
    repLSC* lsc = chart();
    if (!lsc)
        return true;
    if (m_editMode)
        return !OperationHolds::InChart(*lsc, *m_condition);
    // A new condition outside any construct has no owner and can lose its place only together with
    // the chart.
    const auto owner = m_condition->OwnerSubLSC();
    return owner && !OperationHolds::InChart(*lsc, *owner);
}

QString clsConditionEditor::Release(const repLSC&, const Held& lost)
{
    // Tested from the widest loss to the narrowest: the chart, then the condition or its
    // construct, then single lifelines. The text returned is the notice for the user, empty when
    // the editor lost nothing.
    if (lost.chart) {
        Cancel();
        return QStringLiteral("The condition editor was closed: its chart was deleted.");
    }
    if (lostItsPlace()) {
        // Cancel only schedules the deletion, so m_editMode can still be read on the next line.
        Cancel();
        return editorClosedText(m_editMode);
    }
    return dropSectionsWithoutLifeline();
}

QString clsConditionEditor::dropSectionsWithoutLifeline()
{
    repLSC* lsc = chart();
    if (!lsc)
        return QString();
    QStringList names;
    // Runs backwards so that a deletion does not shift the rows still to be visited. Prepending
    // restores the reading order: if A and B in rows 1 and 2 lose their lifelines, B is met first,
    // then A, and the notice says "A, B".
    for (int s = m_working->Sections(); s >= 1; --s) {
        const auto section = m_working->Section(s);
        const QString objectID = section->ObjectID();
        // Sections that name no object depend on no lifeline and stay.
        if (objectID.isEmpty() || lsc->GetInstanceByAppObjID(objectID))
            continue;
        const QString name = section->AppObject() ? section->AppObject()->strName() : objectID;
        if (!names.contains(name))
            names.prepend(name);
        m_working->DeleteSection(*section);
    }
    if (names.isEmpty())
        return QString();
    refresh();
    return QStringLiteral("The condition editor no longer holds the sections of %1: the lifeline was deleted.")
        .arg(names.join(QStringLiteral(", ")));
}

bool clsConditionEditor::Ok()
{
    // What the condition names must still be in the chart: the condition
    // edited, its construct and the objects' lifelines may have been
    // deleted while the editor was open.
    if (lostItsPlace()) {
        // The notice comes after Cancel, so the editor is already closed when the user reads it.
        // The text is a copy, and nothing of the editor is used afterwards.
        const QString text = editorClosedText(m_editMode);
        Cancel();
        Prompts::Information(text, OperationHolds::NoticeTitle());
        return false;
    }
    // Losing some sections does not stop the OK: it goes on with the rest, and the check below
    // refuses if no section with a lifeline is left.
    if (const QString dropped = dropSectionsWithoutLifeline(); !dropped.isEmpty())
        Prompts::Information(dropped, OperationHolds::NoticeTitle());
    repLSC* lsc = chart();
    // The instances come from the working expression; nothing is written
    // into the condition before they are known to exist.
    bool hasInstance = false;
    for (int s = 1; lsc && s <= m_working->Sections() && !hasInstance; ++s) {
        const QString objectID = m_working->Section(s)->ObjectID();
        hasInstance = !objectID.isEmpty() && lsc->GetInstanceByAppObjID(objectID);
    }
    if (!hasInstance) {
        conditionWarning(QStringLiteral("Conditions must be associated with at least one object!\n"
                                        "Objects can be selected and added as unconstrained."));
        return false;
    }
    // From here on the condition shares the working expression, so further edits to it would reach
    // the condition directly. The manager calls below end the editor before that can happen.
    m_condition->SetExpression(m_working);
    m_condition->SetTemperature(m_hot ? Temperature::Hot : Temperature::Cold);
    m_condition->SetSymbolic(m_symbolic);
    m_condition->SetUseAssumption(m_useAssumption);
    m_condition->RefreshInstances(m_editMode);
    mgrConditionMgr& manager = Singletons::Get<mgrConditionMgr>();
    const auto condition = m_condition;
    if (m_editMode) {
        manager.EndEditCondition(condition);
    } else {
        // Only a new condition is given a position; an edited one keeps the place it has in the
        // chart.
        condition->SetPosition(lsc->GetNextPosition(LSCKind::Condition));
        manager.SetCreatedCondition(condition);
    }
    return true;
}

void clsConditionEditor::Cancel()
{
    // Ending goes through the manager because it owns both the editor and the view. The editor
    // object still exists when this returns.
    Singletons::Get<mgrConditionMgr>().AbortCreateCondition();
}

void clsConditionEditor::ObjectChanged(const std::shared_ptr<IAppObject>& obj,
                                       const std::shared_ptr<repProperty>& prop, const QString& value)
{
    if (!obj || !prop)
        return;
    addInstance(*obj);
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(obj);
    section->SetAppProperty(prop);
    section->SetOperator(repCondSection::kOpEqual);
    section->SetRHSKind(repCondSection::kRHSValue);
    section->SetValue(value);
    // One section per object and property: setting the same property to 1 and then to 2 leaves a
    // single section that compares with 2.
    if (const auto found = m_working->GetSectionByObjectProperty(*obj, *prop))
        m_working->ReplaceSection(*found, section);
    else
        m_working->AddSection(section);
    refresh();
}

PropertyMenuRequest clsConditionEditor::MenuSettings()
{
    PropertyMenuRequest request;
    request.EnableProps = true;
    request.EnableRef = true;
    request.EnableSync = true;
    return request;
}

void clsConditionEditor::ObjectRightClicked(const std::shared_ptr<IAppObject>& obj)
{
    if (!obj)
        return;
    addInstance(*obj);
    // Only asks for a choice; the answer comes back through ObjectPropertySet.
    Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(*this, obj, MenuSettings());
}

void clsConditionEditor::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj,
                                           const std::shared_ptr<repProperty>& prop, int kind, const QString&,
                                           const std::shared_ptr<repVariable>&,
                                           const std::shared_ptr<repFunctionInfo>&, int)
{
    if (!obj)
        return;
    auto section = std::make_shared<repCondSection>();
    addInstance(*obj);
    // A synchronized pick needs no further input and is added at once. A property pick opens the
    // section dialog and joins the list only when SectionOk accepts it.
    if (kind == kSynchronized) {
        section->SetSectionKind(repCondSection::kSynchronization);
        section->SetAppObject(obj);
        applySection(section, false);
    } else if (kind == kValue && prop) {
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(obj);
        section->SetAppProperty(prop);
        openSection(section, false);
    }
}

// ---------------------------------------------------------------------------
// The manager

mgrConditionMgr::mgrConditionMgr() = default;

mgrConditionMgr::~mgrConditionMgr()
{
    // The body runs before the members are destroyed, so the view closes while the editor it shows
    // still exists.
    if (m_view)
        m_view->CloseView();
}

void mgrConditionMgr::SetViewFactory(ViewFactory factory)
{
    viewFactory() = std::move(factory);
}

void mgrConditionMgr::InstallPlayInHooks()
{
    // The sequence manager reaches this manager through these functions. They have to be installed
    // before play-in can create a condition or ask for the mode.
    mgrSequenceMgr::SetConditionCreator([] { Singletons::Get<mgrConditionMgr>().CreateCondition(); });
    // Exists is asked first, so with no condition manager the answer is simply false.
    mgrSequenceMgr::SetConditionModeQuery([] {
        return Singletons::Exists<mgrConditionMgr>() && Singletons::Get<mgrConditionMgr>().InConditionMode();
    });
    mgrSequenceMgr::SetTimedConditionCreator(&utlTimedCondition::CreateTimedCondition);
}

void mgrConditionMgr::CreateCondition()
{
    if (m_editor) {
        if (m_view)
            m_view->BringForward();
        return;
    }
    const auto lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC());
    if (!lsc)
        return;
    // The condition stays outside the chart until Ok hands it over in SetCreatedCondition, so
    // cancelling leaves no element to remove.
    auto condition = std::make_shared<repCondition>();
    const int displayOrder = lsc->GetNextDisplayOrder();
    condition->SetDisplayOrder(displayOrder);
    condition->SetRootLSC(lsc.get());
    // The pre-chart rule comes before the user's current temperature. A hot condition there would
    // set off the pre-chart warning as soon as the editor loads it, unless it is forbidden.
    if (lsc->IsInPreChart(displayOrder))
        condition->SetTemperature(Temperature::Cold);
    else
        condition->SetTemperature(Singletons::Get<mgrEnvironmentMgr>().GetTemp() == Temperature::Hot
                                      ? Temperature::Hot
                                      : Temperature::Cold);
    const auto cursor = lsc->Cursor();
    // Without a cursor the condition counts as not forbidden.
    condition->SetForbidden(cursor && cursor->IsForbidden());
    condition->SetForbiddenLevel(1);
    condition->SetForbiddenScope(1);
    // lostItsPlace later checks that this construct is still in the chart.
    condition->SetOwnerSubLSC(Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC());
    open(condition, false);
}

void mgrConditionMgr::EditCondition(const std::shared_ptr<repCondition>& condition)
{
    if (m_editor) {
        if (m_view)
            m_view->BringForward();
        return;
    }
    if (condition)
        open(condition, true);
}

void mgrConditionMgr::open(const std::shared_ptr<repCondition>& condition, bool editMode)
{
    m_editor = std::make_unique<clsConditionEditor>(condition, editMode);
    m_conditionMode = true;
    // Without a factory the editor runs with no window and m_view stays null, which is why the
    // calls to the view test it first.
    if (const auto& factory = viewFactory()) {
        m_view = factory(*m_editor);
        m_editor->SetView(m_view);
    }
}

void mgrConditionMgr::SetCreatedCondition(const std::shared_ptr<repCondition>& condition)
{
    if (!condition)
        return;
    if (repLSC* lsc = condition->RootLSC()) {
        // The ID is drawn only now, so a creation that is cancelled does not use one up.
        condition->SetID(lsc->GetNewElemID());
        Singletons::Get<mgrSequenceMgr>().SetCreatedCondition(condition);
    }
    EndEditCondition(condition);
}

void mgrConditionMgr::EndEditCondition(const std::shared_ptr<repCondition>& condition)
{
    // The editor is ended before the chart is notified, so whatever redraws on the notice finds
    // the condition mode off and the highlights cleared.
    end(true);
    if (condition && condition->RootLSC())
        condition->RootLSC()->NotifyLSCUpdated();
}

void mgrConditionMgr::AbortCreateCondition()
{
    end(false);
}

void mgrConditionMgr::end(bool)
{
    // Can run again without harm once the editor is closed, since the view and editor blocks are
    // skipped when their pointers are null.
    m_conditionMode = false;
    Singletons::Get<mgrGuiMgr>().SetInfoMode(false);
    Singletons::Get<mgrPropertyMenuMgr>().ReleaseCaller();
    if (m_view) {
        m_view->CloseView();
        m_view = nullptr;
    }
    if (m_editor) {
        // The editor may be running the OK that ends it: it goes once
        // control is back in the event loop, and hears nothing meanwhile.
        clsConditionEditor* editor = m_editor.release();
        // m_editor is already empty here, so another editor can open before this one is deleted.
        // Detach clears the highlights now; left to the destructor, the clearing could wipe those
        // of the next editor.
        editor->Detach();
        editor->deleteLater();
    }
}

} // namespace korrin
