/*
 * Lists an object's properties as text and opens a dialog with it at the centre of the object's
 * box.
 */
#include "utlObjectTipHandler.h"

#include "dlgTranslation.h"
#include "application/IAppObject.h"
#include "application/clsLayout.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "diagram/DiagramMath.h"

#include <QStringList>

#include <algorithm>

namespace korrin {

QString utlObjectTipHandler::PropertiesText(const IAppObject& obj)
{
    utlAppMgrUtils utils;
    QStringList lines;
    for (int i = 1; i <= obj.AppProperties(); ++i) {
        auto property = obj.AppProperty(i);
        // A number without a property is skipped and leaves no blank line.
        if (!property)
            continue;
        lines << property->Name() + QStringLiteral(" = ") + utils.GetObjValue(obj, *property);
    }
    return lines.join(QStringLiteral("\r\n"));
}

void utlObjectTipHandler::ShowObjectProperties(const IAppObject& obj)
{
    qint16 top = 0;
    qint16 left = 0;
    utlAppMgrUtils().GetObjPosition(obj, top, left);
    const auto layout = obj.Layout();
    // Left 1000 and width 600 give x 1300; without a layout the box's corner is used.
    const int x = RoundInteger(left + (layout ? layout->Width() / 2 : 0.0));
    const int y = RoundInteger(top + (layout ? layout->Height() / 2 : 0.0));
    dlgTranslation window;
    window.SetProperties(PropertiesText(obj));
    // The window takes 16-bit places: unclamped, 40000 would wrap to -25536 and land on the
    // opposite side.
    window.ShowProperties(static_cast<qint16>(std::clamp(x, -32768, 32767)),
                          static_cast<qint16>(std::clamp(y, -32768, 32767)));
}

} // namespace korrin
