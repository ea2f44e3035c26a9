// A tooltip window that shows the recorded values of one object next to the
// object (made by the user interface; the configuration handler shows one
// per object entry). Sizes and positions are 16-bit screen twips.
#pragma once

#include <QString>
#include <QtGlobal>

namespace korrin {

class IConfigTip {
public:
    virtual ~IConfigTip() = default;
    // Sets the text and sizes the tip to it.
    virtual void SetTipLabel(const QString& text) = 0;
    virtual qint16 TipHeight() const = 0;
    virtual qint16 TipWidth() const = 0;
    // Shows the tip with its left edge at x and its top at y, above all
    // other windows.
    virtual void ShowTip(qint16 x, qint16 y) = 0;
    virtual void HideTip() = 0;
};

} // namespace korrin
