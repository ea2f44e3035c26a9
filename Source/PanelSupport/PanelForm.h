// The panel window of a sample application, as the interface code of every
// sample sees it: its GUI objects by number, each with its control, its
// rectangle in twips, its four highlight frames and its properties by number;
// the operations the program calls (set, get, highlight, clear, position,
// layout); and the reports of the user's actions on the host.
//
// A sample's form derives from this class, creates its controls in its
// constructor and registers them with AddObject, AddProperty and
// MakeButtonObject. Rectangles are given and reported in twips, at 15 twips
// per pixel, so the figures of the sample's layout table hold exactly.
//
// Reports go to the host held in the plug-in object's PanelShared. Only
// objects and properties the form knows are ever reported; nothing is
// reported while there is no host. A report may lead the host to call back
// into the panel, even to unload it: the owner asks Busy() before deleting
// the form and defers the deletion while a report runs.
#pragma once

#include "ContractTypes.h"
#include "PanelProperty.h"
#include "PressTimer.h"

#include <QEvent>
#include <QHash>
#include <QLine>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

class QColor;

namespace korrin::panel {

class PanelShared;

class PanelForm : public QWidget {
public:
    using Integer = korrin::contract::Integer;

    // The width of the ring of highlight frames round a control, in twips.
    static constexpr int kFrameWidth = 50;

    // A window with the given caption and client area (twips), kept above
    // other windows. `shared` must outlive the form or be detached first.
    PanelForm(PanelShared& shared, const QString& caption, int clientWidth, int clientHeight);
    ~PanelForm() override;

    // --- Building the form (from the sample's constructor) ---

    // Makes `control` (a child of this form) the GUI object `objId` named
    // `name`, placed at `twips` (left, top, width, height relative to the
    // form). Its highlight frames are named "e_n_g_t" + name and so on.
    // `exportsLayout` tells whether GetObjectLayout gives its rectangle.
    void AddObject(Integer objId, QWidget* control, const QString& name, const QRect& twips,
                   bool exportsLayout);
    void AddProperty(Integer objId, Integer propId, PanelProperty property);
    // Makes the object a button object: presses of its control report
    // "Click" or "LongClick" as property `propId`.
    void MakeButtonObject(Integer objId, Integer propId);
    // The object's control reports mouse-ups: right clicks, and clicks in
    // info mode.
    void ReportMouseUps(Integer objId);
    // The same for mouse events that `source`, a part of the object's
    // control, receives (the viewport of a list).
    void ReportMouseUps(Integer objId, QWidget* source);
    // The object's control raises the change event `event` (as a panel's
    // description names it: "Click", "Change", "StateChange", ...) when the
    // user changes the properties `propIds`: each time it does, they are
    // reported as ReportChange reports them. The event is the first of the
    // signals ChangeSignals names that the control's class has; a class
    // with none of them throws PanelError.
    void ReportChanges(Integer objId, const char* event, std::initializer_list<Integer> propIds);
    // The signals that stand for a change event, in the order they are
    // looked for: "Click" is clicked (or Clicked), "Change" valueChanged,
    // textChanged or currentIndexChanged; every event is last of all the
    // control's own signal of that very name (the panel controls name their
    // signals after their events: StateChange, DigitClicked).
    static QStringList ChangeSignals(const QString& event);
    // A line drawn on the form between two points given in twips.
    void AddLine(const QLine& twips);

    // The number of member `index` of a control array whose member 0 has
    // number `first`; a sum outside the 16-bit range throws PanelError.
    static Integer ArrayObjectId(Integer first, int index);

    // --- The operations the program calls ---

