/*
 * Builds the clock object with its single Time property and hands out that same shared property
 * for index 1 and for number 1. The layout is filled once, in the constructor, so a source
 * installed through SetLayoutSource reaches only clocks made afterwards.
 */
#include "application/repClock.h"

#include "application/clsLayout.h"
#include "application/repProperty.h"
#include "application/repType.h"

namespace korrin {

namespace {

repClock::LayoutSource& layoutSource()
{
    static repClock::LayoutSource source;
    return source;
}

} // namespace

void repClock::SetLayoutSource(LayoutSource source)
{
    layoutSource() = std::move(source);
}

repClock::repClock()
    : m_time(std::make_shared<repProperty>()), m_layout(std::make_shared<clsLayout>())
{
    m_time->SetID(1);
    m_time->SetName(QStringLiteral("Time"));
    m_time->SetAppType(repType::BuiltInEngineVariant());
    m_time->SetAffects(affects::kSelf);
    m_time->SetIsDefault(true);
    m_time->SetIsOriginal(true);
    m_time->SetSynchronous(true);
    // Calling an empty std::function would throw; without a source the layout stays as
    // constructed.
    if (layoutSource())
        layoutSource()(*m_layout);
}

repClock::~repClock() = default;

std::shared_ptr<repProperty> repClock::AppProperty(int index) const
{
    return index == 1 ? m_time : nullptr;
}

std::shared_ptr<repProperty> repClock::GetPropertyByID(int number) const
{
    return number == 1 ? m_time : nullptr;
}

} // namespace korrin
