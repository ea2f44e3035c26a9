/*
 * Passes the user's clicks and value changes on a hand-built form to the host, and converts the
 * numbers such a form needs. ReportClick and ReportMouseUp pick the kind of report; the functions
 * they lead to check for a host and hold a ReportScope during the call. The 16-bit conversions
 * throw PanelError rather than wrap a number that does not fit.
 */
#include "HandForm.h"

#include "IKorrin.h"
#include "NumberText.h"
#include "PanelError.h"
#include "PanelShared.h"
#include "Twips.h"

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace korrin::panel {

HandForm::HandForm(PanelShared& shared)
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_shared(&shared)
{
}

HandForm::~HandForm() = default;

bool HandForm::InInfoMode() const
{
    return m_shared && m_shared->InInfoMode;
}

void HandForm::ReportChanged(Integer ObjID, Integer PropID, const QString& value)
{
    if (!m_shared || !m_shared->MyEngine)
        return;
    // The host may unload the panel during the call below. The scope makes Busy() true, so the
    // owner defers the deletion and the scope's destructor still finds m_busy to count down. Code
    // after the call must not rely on m_shared, which Detach may have cleared.
    ReportScope scope(*this);
    std::string text = value.toStdString();
    m_shared->MyEngine->ObjectChanged(ObjID, PropID, text);
}

void HandForm::ReportClicked(Integer ObjID)
{
    if (!m_shared || !m_shared->MyEngine)
        return;
    ReportScope scope(*this);
    m_shared->MyEngine->ObjectClicked(ObjID);
}

void HandForm::ReportRightClicked(Integer ObjID)
{
    if (!m_shared || !m_shared->MyEngine)
        return;
    ReportScope scope(*this);
    m_shared->MyEngine->ObjectRightClicked(ObjID);
}

void HandForm::ReportClick(Integer ObjID)
{
    if (InInfoMode())
        ReportClicked(ObjID);
    else
        ReportChanged(ObjID, 1, QStringLiteral("Click"));
}

// Does not look at info mode, unlike ReportClick.
void HandForm::ReportMouseUp(Integer ObjID, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        ReportRightClicked(ObjID);
    else
        ReportClicked(ObjID);
}

QRect HandForm::TwipsRect(int left, int top, int width, int height)
{
    // A control at left 100 with width 50 and its neighbour at left 150 both take the common edge
    // from TwipsToPixels(150), so rounding cannot open a gap.
    const int x = korrin::TwipsToPixels(left);
    const int y = korrin::TwipsToPixels(top);
    return QRect(x, y, korrin::TwipsToPixels(left + width) - x,
                 korrin::TwipsToPixels(top + height) - y);
}

HandForm::Integer HandForm::WholeNumber16(const QString& text)
{
    const std::optional<std::int16_t> n = korrin::contract::ParseInteger16(text.toStdString());
    if (!n)
        throw PanelError("\"" + text.toStdString() + "\" is not a whole number of 16 bits");
    return *n;
}

HandForm::Integer HandForm::Position16(int twips)
{
    if (twips < std::numeric_limits<Integer>::min() || twips > std::numeric_limits<Integer>::max())
        throw PanelError("Position " + std::to_string(twips)
                         + " is outside the range of a 16-bit integer");
    return static_cast<Integer>(twips);
}

void HandForm::ScreenTwips(const QPoint& place, Integer& left, Integer& top) const
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The origin is in pixels and is converted before adding `place`, already in twips. Both sums
    // pass Position16 before either output is written.
    const Integer x = Position16(korrin::PixelsToTwips(origin.x()) + place.x());
    const Integer y = Position16(korrin::PixelsToTwips(origin.y()) + place.y());
    left = x;
    top = y;
}

void HandForm::PaintBack(QWidget* control, const QColor& colour)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::Button, colour);
    pal.setColor(QPalette::Window, colour);
    control->setPalette(pal);
}

} // namespace korrin::panel
