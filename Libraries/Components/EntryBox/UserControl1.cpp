/*
 * Builds a fixed-size control from a frame and two numbered buttons. Each button stores its number
 * before Clicked is emitted, so a handler that reads Value already sees the new one.
 */
#include "UserControl1.h"

#include "ControlElement.h"

#include <QFrame>
#include <QPushButton>

namespace entrybox {

using korrin::control::TwipsRect;

UserControl1::UserControl1(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(TwipsRect(0, 0, 1950, 1125).size());
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(TwipsRect(120, 120, 1695, 855));
    // Clicks on the frame or the buttons stay inside the control.
    frame->setAttribute(Qt::WA_NoMousePropagation);

    const int lefts[2] = {240, 1080};
    for (short n = 0; n < 2; ++n) {
        // The buttons are children of the control, not of the frame, so their twips count from the
        // control's corner; being created after the frame, they are stacked above it.
        auto* button = new QPushButton(QString::number(n), this);
        button->setObjectName(QStringLiteral("cmdInput_%1").arg(n));
        button->setGeometry(TwipsRect(lefts[n], 360, 615, 495));
        button->setAttribute(Qt::WA_NoMousePropagation);
        connect(button, &QPushButton::clicked, this, [this, n] {
            m_value = n;
            emit Clicked();
        });
    }
}

} // namespace entrybox
