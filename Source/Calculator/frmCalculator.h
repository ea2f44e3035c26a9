// The calculator panel: ten digit keys, the four operator keys, clr and =,
// a display, a light, a two-position switch, a picture with a coloured
// circle and a slider. Every user action is reported to the host; the host
// reads and writes the objects by number and marks them by painting the
// control (or the frame behind it) red.
//
// The form is built by hand: it has no highlight frames and reports no
// layout. Failures (a number text a property refuses, a key that does not
// exist) throw korrin::panel::PanelError.
#pragma once

#include "HandForm.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;

namespace korrin::panel {
class PanelShared;
}

namespace reckoner {

class frmCalculator : public korrin::panel::HandForm {
public:
    explicit frmCalculator(korrin::panel::PanelShared& shared);
    ~frmCalculator() override;

    void SetGUIObject(Integer ObjID, Integer PropID, const QString& sValue);
    QString GetGUIValue(Integer ObjID, Integer PropID) const;
    void HighlightObject(Integer ObjID);
    void ClearObject(Integer ObjID);
    // The screen position of an object's control in twips; for any other
    // object Left and Top stay as they came.
    void GetObjectPosition(Integer ObjID, Integer& Left, Integer& Top) const;


    // What the circle picture draws: centre and radius in twips of the
    // picture, and its colour.
    int CrossX() const { return m_crossX; }
    int CrossY() const { return m_crossY; }
    int CrossRadius() const { return m_crossRadius; }
    QColor CrossColour() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CrossPicture;


    void RefreshDisplay();
    void DrawLight(bool Marked);
    void DrawSwitch(bool Marked);
    void DrawCross();
    void RefreshSlider();
    // The button or frame painted red by HighlightObject; null for objects
    // marked otherwise (9, 10) and for unknown objects.
    QWidget* MarkTarget(Integer ObjID) const;


    std::array<QPushButton*, 10> m_keys{};
    QPushButton* m_clr = nullptr;
    QPushButton* m_eq = nullptr;
    QPushButton* m_plus = nullptr;
    QPushButton* m_minus = nullptr;
    QPushButton* m_mul = nullptr;
    QPushButton* m_div = nullptr;
    QFrame* m_framDisp = nullptr;
    QLabel* m_lblDisplay = nullptr;
    QLabel* m_light = nullptr;
    QLabel* m_switch = nullptr;
    QFrame* m_framCross = nullptr;
    CrossPicture* m_picCross = nullptr;
    QFrame* m_framSlider = nullptr;
    QSlider* m_slider = nullptr;

    QColor m_normalColor;
    bool m_switchOn = false;
    bool m_lightOn = false;
    QString m_displayText;
    QString m_displayColor;
    bool m_displayOn = false;
    Integer m_keyIndex = 0;
    QString m_mulCaption;
    Integer m_crossX = 0;
    Integer m_crossY = 0;
    Integer m_crossRadius = 0;
    QString m_crossColor;
    Integer m_sliderValue = 0;
    bool m_sliderTicks = false;
    bool m_pauseReport = false;
};

} // namespace reckoner
