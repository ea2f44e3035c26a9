// A tip window: frameless, always on top, without task-bar entry, one label
// on the tool-tip background sized to its text. Sizes and places are screen
// twips.
#pragma once

#include "application/IConfigTip.h"

#include <QWidget>

class QLabel;

namespace korrin {

class frmToolTip : public QWidget, public IConfigTip {
    Q_OBJECT
public:
    explicit frmToolTip(QWidget* parent = nullptr);

    // The label shows the text; its size becomes the text's (widest line,
    // all lines) + 100 twips each way.
    void SetTipLabel(const QString& text) override;
    qint16 TipHeight() const override { return m_heightTwips; }
    qint16 TipWidth() const override { return m_widthTwips; }
    // Takes the label's size, moves to (x, y) twips and shows on top.
    void ShowTip(qint16 x, qint16 y) override;
    void HideTip() override { hide(); }

    QLabel* Label() const { return m_label; }
    static int ToPixelsX(int twips);
    static int ToPixelsY(int twips);

private:
    QLabel* m_label;
    qint16 m_widthTwips = 0;
    qint16 m_heightTwips = 0;
};

} // namespace korrin
