/*
 * Keeps the registry of a panel's GUI objects and carries traffic both ways between their controls
 * and the host. A control's signal runs through ReportChange and SendCurrent, and a mouse event
 * through eventFilter to MouseDown or MouseUp; both end in SendChanged or SendClicked, which call
 * the host's engine synchronously. The host may call back in during that call, so the pause flag,
 * the busy count and the record of the change being reported are shared state that nested calls
 * must restore. AddObject has to come before the other registrations of a number, since those look
 * the object up and skip or ignore an unknown one.
 */
#include "PanelForm.h"

#include "ChangeRelay.h"
#include "IKorrin.h"
#include "PanelError.h"
#include "PanelShared.h"
#include "Twips.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <string>
#include <utility>

namespace korrin::panel {

namespace {

// Indices into PanelObject::frames. kFramePrefixes must keep the same order, because AddObject
// names the frames by index and Place positions them by these constants.
constexpr int kTop = 0;
constexpr int kBottom = 1;
constexpr int kRight = 2;
constexpr int kLeft = 3;

const char* const kFramePrefixes[4] = {"e_n_g_t", "e_n_g_b", "e_n_g_r", "e_n_g_l"};

// Checks before narrowing, so a number out of range throws and never wraps: 32767 passes, 32768
// throws with `what` at the head of the message.
korrin::contract::Integer ToInteger(int value, const char* what)
{
    if (value < std::numeric_limits<korrin::contract::Integer>::min()
        || value > std::numeric_limits<korrin::contract::Integer>::max())
        throw PanelError(std::string(what) + " " + std::to_string(value)
                         + " is outside the range of a 16-bit integer");
    return static_cast<korrin::contract::Integer>(value);
}

// A rectangle in twips as pixels on the form. Edges are converted, not the
// width, so controls that touch in twips touch on the screen too.
QRect ToPixels(int left, int top, int width, int height)
{
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return QRect(x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y);
}

} // namespace

// Counts the reports and mouse handlers running, so the owner knows when the
// form may not be deleted at once.
class PanelForm::BusyScope {
public:
    explicit BusyScope(PanelForm& form)
        : m_form(form)
    {
        // A count and not a flag, since scopes nest: a mouse release opens one in eventFilter and
        // a second in SendChanged, and the form stays busy until the outer one ends. The
        // destructor writes to the form, which must therefore outlive the scope.
        ++m_form.m_busy;
    }
    ~BusyScope() { --m_form.m_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    PanelForm& m_form;
};

// The form has no parent widget, so its owner must delete it. The font is set before a derived
// class creates its controls, which lets child widgets inherit the small type. The size is fixed,
// so the layout in twips needs no handling of resizes.
PanelForm::PanelForm(PanelShared& shared, const QString& caption, int clientWidth,
                     int clientHeight)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_shared(&shared)
    , m_clientWidth(clientWidth)
    , m_clientHeight(clientHeight)
{
    setWindowTitle(caption);
    // The small type that the twips layouts of the panels were drawn for.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setFixedSize(TwipsToPixels(clientWidth), TwipsToPixels(clientHeight));
}

PanelForm::~PanelForm() = default;

void PanelForm::AddObject(Integer objId, QWidget* control, const QString& name,
                          const QRect& twips, bool exportsLayout)
{
    // The map's nodes stay where they are when others are added, so pointers from Find remain
    // valid while further objects are registered.
    PanelObject& object = m_objects[objId];
    object.control = control;
    object.name = name;
    object.twips = twips;
    object.exportsLayout = exportsLayout;
    if (control->parentWidget() != this)
        control->setParent(this);
    control->setObjectName(name);
    // Frames start in the form's own background colour and so are invisible until HighlightObject
    // repaints them; ClearObject returns them to this same palette colour.
    const QColor background = palette().color(QPalette::Window);
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QWidget(this);
        frame->setObjectName(QString::fromLatin1(kFramePrefixes[i]) + name);
        frame->setAutoFillBackground(true);
        // Frames lie under the controls, so a frame never covers a control.
        frame->lower();
        object.frames[static_cast<size_t>(i)] = frame;
    }
    PaintFrames(object, background);
    Place(object);
}

// Registration decides what may cross to the host: SendChanged drops a property number that was
// not added here, even when it was named in MakeButtonObject or ReportChanges.
void PanelForm::AddProperty(Integer objId, Integer propId, PanelProperty property)
{
    if (PanelObject* object = Find(objId))
        object->properties[propId] = std::move(property);
}

void PanelForm::MakeButtonObject(Integer objId, Integer propId)
{
    if (PanelObject* object = Find(objId)) {
        object->isButton = true;
        // The number must also be registered with AddProperty, or SendChanged discards each press.
        // Its getter is not used for a press: MouseUp sends the text from the press timer.
        object->buttonProperty = propId;
        Watch(objId, object->control);
    }
}

void PanelForm::ReportMouseUps(Integer objId)
{
    if (const PanelObject* object = Find(objId))
        Watch(objId, object->control);
}

void PanelForm::ReportMouseUps(Integer objId, QWidget* source)
{
    if (Find(objId) && source)
        Watch(objId, source);
}

// Finds the signal by name at run time, through the control's meta-object, so controls of
// unrelated classes register alike. For "Change" a QSpinBox is matched at valueChanged, a
// QLineEdit at textChanged and a QComboBox at currentIndexChanged.
void PanelForm::ReportChanges(Integer objId, const char* event, std::initializer_list<Integer> propIds)
{
    const PanelObject* object = Find(objId);
    if (!object)
        return;
    QWidget* control = object->control;
    const QMetaObject* meta = control->metaObject();
    const QString eventName = QString::fromUtf8(event);
    QMetaMethod signal;
    for (const QString& name : ChangeSignals(eventName)) {
        // methodCount includes inherited methods, so a signal of a base class is found too. Among
        // overloads of one name the lowest index wins; the arguments do not matter, as the value
        // is read later through the property's getter.
        for (int i = 0; i < meta->methodCount() && !signal.isValid(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && QString::fromLatin1(method.name()) == name)
                signal = method;
        }
        if (signal.isValid())
            break;
    }
    if (!signal.isValid())
        throw PanelError("The control " + object->name.toStdString() + " (" + meta->className()
                         + ") raises no signal for the change event \"" + eventName.toStdString() + "\"");
    // Copied because the array behind an initializer_list may be gone once this call returns,
    // while the relay's callback needs the numbers at each later signal.
    const std::vector<Integer> properties(propIds);
    auto* relay = new ChangeRelay(
        [this, objId, properties] {
            for (Integer propId : properties)
                ReportChange(objId, propId);
        },
        control);
    // The slot takes no arguments, which lets a signal with any parameter list connect to it. It
    // is looked up by its text, so renaming Raised in ChangeRelay is not caught by the compiler.
    const QMetaObject* relayMeta = relay->metaObject();
    QObject::connect(control, signal, relay, relayMeta->method(relayMeta->indexOfSlot("Raised()")));
}

QStringList PanelForm::ChangeSignals(const QString& event)
{
    QStringList names;
    if (event == QLatin1String("Click"))
        names << QStringLiteral("clicked") << QStringLiteral("Clicked");
    else if (event == QLatin1String("Change"))
        names << QStringLiteral("valueChanged") << QStringLiteral("textChanged")
                << QStringLiteral("currentIndexChanged");
    names << event;
    return names;
}

void PanelForm::AddLine(const QLine& twips)
{
    m_lines.push_back(twips);
    update();
}

// The sum is formed as an int and checked afterwards: first 10 and index 3 give 13, while 32760
// and 10 give 32770 and throw.
PanelForm::Integer PanelForm::ArrayObjectId(Integer first, int index)
{
    return ToInteger(first + index, "Object number");
}

void PanelForm::SetGUIObject(Integer objId, Integer propId, const QString& value)
{
    PanelObject* object = Find(objId);
    if (!object)
        return;
    auto property = object->properties.find(propId);
    if (property == object->properties.end() || !property->second.set)
        return;
    // Whatever the control raises while the program sets it is not the
    // user's doing. The flag comes back also when the value is refused.
    struct Pause {
        bool& flag;
        bool previous;
        ~Pause() { flag = previous; }
    } pause{m_pauseReport, m_pauseReport};
    // The previous state is restored, not simply false, so a set nested inside another one does
    // not end the outer pause early.
    m_pauseReport = true;
    // Tells SendCurrent that the host answered a report with a different value. If "5" is being
    // reported, setting the same property to "3" marks it, while setting "5" again does not. The
    // mark is made before the setter runs, so it stands even if the setter throws.
    if (m_reporting && m_reporting->objId == objId && m_reporting->propId == propId && m_reporting->value != value)
        m_reporting->replaced = true;
    property->second.set(value);
}

QString PanelForm::GetGUIValue(Integer objId, Integer propId) const
{
    const PanelObject* object = Find(objId);
    if (!object)
        return QString();
    auto property = object->properties.find(propId);
    if (property == object->properties.end() || !property->second.get)
        return QString();
    return property->second.get();
}

void PanelForm::HighlightObject(Integer objId)
{
    if (PanelObject* object = Find(objId))
        PaintFrames(*object, QColor(255, 0, 0));
}

void PanelForm::ClearObject(Integer objId)
{
    if (PanelObject* object = Find(objId))
        PaintFrames(*object, palette().color(QPalette::Window));
}

bool PanelForm::GetObjectPosition(Integer objId, Integer& left, Integer& top) const
{
    const PanelObject* object = Find(objId);
    if (!object)
        return false;
    // The screen origin of the client area: the window system's own frame
    // and caption lie outside it, whatever their size.
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Both results are converted before either output is written, so a throw leaves the caller's
    // variables untouched. At 15 twips per pixel, 200 pixels and an object at 450 twips give 3450;
    // the 16-bit limit is reached about 2184 pixels from the screen's origin.
    const Integer x = ToInteger(PixelsToTwips(origin.x()) + object->twips.x(), "Position");
    const Integer y = ToInteger(PixelsToTwips(origin.y()) + object->twips.y(), "Position");
    left = x;
    top = y;
    return true;
}

void PanelForm::GetObjectLayout(Integer objId, Integer& left, Integer& top, Integer& width,
                                Integer& height) const
{
    const PanelObject* object = Find(objId);
    if (!object) {
        const Integer w = ToInteger(m_clientWidth, "Width");
        const Integer h = ToInteger(m_clientHeight, "Height");
        left = 0;
        top = 0;
        width = w;
        height = h;
        return;
    }
    if (!object->exportsLayout) {
        left = top = width = height = 0;
        return;
    }
    const QRect& r = object->twips;
    // As in GetObjectPosition, all four values are checked before the outputs change.
    const Integer l = ToInteger(r.x(), "Left");
    const Integer t = ToInteger(r.y(), "Top");
    const Integer w = ToInteger(r.width(), "Width");
    const Integer h = ToInteger(r.height(), "Height");
    left = l;
    top = t;
    width = w;
    height = h;
}

void PanelForm::MoveObject(Integer objId, int xOffset, int yOffset)
{
    if (PanelObject* object = Find(objId)) {
        // The offset is added to the stored twips and the pixels are computed anew, so rounding
        // does not build up over repeated moves. GetObjectPosition and GetObjectLayout see the new
        // place at once.
        object->twips.translate(xOffset, yOffset);
        Place(*object);
    }
}

void PanelForm::ReportChange(Integer objId, Integer propId)
{
    // A change raised during a pause is dropped, not kept for later; the program that set the
    // value already knows it.
    if (!m_pauseReport)
        SendCurrent(objId, propId);
}

void PanelForm::ReportChangeAlways(Integer objId, Integer propId)
{
    SendCurrent(objId, propId);
}

// Reads the property through its getter at the moment of the report, so the host receives the
// control's present state and not the signal's argument. The change is recorded in a local that
// m_reporting points to while the host runs, which is how SetGUIObject can see that its call
// answers this report.
void PanelForm::SendCurrent(Integer objId, Integer propId)
{
    const PanelObject* object = Find(objId);
    if (!object)
        return;
    auto property = object->properties.find(propId);
    if (property == object->properties.end() || !property->second.get)
        return;
    // Called from the controls' signals: nothing may escape into the event
    // loop.
    Reporting reporting{objId, propId, property->second.get(), false};
    // The outer record is kept because a report can start inside another one; each call then
    // compares against its own value.
    Reporting* const outer = std::exchange(m_reporting, &reporting);
    try {
        SendChanged(objId, propId, reporting.value);
    } catch (const std::exception& e) {
        qWarning("Panel: a report failed: %s", e.what());
    }
    // Reached after a caught failure as well. The pointer must not outlive the local record it
    // refers to.
    m_reporting = outer;
    // The program put another value in at once: it refused the change (a
    // play-out message waits, say) and its warning took the mouse. The
    // user's press on the control ends with the refused change: the
    // release went to the warning, so a slider's track or a spin box's
    // arrow held down would go on stepping once the warning closed, each
    // step refused again. Ended after the control's own handling of the
    // press, which starts that stepping once the report returned.
    if (const PanelObject* reported = reporting.replaced ? Find(objId) : nullptr; reported && reported->control)
        QTimer::singleShot(0, reported->control, [this, control = QPointer<QWidget>(reported->control)] {
            if (control)
                EndPress(control);
        });
}

void PanelForm::EndPress(QWidget* control)
{
    // A point outside the control makes a button let go without a click.
    const QPointF outside(-1, -1);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, control->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Not the user's release: the watch reports nothing of it.
    const bool ending = std::exchange(m_endingPress, true);
    // sendEvent delivers at once, so the flag covers exactly the passage of this event through
    // eventFilter.
    QCoreApplication::sendEvent(control, &release);
    m_endingPress = ending;
}

void PanelForm::MouseDown(Integer objId, Qt::MouseButton /*button*/)
{
    const PanelObject* object = Find(objId);
    if (object && object->isButton)
        m_presses.Press();
}

// The right button reports a right click for any known object, in info mode or not. Otherwise info
// mode takes precedence: a button object then reports a plain click and its press text is not
// sent. Outside info mode only button objects report. Exceptions pass to the caller, so event
// handlers must catch them as eventFilter and ControlMouseUp do.
void PanelForm::MouseUp(Integer objId, Qt::MouseButton button)
{
    const PanelObject* object = Find(objId);
    if (!object || !m_shared)
        return;
    if (button == Qt::RightButton)
        SendClicked(objId, true);
    else if (m_shared->InInfoMode)
        SendClicked(objId, false);
    else if (object->isButton)
        SendChanged(objId, object->buttonProperty, m_presses.Release());
}

void PanelForm::ControlMouseUp(Integer objId, short button)
{
    // An unlisted number becomes NoButton, which MouseUp treats like any button other than the
    // right one.
    const Qt::MouseButton b = button == 1 ? Qt::LeftButton
        : button == 2                     ? Qt::RightButton
        : button == 4                     ? Qt::MiddleButton
                                          : Qt::NoButton;
    BusyScope busy(*this);
    try {
        MouseUp(objId, b);
    } catch (const std::exception& e) {
        qWarning("Panel: a mouse report failed: %s", e.what());
    }
}

QRect PanelForm::PixelRect(const QRect& twips)
{
    return ToPixels(twips.x(), twips.y(), twips.width(), twips.height());
}

// Steps down by half a point until the caption fits or the size reaches 5 points, so from 8 points
// there are at most six steps and a very long caption may still not fit. The label must have its
// final width before the call.
void PanelForm::FitCaption(QWidget* label, const QString& caption)
{
    QFont font = label->font();
    const int room = label->width() - 2;
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

QWidget* PanelForm::Control(Integer objId) const
{
    const PanelObject* object = Find(objId);
    return object ? object->control : nullptr;
}

// Runs before the control handles the event and passes the result of the base class on, so
// watching does not consume the event. A double click counts as a press, because Qt delivers it in
// place of the second press.
bool PanelForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_endingPress
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease)) {
        auto it = m_watched.constFind(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        // An event a watched part leaves unhandled goes on to its parent;
        // when that is watched for the same object too, it counts once.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Suppose a list and its viewport are both watched for object 7. A press ignored by the
        // viewport reaches the list with the same type and timestamp, and the list is an ancestor
        // of the recorded source, so it is skipped. The ancestor test keeps two events with equal
        // timestamps on unrelated widgets apart.
        const bool repeated = it != m_watched.constEnd() && it.value() == m_lastMouse.objId
            && type == m_lastMouse.type && mouse->timestamp() == m_lastMouse.timestamp && widget
            && m_lastMouse.source && widget->isAncestorOf(m_lastMouse.source);
        if (it != m_watched.constEnd() && !repeated) {
            const Integer objId = it.value();
            // Recorded before the handler runs, since the host may be called from there and
            // further mouse events can arrive meanwhile.
            m_lastMouse = {objId, type, mouse->timestamp(), widget};
            const Qt::MouseButton button = mouse->button();
            BusyScope busy(*this);
            // Nothing may escape into the event loop.
            try {
                if (type == QEvent::MouseButtonRelease)
                    MouseUp(objId, button);
                else
                    MouseDown(objId, button);
            } catch (const std::exception& e) {
                qWarning("Panel: a mouse report failed: %s", e.what());
            } catch (...) {
                qWarning("Panel: a mouse report failed");
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PanelForm::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_lines.empty())
        return;
    // The lines are painted on the form itself and so lie beneath its child controls.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (const QLine& line : m_lines)
        painter.drawLine(TwipsToPixels(line.x1()), TwipsToPixels(line.y1()),
                         TwipsToPixels(line.x2()), TwipsToPixels(line.y2()));
}

PanelForm::PanelObject* PanelForm::Find(Integer objId)
{
    auto it = m_objects.find(objId);
    return it == m_objects.end() ? nullptr : &it->second;
}

const PanelForm::PanelObject* PanelForm::Find(Integer objId) const
{
    auto it = m_objects.find(objId);
    return it == m_objects.end() ? nullptr : &it->second;
}

void PanelForm::Place(PanelObject& object)
{
    // The far edges are computed as left plus width, because QRect::right() is one less than that.
    const int l = object.twips.x();
    const int t = object.twips.y();
    const int w = object.twips.width();
    const int h = object.twips.height();
    const int d = kFrameWidth;
    object.control->setGeometry(ToPixels(l, t, w, h));
    // The four frames tile the ring of width d round the control.
    object.frames[kTop]->setGeometry(ToPixels(l, t - d, w + d, d));
    // Each frame takes one corner, in a pinwheel: top the upper right, right the lower right,
    // bottom the lower left, left the upper left. None overlap. As 50 twips are 3⅓ pixels, a side
    // may be 3 or 4 pixels thick depending on where its edges round.
    object.frames[kBottom]->setGeometry(ToPixels(l - d, t + h, w + d, d));
    object.frames[kRight]->setGeometry(ToPixels(l + w, t, d, h + d));
    object.frames[kLeft]->setGeometry(ToPixels(l - d, t - d, d, h + d));
}

void PanelForm::PaintFrames(PanelObject& object, const QColor& colour)
{
    for (QWidget* frame : object.frames) {
        QPalette p = frame->palette();
        p.setColor(QPalette::Window, colour);
        frame->setPalette(p);
    }
}

void PanelForm::Watch(Integer objId, QWidget* source)
{
    // A widget belongs to one object at a time: watching it for another number replaces the old
    // one, while the filter stays installed once.
    if (!m_watched.contains(source))
        source->installEventFilter(this);
    m_watched.insert(source, objId);
}

// The last gate for changes, passed by signal reports and button presses alike. Without a host, or
// for an unregistered number, it returns silently. The busy scope spans the host's call, during
// which the form must not be deleted.
void PanelForm::SendChanged(Integer objId, Integer propId, const QString& value)
{
    if (!m_shared || !m_shared->MyEngine)
        return;
    // Only numbers the description file names are reported.
    const PanelObject* object = Find(objId);
    if (!object || object->properties.count(propId) == 0)
        return;
    BusyScope busy(*this);
    Integer prop = propId;
    std::string text = value.toStdString();
    m_shared->MyEngine->ObjectChanged(objId, prop, text);
}

void PanelForm::SendClicked(Integer objId, bool right)
{
    if (!m_shared || !m_shared->MyEngine || !Find(objId))
        return;
    BusyScope busy(*this);
    if (right)
        m_shared->MyEngine->ObjectRightClicked(objId);
    else
        m_shared->MyEngine->ObjectClicked(objId);
}

} // namespace korrin::panel
