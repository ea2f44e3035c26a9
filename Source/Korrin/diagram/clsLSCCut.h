// The current cut of a running chart copy: one current location per
// instance of the chart, and the cut's temperature. Play-out keeps it up to
// date; the diagram draws it.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class repInstLocation;

class clsLSCCut {
public:
    // Temperature codes (1 cold, 2 hot).
    int Temperature() const { return m_temperature; }
    void SetTemperature(int v) { m_temperature = v; }
    int Locations() const { return static_cast<int>(m_locations.size()); }
    // 1-based; null outside the range.
    std::shared_ptr<repInstLocation> Location(int index) const
    {
        if (index < 1 || index > Locations())
            return nullptr;
        return m_locations[static_cast<std::size_t>(index - 1)];
    }
    void AddLocation(const std::shared_ptr<repInstLocation>& location) { m_locations.push_back(location); }
    void SetLocation(int index, const std::shared_ptr<repInstLocation>& location)
    {
        if (index >= 1 && index <= Locations())
            m_locations[static_cast<std::size_t>(index - 1)] = location;
    }

private:
    int m_temperature = 2;
    std::vector<std::shared_ptr<repInstLocation>> m_locations;
};

} // namespace korrin
