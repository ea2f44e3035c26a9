// The play-in recorder. While play-in is on (and no editing sub-mode is),
// every property change that the GUI application reports, every clock tick
// and every choice in an object's property menu becomes an element of the
// current chart at its cursor: inside the innermost construct under
// construction, or in the forbidden list when the cursor stands there. It
// also carries the Specification menu's insert commands.
//
// Creating it subscribes it to the GUI, object-map and clock managers; the
// start-up calls Start() once so that it exists before the first event.
//
// Play-in's open constructs belong to the chart they were opened in: when
// another chart becomes the one play-in records into, they are closed there
// (their end markers placed) and the user is told once. In play-in the
// recorder holds its chart (OperationHold): when the chart leaves the work
// (deleted alone or with its use case), play-in stops, what it kept open
// there goes, and the user is told once.
#pragma once

#include "application/IPropertyMenuClient.h"
#include "core/Singletons.h"
#include "model/OperationHolds.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace korrin {

class IAppObject;
class IChartSeam;
class ILSCElement;
class repCondition;
class repLSC;
class repMessage;
class repProperty;
class repSubLSC;

class mgrSequenceMgr : public QObject, public IPropertyMenuClient, public OperationHold {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kSequenceMgr;

    mgrSequenceMgr();
    ~mgrSequenceMgr() override;

    // Installs what the chart model asks of play-in, the work state and the
    // options (ChartHooks): the construct under construction, whether a
    // construct is open, the editing temperature, the symbolic mode and
    // whether to ask before adding an instance.
    static void InstallChartHooks();

    // Called once at start-up so that the recorder exists; does nothing by
    // itself.
    void Start() {}

    // The chart that play-in records into, or none; set by the windows that
    // show a chart, cleared when the chart goes. Another chart closes the
    // constructs play-in keeps open in the one before (with a notice).
    std::shared_ptr<IChartSeam> CurrentLSC() const { return m_currentLSC; }
    void SetCurrentLSC(std::shared_ptr<IChartSeam> lsc);

    // OperationHold: in play-in, the chart it records into.
    Held HeldIn(const repLSC& chart) const override;
    QString Release(const repLSC& chart, const Held& lost) override;
    // Ends play-in as the user's Stop does; start-up installs it. Without
    // it the work state is set back to design.
    using PlayInStopper = std::function<void()>;
    static void SetPlayInStopper(PlayInStopper stopper);

    // Whether the chart cursor is drawn (False at start); setting it
    // redraws the current chart, if any.
    bool ShowCursor() const { return m_showCursor; }
    void SetShowCursor(bool show);

    // The Specification menu's commands, on the current chart.
    void InsertAssertion();
    void InsertIfThen();
    void InsertIfElse();
    // Places a finished new condition (an assertion or an if part's).
    void SetCreatedCondition(const std::shared_ptr<repCondition>& condition);
    void EndIfThen();
    // A subchart when `asSubchart`, else a loop.
    void InsertLoop(bool asSubchart);
    void EndLoop();
    void InsertPreChart();
    void MoveToMainChart();
    void MoveToForbidden();
    void InsertAssignment();

    // True when events are not recorded now: outside play-in, or while a
    // condition, an assignment, a method call or an initial configuration
    // is being edited.
    bool IgnoreEvent() const;
    // Makes sure the current chart has an instance of the object; false
    // (after the warning "Program Error in adding an instance!") when it
    // does not get one.
    bool AddRelevantInstances(const IAppObject& obj);
    // The method-call recording ended; places its message when given.
    void EndMethodMessage(const std::shared_ptr<repMessage>& msg);

    // The event sinks; panel input arrives through the router start-up
    // connects (PanelInputRouter), in play-in only.
    void mGUIMgr_ObjectChanged(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                               const QString& value);
    void mGUIMgr_ObjectRightClicked(const std::shared_ptr<IAppObject>& obj);
    void mObjMapMgr_ObjectRightClicked(const QString& objectId);
    void mClockMgr_ClockTick();
    void mClockMgr_ClockRightClicked();

    // IPropertyMenuClient.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) override;
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method) override;
    void ObjectCalls(const std::shared_ptr<IAppObject>& obj) override;

    // Settings of the property menu for a right click during play-in: on a
    // GUI or internal object, or on the clock.
    static PropertyMenuRequest ObjectMenuSettings();
    static PropertyMenuRequest ClockMenuSettings();

    // Services of other parts, installed when they exist: the property menu,
    // the condition editor (which starts a new condition and ends with
    // SetCreatedCondition), condition mode and the method-call recording
    // (which ends with EndMethodMessage) and timed conditions. Kept across
    // releases of the managers.
    using PropertyMenuOpener = std::function<void(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                                                  const PropertyMenuRequest& request)>;
    static void SetPropertyMenuOpener(PropertyMenuOpener opener);
    using ConditionCreator = std::function<void()>;
    static void SetConditionCreator(ConditionCreator creator);
    using ConditionModeQuery = std::function<bool()>;
    static void SetConditionModeQuery(ConditionModeQuery query);
    using MethodCallStarter = std::function<void(const std::shared_ptr<IAppObject>& caller, repLSC& lsc)>;
    static void SetMethodCallStarter(MethodCallStarter starter);
    // Makes the timed condition of "Time Constraint..." on the object, or
    // none; the recorder places it.
    using TimedConditionCreator =
        std::function<std::shared_ptr<repCondition>(const std::shared_ptr<IAppObject>& obj, repLSC& lsc)>;
    static void SetTimedConditionCreator(TimedConditionCreator creator);

    // Places a recorded element at the cursor: the innermost construct under
    // construction takes its instances and grows by one row; then the
    // forbidden list takes it when `forbidden`, else the element list.
    void PlaceRecordedElement(const std::shared_ptr<ILSCElement>& element, bool forbidden);

private:
    std::shared_ptr<repLSC> chart() const;
    void recordObjectChange(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                            int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                            const std::shared_ptr<repFunctionInfo>& funcInfo, bool external);
    // The value text and the variable that holds it, by value kind; false
    // when no variable could be made.
    bool valueAndVariable(repLSC& lsc, const repProperty& prop, int kind, const QString& value,
                          const std::shared_ptr<repVariable>& given, const std::shared_ptr<repFunctionInfo>& funcInfo,
                          QString& text, std::shared_ptr<repVariable>& variable) const;
    std::shared_ptr<repSubLSC> newConstruct(repLSC& lsc, int kind) const;
    bool refuseInForbidden(const QString& text) const;
    void openMenu(const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& request);

    std::shared_ptr<IChartSeam> m_currentLSC;
    bool m_showCursor = false;
    bool m_methodCall = false;
};

} // namespace korrin
