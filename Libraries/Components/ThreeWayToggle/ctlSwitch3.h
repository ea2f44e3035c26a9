// ThreeWayToggle's control: a slider with the positions "Off", "Med" and
// "High" under a caption. The slider's position is the state; every change
// of it, by the user or by an assignment, raises StateChange.
#pragma once

#include "IPanelControl.h"

#include <QString>
#include <QWidget>

class QLabel;
class QSlider;

namespace threewaytoggle {

class KORRIN_CONTROL_EXPORT ctlSwitch3 : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString State READ State WRITE SetState)
public:
    explicit ctlSwitch3(QWidget* parent = nullptr);

    // "Off", "Med" or "High" by the slider's position.
    QString State() const;
    // "Off" and "Med" (exactly) move to their positions; any other text to
    // "High".
    void SetState(const QString& value);

    static int StateToPosition(const QString& state);
    static QString PositionToState(int position);

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the element under the pointer.
    void MouseUp(short Button, short Shift, float X, float Y);
    void StateChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QSlider* m_slider = nullptr;
};

} // namespace threewaytoggle
