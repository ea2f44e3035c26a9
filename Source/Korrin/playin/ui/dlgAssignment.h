// Edits one assignment: its right-hand side (a function term built in the
// reference control, which works on a copy until OK, the object
// property it was made with, a constant value or the current time) and the
// objects synchronized with it. While it is open, right clicks on GUI
// objects, internal objects and the clock open the property menu with
// "Synchronized", which toggles the object in the list. The list holds the
// assignment's own chart's instances, at most 30. OK refuses a function
// term with a parameter bound to a variable of another chart.
//
// Modeless; it ends with Finished after OK or Cancel (the close box means
// Cancel), having hidden itself and released the property menu. It keeps
// its caller (the handler) alive until then.
//
// While open it holds the lifelines in its list and, when it edits an
// assignment of the chart, that assignment (OperationHold): a lifeline
// deleted in the chart window leaves the list, the assignment deleted
// cancels the dialog, and the user is told. OK checks the list once more
// against the chart. Until it ends it holds the work (WorkHolders): a
// command that replaces the work cancels it first. A value typed into its
// value box and not confirmed is taken as OK takes it before such a
// command, or a save, asks or writes anything (ITypedInputWindow).
#pragma once

#include "application/IPropertyMenuClient.h"
#include "core/WorkHolders.h"
#include "core/ui/WorkWindows.h"
#include "model/OperationHolds.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace korrin {

class ctlRefFunc;
class repAssignment;
class repInstance;
class repLSC;
class utlAssignmentHandler;

class dlgAssignment : public QDialog, public IPropertyMenuClient, public OperationHold, public ITypedInputWindow {
    Q_OBJECT
public:
    static constexpr int kMaxSyncObjects = 30;

    explicit dlgAssignment(QWidget* parent = nullptr);
    ~dlgAssignment() override;

    bool Canceled() const { return m_canceled; }
    void SetEditMode(bool editMode) { m_editMode = editMode; }
    // The assignment and the chart it belongs to.
    void SetAssignment(const std::shared_ptr<repLSC>& lsc, const std::shared_ptr<repAssignment>& assignment);
    void SetCaller(std::shared_ptr<utlAssignmentHandler> caller) { m_caller = std::move(caller); }
    std::shared_ptr<utlAssignmentHandler> Caller() const { return m_caller; }

    // IPropertyMenuClient.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>&) override {}
    void ObjectCalls(const std::shared_ptr<IAppObject>&) override {}

    // OperationHold.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;

    // ITypedInputWindow: a value typed with the value option chosen goes
    // into the assignment as OK does.
    bool TakeTypedInput() override;

    // The names in the synchronized objects' list.
    QStringList SyncObjectNames() const;

    QLabel* VariableLabel() const { return m_lblVar; }
    QLabel* ObjectPropertyLabel() const { return m_lblObjProp; }
    QRadioButton* FunctionOption() const { return m_optFunc; }
    QRadioButton* PropertyOption() const { return m_optProp; }
    QRadioButton* ValueOption() const { return m_optValue; }
    QRadioButton* TimeOption() const { return m_optTime; }
    QLineEdit* ValueBox() const { return m_txtValue; }
    ctlRefFunc* ReferenceControl() const { return m_ref; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    // Opens the dialog for the handler, always on top and modeless; when it
    // finishes the handler is told and the dialog goes.
    static void Open(const std::shared_ptr<utlAssignmentHandler>& handler, const std::shared_ptr<repLSC>& lsc,
                     const std::shared_ptr<repAssignment>& assignment, bool editMode, QWidget* parent);

signals:
    void Finished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void openMenu(const std::shared_ptr<IAppObject>& obj);
    void toggleSyncObject(const IAppObject& obj);
    void showSyncObjects();
    void writeSyncObjects();
    // Takes the lifelines no longer in the chart out of the list; the
    // sentence telling so, or empty.
    QString dropLifelinesNotInChart();
    void ok();
    void cancel();
    void finish();

    QLabel* m_lblVar = nullptr;
    QLabel* m_lblObjProp = nullptr;
    ctlRefFunc* m_ref = nullptr;
    QRadioButton* m_optFunc = nullptr;
    QRadioButton* m_optProp = nullptr;
    QRadioButton* m_optValue = nullptr;
    QRadioButton* m_optTime = nullptr;
    QLineEdit* m_txtValue = nullptr;
    QListWidget* m_lstInst = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;

    std::shared_ptr<repLSC> m_lsc;
    std::shared_ptr<repAssignment> m_assignment;
    std::shared_ptr<repFunctionInfo> m_function;
    std::vector<std::shared_ptr<repInstance>> m_sync;
    std::shared_ptr<utlAssignmentHandler> m_caller;
    bool m_editMode = false;
    bool m_canceled = false;
    bool m_ending = false;
    WorkHolders::Registration m_holder;
};

} // namespace korrin
