// The default-assumption editor without its window. While it is open the
// initial-configuration mode is on, so play-in ignores the panel and the
// panel's changes become sections of the assumption (a change replaces the
// section on the same object and property). Sections picked from the
// property menu or edited from the list go through the section dialog
// (one at a time). Every change acts on the assumption at once; the name
// is stored on Close. Close (and the window's close box) ends the editor:
// the name is stored, the explorer renames the node, the property menu
// forgets its caller and the mode goes off.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "application/PanelInputRouter.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class clsCondSectionEdit;
class IAppObject;
class repAssumption;
class repCondSection;
class repProperty;

class clsAssumptionEditor : public QObject, public IPropertyMenuClient {
    Q_OBJECT
public:
    // `ended` runs once when the editor ends (the explorer renames the node).
    clsAssumptionEditor(const std::shared_ptr<repAssumption>& assumption,
                        std::function<void(const repAssumption&)> ended);
    ~clsAssumptionEditor() override;

    std::shared_ptr<repAssumption> Assumption() const { return m_assumption; }
    QStringList Lines() const;

    void ObjectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                       const QString& value);
    void ObjectRightClicked(const std::shared_ptr<IAppObject>& obj);
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>&) override {}
    void ObjectCalls(const std::shared_ptr<IAppObject>&) override {}

    // A double click on a line (0-based); false when nothing opened.
    bool EditLine(int line);
    clsCondSectionEdit* SectionEdit() const { return m_sectionEdit.get(); }
    bool SectionOk();
    void SectionCancel();
    // Called when a section dialog is wanted; the window shows it.
    std::function<void()> OpenSectionDialog;
    // The window refreshes its list.
    std::function<void()> Changed;

    // The given lines (0-based), whatever their order.
    void DeleteLines(std::vector<int> lines);
    void ClearAll();
    // Stores the name and ends the editor (once).
    void Close(const QString& name);
    // Stores the name as Close does; the editor stays open.
    void StoreName(const QString& name);
    bool Ended() const { return m_ended; }

    static PropertyMenuRequest MenuSettings();

private:
    void openSection(const std::shared_ptr<repCondSection>& section, bool existing);
    void changed();

    std::shared_ptr<repAssumption> m_assumption;
    std::function<void(const repAssumption&)> m_onEnded;
    std::unique_ptr<clsCondSectionEdit> m_sectionEdit;
    bool m_sectionExisting = false;
    bool m_ended = false;
    // Panel input comes here while the editor is open.
    std::unique_ptr<PanelInputRouter::EditorClaim> m_panelInput;
};

} // namespace korrin
