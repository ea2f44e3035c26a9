// The statistics of play-out: the size of the specification (counted afresh
// each time they are shown) and two maxima of execution, the most live
// copies of universal charts at one time and the most steps counted in one
// super-step. The registry reports added and removed copies, the engine
// every step and the start of every super-step. Nothing is saved.
#pragma once

#include "core/Singletons.h"

#include <functional>

namespace korrin {

class clsStatistics {
public:
    clsStatistics()
    {
        Initialize();
        ResetExecutionStatistics();
    }
    int UseCases = 0;
    int Universals = 0;
    int Existentials = 0;
    int Messages = 0;
    int Assignments = 0;
    int Conditions = 0;
    int Loops = 0;
    int MaxActiveCopies = 0;
    int LongestSuperStep = 0;

    // Zeroes the specification counts.
    void Initialize() { UseCases = Universals = Existentials = Messages = Assignments = Conditions = Loops = 0; }
    // Zeroes the execution maxima.
    void ResetExecutionStatistics() { MaxActiveCopies = LongestSuperStep = 0; }
};

class mgrStatisticsMgr {
public:
    static constexpr int kReleaseOrder = release_order::kStatisticsMgr;

    clsStatistics& Data() { return m_data; }
    int ActiveCopies() const { return m_activeCopies; }
    int StepsInSuperStep() const { return m_stepsInSuperStep; }
    // Copies of universal charts opened since the manager was made (what a
    // benchmark divides by the user events).
    long long CopiesOpened() const { return m_copiesOpened; }

    void BeginSuperStep() { m_stepsInSuperStep = 0; }
    void Step()
    {
        ++m_stepsInSuperStep;
        if (m_data.LongestSuperStep < m_stepsInSuperStep)
            m_data.LongestSuperStep = m_stepsInSuperStep;
    }
    void AddCopy()
    {
        ++m_copiesOpened;
        ++m_activeCopies;
        if (m_data.MaxActiveCopies < m_activeCopies)
            m_data.MaxActiveCopies = m_activeCopies;
    }
    void RemoveCopy()
    {
        if (m_activeCopies > 0)
            --m_activeCopies;
    }
    // The registry was emptied: no copy is active any more.
    void ClearCopies() { m_activeCopies = 0; }
    void ResetExecutionStatistics()
    {
        m_activeCopies = 0;
        m_stepsInSuperStep = 0;
        m_data.ResetExecutionStatistics();
    }

    // Counts the current specification into the record.
    void GatherSpecificationSize();
    // Counts the specification, then shows the statistics dialog (installed
    // by the user interface; none headless).
    void ShowStatistics();
    using Dialog = std::function<void(mgrStatisticsMgr& manager)>;
    static void SetDialog(Dialog dialog);

private:
    clsStatistics m_data;
    int m_activeCopies = 0;
    int m_stepsInSuperStep = 0;
    long long m_copiesOpened = 0;
};

} // namespace korrin
