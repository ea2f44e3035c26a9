// The model clock: the fixed application object "ID0003" with one property,
// Time (number 1), made with the object and the same for its whole life. Time
// always has the process-wide built-in EngineVariant type. The Clock's
// rectangle is the main window's clock control's at the moment the Clock is
// made; the main window installs the source of that rectangle.
#pragma once

#include "application/repFixedObject.h"

#include <functional>

namespace korrin {

class repClock : public repFixedObject {
public:
    static QString FixedID() { return QStringLiteral("ID0003"); }

    // Fills a rectangle with the clock control's geometry in twips.
    using LayoutSource = std::function<void(clsLayout&)>;
    static void SetLayoutSource(LayoutSource source);

    repClock();
    ~repClock() override;

    QString ID() const override { return FixedID(); }
    QString strName() const override { return QStringLiteral("Clock"); }
    int AppProperties() const override { return 1; }
    std::shared_ptr<repProperty> AppProperty(int index) const override;
    std::shared_ptr<repProperty> GetPropertyByID(int number) const override;
    std::shared_ptr<clsLayout> Layout() const override { return m_layout; }

private:
    std::shared_ptr<repProperty> m_time;
    std::shared_ptr<clsLayout> m_layout;
};

} // namespace korrin
