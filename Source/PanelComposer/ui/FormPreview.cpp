/*
 * Draws a design form as a set of lifeless widgets and keeps track of the selected control.
 * SetForm stores the form and has build() make one widget per control on a surface, under an
 * overlay that paints the selection frame. The widget list runs parallel to the form's control
 * list, so one position names a control in both, and the selection is kept as such a position.
 * Clicks and arrow keys end in setSelected, which repaints the overlay and emits SelectionChanged.
 */
#include "PanelComposer/ui/FormPreview.h"

#include "PanelComposer/DesignForm.h"
#include "PanelComposer/ui/ControlFactory.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace korrin::panelcomposer {

namespace {

// The picture of a control whose class the factory does not know: a
// sunken frame with the class's name.
class UnknownControl : public QFrame {
public:
    UnknownControl(const QString& className, QWidget* parent) : QFrame(parent), m_className(className)
    {
        setFrameShape(QFrame::Box);
        setFrameShadow(QFrame::Sunken);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect inner = contentsRect().adjusted(2, 2, -2, -2);
        painter.drawText(inner, Qt::AlignCenter,
                         painter.fontMetrics().elidedText(m_className, Qt::ElideRight, inner.width()));
    }

private:
    QString m_className;
};

// Drawn over the form: the frame around the selected control.
class SelectionFrame : public QWidget {
public:
    // Asks `selected` for the rectangle at each paint instead of storing it, so a plain update()
    // is enough after a change of selection. The rectangle must be in the parent's coordinates;
    // they are the overlay's own because it lies at the parent's origin.
    SelectionFrame(std::function<QRect()> selected, QWidget* parent) : QWidget(parent), m_selected(std::move(selected))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect r = m_selected();
        if (r.isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        // Widened so that the frame runs around the control and not over its edges: a control at
        // (10, 10) of 50 by 20 gives a rectangle from (8, 8) of 53 by 23.
        painter.drawRect(r.adjusted(-2, -2, 1, 1));
    }

private:
    std::function<QRect()> m_selected;
};

// The values the form gives the control, as far as the widget has them.
void showValues(QWidget& widget, const FormControl& control)
{
    const QMetaObject* meta = widget.metaObject();
    for (const auto& [name, value] : control.Shown) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        if (index < 0)
            continue;
        const QMetaProperty property = meta->property(index);
        if (property.isEnumType()) {
            // "Qt::Horizontal" or "Qt::Orientation::Horizontal": the key is
            // the last part.
            const QString key = value.toString().section(QStringLiteral("::"), -1);
            // An unknown key leaves the widget's default; the -1 that keyToValue returns for it
            // could also be a real value, so only `ok` tells.
            bool ok = false;
            const int code = property.enumerator().keyToValue(key.toLatin1().constData(), &ok);
            if (ok)
                property.write(&widget, code);
        } else {
            property.write(&widget, value);
        }
    }
}

// Makes `widget` and everything in it deaf to the mouse and the keyboard.
void makeInert(QWidget& widget)
{
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
    // Composite widgets bring children of their own, such as the line edit in a spin box, and
    // these would still take the focus if only the outer widget were set.
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        child->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace

FormPreview::FormPreview(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Form preview"));
    build();
}

FormPreview::~FormPreview() = default;

void FormPreview::SetForm(const std::shared_ptr<const DesignForm>& form)
{
    // Held as a shared pointer because the old form may go away on the next line, while the
    // control's name and index are still needed. Its position is no use, as another control may
    // stand there in the new form.
    const auto previous = SelectedControl();
    m_form = form;
    m_selected = -1;
    build();
    // Select emits SelectionChanged itself when it finds the control; otherwise the signal below
    // goes out, so listeners hear of a new form once either way.
    if (previous && Select(previous->Name, previous->Index))
        return;
    emit SelectionChanged();
}

void FormPreview::build()
{
    // The control widgets are descendants of the surface and are deleted with it.
    delete m_surface;
    delete m_overlay;
    m_widgets.clear();
    m_surface = new QWidget(this);
    m_surface->setObjectName(QStringLiteral("formSurface"));
    // The form shows as a window of its own on the darker ground around it.
    m_surface->setBackgroundRole(QPalette::Window);
    m_surface->setForegroundRole(QPalette::WindowText);
    m_surface->setAutoFillBackground(true);
    m_surface->setAttribute(Qt::WA_TransparentForMouseEvents);

    QSize size = m_form ? m_form->FormSize() : QSize();
    if (m_form) {
        const auto& controls = m_form->Controls();
        for (const auto& control : controls) {
            // Parent is a position in the form's list and, as m_widgets gets one entry per
            // control, also in m_widgets. It must name an earlier control: a later one would have
            // no entry yet.
            QWidget* parent = control->Parent >= 0 ? m_widgets[static_cast<std::size_t>(control->Parent)].data()
                                                   : m_surface;
            if (!parent)
                parent = m_surface;
            QWidget* widget = ControlFactory::Create(control->ClassName, parent);
            if (!widget)
                widget = new UnknownControl(control->ClassName, parent);
            widget->setObjectName(control->ObjectName);
            showValues(*widget, *control);
            makeInert(*widget);
            if (control->HasGeometry) {
                widget->setGeometry(control->Rect);
            } else {
                // A control placed by a layout has no rectangle of its own;
                // a container without one (a main window's central widget)
                // fills its parent.
                const bool container =
                    std::any_of(controls.begin(), controls.end(), [&](const auto& c) {
                        return c->Parent >= 0 && controls[static_cast<std::size_t>(c->Parent)] == control;
                    });
                widget->setGeometry(container ? QRect(QPoint(0, 0), parent->size()) : QRect());
                // A control with neither rectangle nor children is hidden. It keeps its entry in
                // m_widgets, so positions stay aligned, and the arrow keys can still select it,
                // but ControlRect gives it an empty rectangle: no click hits it and no frame is
                // drawn.
                widget->setVisible(container);
            }
            m_widgets.emplace_back(widget);
            if (!control->HasGeometry || control->Parent >= 0)
                continue;
            // right() is the last column inside the rectangle, hence the + 1: on a form of 400 by
            // 300, a control at x = 380 that is 50 wide has right() 429 and widens the surface to
            // 430.
            size = size.expandedTo(QSize(control->Rect.right() + 1, control->Rect.bottom() + 1));
        }
    }
    m_surface->resize(size.isValid() ? size : QSize(0, 0));
    m_overlay = new SelectionFrame(
        [this] {
            const auto control = SelectedControl();
            return control ? ControlRect(*control) : QRect();
        },
        this);
    m_overlay->resize(this->size());
    m_surface->show();
    m_overlay->show();
    m_overlay->raise();
    updateGeometry();
    update();
}

QSize FormPreview::sizeHint() const
{
    return m_surface ? m_surface->size() : QSize();
}

void FormPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->resize(size());
}

