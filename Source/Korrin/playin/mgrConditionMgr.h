// Recording and editing chart conditions. The manager opens one condition
// editor at a time (a second request brings the open one forward) and keeps
// condition mode on while it is open, so that play-in records nothing and
// the panel's changes and right clicks build the condition instead.
//
// clsConditionEditor is the editor without its window: the working
// expression, made of copies of the condition's sections so that Cancel
// leaves the condition exactly as it was; panel changes that replace the
// section of the same object and property; menu choices and New that
// append; the section being edited (clsCondSectionEdit, one at a time); the
// highlighted objects; and OK, which checks that some section yields an
// instance of the condition's own chart before it writes anything.
//
// While open the editor holds the lifelines of its sections' objects, the
// condition it edits and the construct a new condition goes into
// (OperationHold): a lifeline deleted in the chart window takes its
// object's sections out, the condition or construct deleted cancels the
// editor, and the user is told. OK checks them once more against the chart.
// It holds the work too (WorkHolders): a command that replaces the work
// cancels it first.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "model/OperationHolds.h"
#include "application/PanelInputRouter.h"
#include "core/Singletons.h"
#include "core/WorkHolders.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class clsCondSectionEdit;
class IAppObject;
class repCondExpression;
class repCondSection;
class repCondition;
class repLSC;
class repProperty;

// What the editor asks of its window; the window answers by calling the
// editor's operations.
class IConditionEditorView {
public:
    virtual ~IConditionEditorView() = default;
    // The section list, the options and OK's state changed.
    virtual void Refresh() = 0;
    // Show the section dialog on the editor's SectionEdit().
    virtual void OpenSectionDialog() = 0;
    virtual void BringSectionDialogForward() = 0;
    virtual void BringForward() = 0;
    // The editor ended: close the windows without asking anything.
    virtual void CloseView() = 0;
};

class clsConditionEditor : public QObject, public IPropertyMenuClient, public OperationHold {
    Q_OBJECT
public:
    static constexpr int kMaxHighlighted = 30;

    // Subscribes to the panel, the object map and the clock.
    clsConditionEditor(const std::shared_ptr<repCondition>& condition, bool editMode);
    ~clsConditionEditor() override;

    void SetView(IConditionEditorView* view) { m_view = view; }
    // Stops listening and unmarks the highlighted objects; the editor is
    // about to go.
    void Detach();
    std::shared_ptr<repCondition> Condition() const { return m_condition; }
    bool EditMode() const { return m_editMode; }

    // The working expression's sections (copies), 1-based.
    int Sections() const;
    std::shared_ptr<repCondSection> Section(int index) const;
    QStringList Labels() const;
    bool OkEnabled() const;

    bool Hot() const { return m_hot; }
    // Choosing Hot is refused in the prechart for a condition that is not
    // forbidden ("Elements in PreChart must be cold!"); false then.
    bool SetHot(bool hot);
    bool Symbolic() const { return m_symbolic; }
    void SetSymbolic(bool symbolic);
    bool UseAssumption() const { return m_useAssumption; }
    void SetUseAssumption(bool use) { m_useAssumption = use; }

    // The objects highlighted for the listed sections, once per section,
    // at most 30.
    const std::vector<std::shared_ptr<IAppObject>>& Highlighted() const { return m_highlighted; }

    // The buttons and the list.
    void NewSection();
    // Refused for a synchronization section; false when nothing opened.
    bool EditSection(int row);
    void DeleteSection(int row);
    // The open section dialog's state, or none.
    clsCondSectionEdit* SectionEdit() const { return m_sectionEdit.get(); }
    // The dialog's OK: false (dialog stays) when its checks refuse.
    bool SectionOk();
    // The dialog's Cancel and its close box.
    void SectionCancel();

    // OK: false (editor stays, condition untouched) when no section names an
    // object that has an instance in the condition's chart.
    bool Ok();
    void Cancel();

    // The panel's events while the editor is open.
    void ObjectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                       const QString& value);
    void ObjectRightClicked(const std::shared_ptr<IAppObject>& obj);

    // IPropertyMenuClient.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>&) override {}
    void ObjectCalls(const std::shared_ptr<IAppObject>&) override {}

    static PropertyMenuRequest MenuSettings();

    // OperationHold.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

private:
    // Whether the condition edited, or the construct a new one goes into,
    // left the chart.
    bool lostItsPlace() const;
    // Takes out the sections of objects that have no lifeline in the chart;
    // the sentence telling so, or empty.
    QString dropSectionsWithoutLifeline();
    repLSC* chart() const;
    void refresh();
    void clearHighlights();
    void openSection(const std::shared_ptr<repCondSection>& section, bool editing);
    void applySection(const std::shared_ptr<repCondSection>& section, bool editing);
    void addInstance(const IAppObject& obj);

    std::shared_ptr<repCondition> m_condition;
    bool m_editMode = false;
    std::shared_ptr<repCondExpression> m_working;
    bool m_hot = false;
    bool m_symbolic = false;
    bool m_useAssumption = false;
    std::unique_ptr<clsCondSectionEdit> m_sectionEdit;
    bool m_sectionEditing = false;
    std::vector<std::shared_ptr<IAppObject>> m_highlighted;
    IConditionEditorView* m_view = nullptr;
    // Panel input comes here until the editor is detached.
    std::unique_ptr<PanelInputRouter::EditorClaim> m_panelInput;
    // The condition's chart as the work held it when the editor opened, and
    // the editor's hold on the work until it is detached.
    std::shared_ptr<repLSC> m_chart;
    WorkHolders::Registration m_holder;
};

class mgrConditionMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kConditionMgr;

    mgrConditionMgr();
    ~mgrConditionMgr() override;

    // A new condition at the cursor of play-in's current chart.
    void CreateCondition();
    // Places a finished new condition in its own chart and ends editing.
    void SetCreatedCondition(const std::shared_ptr<repCondition>& condition);
    void EditCondition(const std::shared_ptr<repCondition>& condition);
    void EndEditCondition(const std::shared_ptr<repCondition>& condition);
    void AbortCreateCondition();
    bool InConditionMode() const { return m_conditionMode; }
    clsConditionEditor* Editor() const { return m_editor.get(); }

    // The editor's window, made for each editor; none in headless use.
    using ViewFactory = std::function<IConditionEditorView*(clsConditionEditor& editor)>;
    static void SetViewFactory(ViewFactory factory);
    // Makes the sequence manager's condition hooks answer with this manager
    // (and its timed conditions with utlTimedCondition).
    static void InstallPlayInHooks();

private:
    void open(const std::shared_ptr<repCondition>& condition, bool editMode);
    void end(bool repaint);

    bool m_conditionMode = false;
    std::unique_ptr<clsConditionEditor> m_editor;
    IConditionEditorView* m_view = nullptr;
};

} // namespace korrin
