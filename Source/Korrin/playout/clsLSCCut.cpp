#include "clsLSCCut.h"

#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"

namespace korrin {

void clsLSCCut::SetInitialCut(repLSC& lsc)
{
    m_lsc = &lsc;
    m_locations.clear();
    const int instances = lsc.Instances();
    for (int i = 1; i <= instances; ++i) {
        const auto inst = lsc.Instance(i);
        SetLocation(i, inst ? inst->Location(1) : nullptr);
    }
    m_count = instances;
}

std::shared_ptr<repInstLocation> clsLSCCut::Location(int i) const
{
    if (i < 1 || i > m_count || i > static_cast<int>(m_locations.size()))
        return nullptr;
    return m_locations[static_cast<std::size_t>(i - 1)];
}

void clsLSCCut::SetLocation(int i, const std::shared_ptr<repInstLocation>& location)
{
    if (i < 1)
        return;
    if (i > static_cast<int>(m_locations.size()))
        m_locations.resize(static_cast<std::size_t>(i));
    m_locations[static_cast<std::size_t>(i - 1)] = location;
}

void clsLSCCut::SetLocationCount(int count)
{
    m_count = count < 0 ? 0 : count;
}

std::shared_ptr<clsLSCCut> clsLSCCut::Clone() const
{
    auto cut = std::make_shared<clsLSCCut>();
    cut->m_lsc = m_lsc;
    for (int i = 1; i <= m_count; ++i)
        cut->SetLocation(i, Location(i));
    cut->SetLocationCount(m_count);
    return cut;
}

} // namespace korrin