std::shared_ptr<const FormControl> FormPreview::SelectedControl() const
{
    if (!m_form || m_selected < 0 || m_selected >= static_cast<int>(m_form->Controls().size()))
        return nullptr;
    return m_form->Controls()[static_cast<std::size_t>(m_selected)];
}

// An unknown name leaves the present selection alone and emits nothing.
bool FormPreview::Select(const QString& name, int index)
{
    if (!m_form)
        return false;
    const auto control = m_form->GetControlByNameAndIndex(name, index);
    if (!control)
        return false;
    setSelected(positionOf(control.get()));
    return true;
}

void FormPreview::ClearSelection()
{
    setSelected(-1);
}

// Position -1 means none. The signal goes out even when the position stays the same.
void FormPreview::setSelected(int position)
{
    m_selected = position;
    if (m_overlay)
        m_overlay->update();
    emit SelectionChanged();
}

// Compares addresses, so the control must come from the form now shown; one kept from an earlier
// form gives -1 even if its name and index agree.
int FormPreview::positionOf(const FormControl* control) const
{
    if (!m_form)
        return -1;
    const auto& controls = m_form->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].get() == control)
            return static_cast<int>(i);
    return -1;
}

QWidget* FormPreview::ControlWidget(const FormControl& control) const
{
    const int position = positionOf(&control);
    return position >= 0 ? m_widgets[static_cast<std::size_t>(position)].data() : nullptr;
}

QRect FormPreview::ControlRect(const FormControl& control) const
{
    QWidget* widget = ControlWidget(control);
    // isVisibleTo asks whether the widget would show if the surface did, so the rectangle is right
    // even before the preview itself is on screen.
    if (!widget || !widget->isVisibleTo(m_surface))
        return QRect();
    return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
}

std::shared_ptr<const FormControl> FormPreview::ControlAt(const QPoint& point) const
{
    if (!m_form)
        return nullptr;
    // Children come after their parents and later controls lie above
    // earlier ones: the last that holds the point is the one seen there.
    const auto& controls = m_form->Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (ControlRect(**it).contains(point))
            return *it;
    return nullptr;
}

void FormPreview::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const auto control = ControlAt(event->position().toPoint());
        setSelected(control ? positionOf(control.get()) : -1);
    }
    QWidget::mousePressEvent(event);
}

void FormPreview::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        const auto control = ControlAt(event->pos());
        // The mouse press before this event may have selected the control already; the comparison
        // spares listeners a second SelectionChanged.
        if (control && control.get() != SelectedControl().get())
            setSelected(positionOf(control.get()));
        emit ContextMenuRequested(event->globalPos());
    } else {
        requestMenuAtSelection();
    }
    event->accept();
}

void FormPreview::requestMenuAtSelection()
{
    const auto control = SelectedControl();
    const QRect r = control ? ControlRect(*control) : QRect();
    // With no selection, or a control that is not shown, the menu opens at the preview's top left
    // corner.
    emit ContextMenuRequested(mapToGlobal(r.isEmpty() ? QPoint(0, 0) : r.center()));
}

void FormPreview::keyPressEvent(QKeyEvent* event)
{
    const int count = m_form ? static_cast<int>(m_form->Controls().size()) : 0;
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Wraps at the end: with 3 controls, position 2 leads to (2 + 1) % 3 = 0. With nothing
        // selected, Right starts at the first control and Left at the last.
        if (count > 0)
            setSelected(m_selected < 0 ? 0 : (m_selected + 1) % count);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (count > 0)
            setSelected(m_selected <= 0 ? count - 1 : m_selected - 1);
        break;
    case Qt::Key_Home:
        if (count > 0)
            setSelected(0);
        break;
    case Qt::Key_End:
        if (count > 0)
            setSelected(count - 1);
        break;
    case Qt::Key_Menu:
    case Qt::Key_F10: {
        // F10 without Shift is no menu request; the base class ignores it, so it travels on to the
        // parent widget.
        if (event->key() == Qt::Key_F10 && !(event->modifiers() & Qt::ShiftModifier)) {
            QWidget::keyPressEvent(event);
            return;
        }
        requestMenuAtSelection();
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace korrin::panelcomposer
