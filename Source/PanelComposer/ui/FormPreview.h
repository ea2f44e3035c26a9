// The panel's form as a picture of its controls, in which the developer
// selects the control a command acts on: a click selects the control under
// the pointer (the innermost, topmost one), a right click also asks for the
// pop-up menu; the arrow keys step through the controls in the form's order,
// the menu key and Shift+F10 ask for the pop-up menu at the selection. The
// controls themselves take no input.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace korrin::panelcomposer {

class DesignForm;
struct FormControl;

class FormPreview : public QWidget {
    Q_OBJECT
public:
    explicit FormPreview(QWidget* parent = nullptr);
    ~FormPreview() override;

    // Shows `form` (none: an empty picture). The control selected before
    // stays selected when the new form has one of its name and index.
    void SetForm(const std::shared_ptr<const DesignForm>& form);
    std::shared_ptr<const DesignForm> Form() const { return m_form; }

    // The selected control; null when none is.
    std::shared_ptr<const FormControl> SelectedControl() const;
    // Selects the control of that name and index; false when the form has
    // none.
    bool Select(const QString& name, int index);
    void ClearSelection();
    // The control shown at `point` (this widget's coordinates); null where
    // there is none.
    std::shared_ptr<const FormControl> ControlAt(const QPoint& point) const;
    // The rectangle of the control's picture in this widget's coordinates;
    // empty when it is not shown.
    QRect ControlRect(const FormControl& control) const;
    // The widget made for the control; null when it has none.
    QWidget* ControlWidget(const FormControl& control) const;

    QSize sizeHint() const override;

signals:
    void SelectionChanged();
    // The pop-up menu is asked for at `globalPos`.
    void ContextMenuRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void setSelected(int position);
    void requestMenuAtSelection();
    int positionOf(const FormControl* control) const;

    std::shared_ptr<const DesignForm> m_form;
    QWidget* m_surface = nullptr;
    QWidget* m_overlay = nullptr;
    std::vector<QPointer<QWidget>> m_widgets;
    int m_selected = -1;
};

} // namespace korrin::panelcomposer
