/*
 * Edits an assumption's conditions from what the user does on the application's panels. A value
 * changed on a panel is written straight into the expression as "property equals value", while a
 * property picked from the right-click menu, or an existing line, goes through a section dialog
 * and reaches the expression in SectionOk. From construction until Close the editor holds the
 * panel input and keeps the environment in its initial-configuration mode; Close gives both back,
 * and m_ended makes later input have no effect. Changes to the conditions are announced through
 * the Changed callback.
 */
#include "clsAssumptionEditor.h"

#include "clsCondSectionEdit.h"
#include "mgrPropertyMenuMgr.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "core/mgrEnvironmentMgr.h"

#include <algorithm>

namespace korrin {

clsAssumptionEditor::clsAssumptionEditor(const std::shared_ptr<repAssumption>& assumption,
                                         std::function<void(const repAssumption&)> ended)
    : m_assumption(assumption), m_onEnded(std::move(ended))
{
    // The other methods use the expression without testing it for null, so one has to exist from
    // the start.
    if (!m_assumption->Expression())
        m_assumption->SetExpression(std::make_shared<repCondExpression>());
    Singletons::Get<mgrEnvironmentMgr>().SetInitConfMode(true);
    // The claim is held as a member because its handler captures this: it must not outlive the
    // editor. Close drops it earlier, to stop the input.
    m_panelInput = std::make_unique<PanelInputRouter::EditorClaim>(
        [this](const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
               const QString& value) { ObjectChanged(obj, prop, value); });
    connect(&Singletons::Get<mgrGuiMgr>(), &mgrGuiMgr::ObjectRightClicked, this,
            &clsAssumptionEditor::ObjectRightClicked);
}

clsAssumptionEditor::~clsAssumptionEditor() = default;

QStringList clsAssumptionEditor::Lines() const
{
    QStringList lines;
    const auto expression = m_assumption->Expression();
    for (int s = 1; expression && s <= expression->Sections(); ++s)
        lines << expression->Section(s)->Label(false);
    return lines;
}

void clsAssumptionEditor::changed()
{
    if (Changed)
        Changed();
}

void clsAssumptionEditor::ObjectChanged(const std::shared_ptr<IAppObject>& obj,
                                        const std::shared_ptr<repProperty>& prop, const QString& value)
{
    if (m_ended || !obj || !prop)
        return;
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(obj);
    section->SetAppProperty(prop);
    section->SetOperator(repCondSection::kOpEqual);
    section->SetRHSKind(repCondSection::kRHSValue);
    section->SetValue(value);
    const auto expression = m_assumption->Expression();
    // An object's property keeps one section on this path: setting it to 3 and then to 5 leaves
    // "equals 5", because the second change replaces the first section instead of adding a
    // contradicting one.
    if (const auto found = expression->GetSectionByObjectProperty(*obj, *prop))
        expression->ReplaceSection(*found, section);
    else
        expression->AddSection(section);
    changed();
}

PropertyMenuRequest clsAssumptionEditor::MenuSettings()
{
    PropertyMenuRequest request;
    request.EnableProps = true;
    return request;
}

void clsAssumptionEditor::ObjectRightClicked(const std::shared_ptr<IAppObject>& obj)
{
    if (!m_ended && obj)
        Singletons::Get<mgrPropertyMenuMgr>().GetPropertyValue(*this, obj, MenuSettings());
}

void clsAssumptionEditor::ObjectPropertySet(const std::shared_ptr<IAppObject>& obj,
                                            const std::shared_ptr<repProperty>& prop, int kind, const QString&,
                                            const std::shared_ptr<repVariable>&,
                                            const std::shared_ptr<repFunctionInfo>&, int)
{
    // Only a plain value pick opens the dialog; picks of another kind are ignored, which is why
    // the variable and function arguments are unnamed.
    if (m_ended || kind != kValue || !obj || !prop)
        return;
    // The new section has just its object and property; the rest is left to the dialog. It joins
    // the expression only in SectionOk, so a cancel leaves nothing behind.
    auto section = std::make_shared<repCondSection>();
    section->SetSectionKind(repCondSection::kProperty);
    section->SetAppObject(obj);
    section->SetAppProperty(prop);
    openSection(section, false);
}

void clsAssumptionEditor::openSection(const std::shared_ptr<repCondSection>& section, bool existing)
{
    if (m_sectionEdit)
        return; // one dialog at a time: the window brings it forward
    m_sectionEdit = std::make_unique<clsCondSectionEdit>();
    m_sectionEdit->Load(section, nullptr);
    // SectionOk needs this to tell whether to replace a section or add one, since the dialog
    // itself does not say.
    m_sectionExisting = existing;
    if (OpenSectionDialog)
        OpenSectionDialog();
}

bool clsAssumptionEditor::EditLine(int line)
{
    const auto section = m_assumption->Expression()->Section(line + 1);
    if (m_ended || !section || m_sectionEdit)
        return false;
    // The dialog writes only on OK, so a copy is not needed here.
    openSection(section, true);
    return true;
}

bool clsAssumptionEditor::SectionOk()
{
    // When the dialog does not accept its input it stays open, and the expression is left alone.
    if (!m_sectionEdit || !m_sectionEdit->Ok())
        return false;
    // The section and the flag are taken out before the reset, which destroys the dialog they are
    // needed from. Resetting before changed() lets a listener already open the next dialog.
    const auto section = m_sectionEdit->Section();
    const bool existing = m_sectionExisting;
    m_sectionEdit.reset();
    // If the editor was closed while the dialog was open, the dialog still goes away but no
    // section is added or replaced.
    if (!m_ended) {
        if (existing)
            m_assumption->Expression()->ReplaceSection(*section, section);
        else
            m_assumption->Expression()->AddSection(section);
        changed();
    }
    return true;
}

void clsAssumptionEditor::SectionCancel()
{
    m_sectionEdit.reset();
}

void clsAssumptionEditor::DeleteLines(std::vector<int> lines)
{
    // Lines are deleted from the highest down, because each deletion moves the later sections up.
    // For {2, 0, 2} the list becomes {0, 2}, and Section(3) goes before Section(1). The duplicate
    // has to be dropped, or the second 2 would delete the section that moved into its place.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const auto expression = m_assumption->Expression();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (const auto section = expression->Section(*it + 1))
            expression->DeleteSection(*section);
    }
    changed();
}

void clsAssumptionEditor::ClearAll()
{
    m_assumption->SetExpression(std::make_shared<repCondExpression>());
    changed();
}

void clsAssumptionEditor::StoreName(const QString& name)
{
    if (!m_ended)
        m_assumption->SetName(name);
}

void clsAssumptionEditor::Close(const QString& name)
{
    if (m_ended)
        return;
    // Set before anything is released, so that input arriving during the steps below is ignored
    // and a second Close does nothing. The name is then set directly, as StoreName no longer
    // writes once the editor has ended.
    m_ended = true;
    m_assumption->SetName(name);
    disconnect(&Singletons::Get<mgrGuiMgr>(), nullptr, this, nullptr);
    m_panelInput.reset();
    Singletons::Get<mgrPropertyMenuMgr>().ReleaseCaller();
    Singletons::Get<mgrEnvironmentMgr>().SetInitConfMode(false);
    // The callback comes last, when the signals, the panel input, the menu and the mode have been
    // given back, so it can start another editor without this one undoing its mode.
    if (m_onEnded)
        m_onEnded(*m_assumption);
}

} // namespace korrin