    // Sets a property; unknown objects and properties are ignored. Nothing
    // the control raises meanwhile is reported. Throws PanelError when the
    // property refuses the value (the property keeps its value).
    void SetGUIObject(Integer objId, Integer propId, const QString& value);
    // The property's value; the empty text for unknown numbers.
    QString GetGUIValue(Integer objId, Integer propId) const;
    // Paints the object's frames red, or back in the form's background.
    void HighlightObject(Integer objId);
    void ClearObject(Integer objId);
    // The screen position of the object's upper-left corner in twips. False
    // (outputs untouched) for an unknown object; throws PanelError when a
    // value is outside the 16-bit range.
    bool GetObjectPosition(Integer objId, Integer& left, Integer& top) const;
    // The object's rectangle on the form in twips: its own for an object
    // that exports its layout, zeros for one that does not, and 0, 0 and
    // the form's client size for an unknown number.
    void GetObjectLayout(Integer objId, Integer& left, Integer& top, Integer& width,
                         Integer& height) const;
    // Moves an object and its frames by the given twips.
    void MoveObject(Integer objId, int xOffset, int yOffset);

    // --- Reports, for the sample's event handlers ---

    // Reports the current value of a property that the user changed,
    // unless the program is setting a value (PauseReport).
    void ReportChange(Integer objId, Integer propId);
    // Reports the current value of a property even while the program sets
    // a value: for a control whose events are the user's by nature.
    void ReportChangeAlways(Integer objId, Integer propId);
    // The mouse handling of an object (the form calls them for the controls
    // it watches; samples call them for mouse events of their own controls).
    void MouseDown(Integer objId, Qt::MouseButton button);
    void MouseUp(Integer objId, Qt::MouseButton button);
    // The MouseUp event of a panel control, whose Button argument is 1 for
    // left, 2 for right and 4 for middle.
    void ControlMouseUp(Integer objId, short button);

    // A rectangle in twips (relative to the form) as pixels; edges are
    // converted, so controls that touch in twips touch on the screen.
    static QRect PixelRect(const QRect& twips);
    // Makes a fixed caption fit its label's width by a smaller type where
    // the screen's type is wider than the layout was drawn for.
    static void FitCaption(QWidget* label, const QString& caption);

    // True while SetGUIObject runs.
    bool PauseReport() const { return m_pauseReport; }
    // The press timing of the button objects (one for the whole form).
    PressTimer& Presses() { return m_presses; }

    // True while a report to the host or a mouse handler runs.
    bool Busy() const { return m_busy > 0; }
    // Forgets the shared state: from now on nothing is reported.
    void Detach() { m_shared = nullptr; }

    QWidget* Control(Integer objId) const;
    // The form's client size in twips.
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct PanelObject {
        QWidget* control = nullptr;
        QString name;
        QRect twips;
        bool exportsLayout = false;
        std::array<QWidget*, 4> frames{};
        std::map<Integer, PanelProperty> properties;
        bool isButton = false;
        Integer buttonProperty = 0;
    };
    class BusyScope;

    PanelObject* Find(Integer objId);
    const PanelObject* Find(Integer objId) const;
    void Place(PanelObject& object);
    void PaintFrames(PanelObject& object, const QColor& colour);
    void Watch(Integer objId, QWidget* source);
    void SendCurrent(Integer objId, Integer propId);
    // Ends the user's press on `control` as a release outside it would:
    // no click, no report, the control's own repeating stopped.
    void EndPress(QWidget* control);
    void SendChanged(Integer objId, Integer propId, const QString& value);
    void SendClicked(Integer objId, bool right);

    PanelShared* m_shared;
    int m_clientWidth;
    int m_clientHeight;
    std::map<Integer, PanelObject> m_objects;
    QHash<const QObject*, Integer> m_watched;
    std::vector<QLine> m_lines;
    // The mouse event handled last, so that one propagated from a watched
    // part to a watched parent is handled once.
    struct LastMouse {
        Integer objId = 0;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointer<QWidget> source;
    } m_lastMouse;
    PressTimer m_presses;
    bool m_pauseReport = false;
    int m_busy = 0;
    // The change being reported (SendCurrent), and whether the program set
    // that property to another value while the report ran.
    struct Reporting {
        Integer objId = 0;
        Integer propId = 0;
        QString value;
        bool replaced = false;
    };
    Reporting* m_reporting = nullptr;
    bool m_endingPress = false;
};

} // namespace korrin::panel
