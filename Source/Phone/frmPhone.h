// The telephone panel: a flip-style mobile telephone with ten digit keys,
// SEND, END, PWR, CLR, "*" and "#", a two-line display, a cover that closes
// over the keys, an antenna that pulls out, a ringing speaker and a chip.
// Every user action is reported to the host; the host reads and writes the
// objects by number and marks them by painting the control red.
//
// The form is built by hand: it has no highlight frames and reports no
// layout. Failures (a number text a property refuses, a key that does not
// exist) throw korrin::panel::PanelError.
#pragma once

#include "HandForm.h"
#include "PressTimer.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace korrin::panel {
class PanelShared;
}

namespace handset {

class ISoundPlayer;

class frmPhone : public korrin::panel::HandForm {
public:
    // `soundFolder` is where the ring sounds are looked up first (the
    // plug-in's own folder); the current folder comes next.
    frmPhone(korrin::panel::PanelShared& shared, std::unique_ptr<ISoundPlayer> player, const QString& soundFolder);
    ~frmPhone() override;

    void SetGUIObject(Integer ObjID, Integer PropID, const QString& sValue);
    QString GetGUIValue(Integer ObjID, Integer PropID) const;
    void HighlightObject(Integer ObjID);
    void ClearObject(Integer ObjID);
    // The screen position of an object's control in twips; for any other
    // object XLeft and YTop stay as they came.
    void GetObjectPosition(Integer ObjID, Integer& XLeft, Integer& YTop) const;

    // The press timing of the Clr key; tests hand in their own clock.
    korrin::panel::PressTimer& ClrPresses() { return m_clrPresses; }
    // The fill colour of the speaker.
    QColor SpeakerFill() const;

    // The first line of the display for the two gauge levels.
    static QString GaugeLine(int left, int right);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class PhonePicture;


    void RefreshDisplay();
    void ApplyCover();
    void ApplyAntenna();
    void ApplyRing();
    void PlayRing(int Mode);
    QWidget* MarkTarget(Integer ObjID) const;

    std::unique_ptr<ISoundPlayer> m_player;
    QString m_soundFolder;
    korrin::panel::PressTimer m_clrPresses;

    std::array<QPushButton*, 10> m_keys{};
    QPushButton* m_send = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_power = nullptr;
    QPushButton* m_clr = nullptr;
    QPushButton* m_pound = nullptr;
    QPushButton* m_star = nullptr;
    QFrame* m_framDisp = nullptr;
    QLabel* m_lblDisplay = nullptr;
    PhonePicture* m_picChip = nullptr;
    QLabel* m_label1 = nullptr;
    PhonePicture* m_picAntene = nullptr;
    PhonePicture* m_picSpkr = nullptr;
    QLabel* m_lblRing = nullptr;
    PhonePicture* m_picCover = nullptr;
    QLabel* m_lblLogo = nullptr;

    QColor m_normalColor;
    Integer m_keyIndex = 0;
    Integer m_rightGauge = 0;
    Integer m_leftGauge = 0;
    QString m_timeText;
    QString m_numberText;
    QString m_displayColor;
    int m_displayMode = 0;
    bool m_coverOpen = false;
    bool m_antennaOut = false;
    int m_ringMode = 0;
    QColor m_speakerColor;
    QColor m_chipColor;
    Integer m_chipValue3 = 0;
    Integer m_chipValue4 = 0;
    QString m_chipText5;
    QString m_chipText6;
};

} // namespace handset
