// LampGlyph's control: a lamp shown lit or dark. Only the host changes it;
// every mouse button released over it raises MouseUp.
#pragma once

#include "IPanelControl.h"

#include <QString>
#include <QWidget>

class QMouseEvent;

namespace korrin::control {
class PaintedElement;
}

namespace lampglyph {

class KORRIN_CONTROL_EXPORT ctlLight : public QWidget {
    Q_OBJECT
    // The properties a panel reaches by name (the Qt property system).
    Q_PROPERTY(QString State READ State WRITE SetState)
    Q_PROPERTY(QString Picture READ Picture)
public:
    explicit ctlLight(QWidget* parent = nullptr);

    // Any text is kept as it is; only "On" (exactly) shows the lit picture.
    QString State() const { return m_state; }
    void SetState(const QString& value);

    // The key of the picture shown: "LightOn" or "LightOff".
    QString Picture() const { return m_picture; }

signals:
    // Button 1 left, 2 right, 4 middle; Shift bits 1 Shift, 2 Ctrl, 4 Alt;
    // X and Y in twips inside the picture.
    void MouseUp(short Button, short Shift, float X, float Y);

private:
    void ShowState();

    QString m_state;
    QString m_picture;
    korrin::control::PaintedElement* m_light = nullptr;
};

} // namespace lampglyph
