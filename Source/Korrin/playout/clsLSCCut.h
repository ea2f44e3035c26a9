// The cut of a live copy: for each instance of its chart (by column), the
// location on the instance's lifeline that the copy has reached. This is
// the cut's data model: setting it to the chart's start, reading and
// replacing single locations, and copying it. Advancing a cut over the
// elements of its chart comes with the cut's engine.
#pragma once

#include <memory>
#include <vector>

namespace korrin {

class repInstLocation;
class repLSC;

class clsLSCCut {
public:
    // The chart the cut lies on (not owned).
    repLSC* LSC() const { return m_lsc; }

    // Sets the chart and puts every instance on its start (location 1); the
    // location count becomes the chart's number of instances.
    void SetInitialCut(repLSC& lsc);

    int Locations() const { return m_count; }
    // The location of instance i (1-based); nullptr outside 1..Locations().
    std::shared_ptr<repInstLocation> Location(int i) const;
    // Puts the location into slot i without any check (i from 1; the table
    // grows as needed).
    void SetLocation(int i, const std::shared_ptr<repInstLocation>& location);
    void SetLocationCount(int count);

    // A new cut on the same chart holding the same locations; later changes
    // to either cut leave the other unchanged.
    std::shared_ptr<clsLSCCut> Clone() const;

private:
    repLSC* m_lsc = nullptr;
    int m_count = 0;
    std::vector<std::shared_ptr<repInstLocation>> m_locations; // slot i at index i - 1
};

} // namespace korrin
