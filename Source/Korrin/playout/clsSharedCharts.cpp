#include "clsSharedCharts.h"

#include "clsLSCCut.h"
#include "utlLSCHandler.h"
#include "utlLoopExecHandler.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <utility>

namespace korrin {

namespace {

// Whether hidden copies of `chart` (a clone with its constants bound, whose
// variables are `variables`) may all run on it: nothing a step does to a
// copy of it writes the chart or reads the symbol table under the copy's
// chart ID. A symbolic lifeline is bound (and a copy split off) on the
// chart, an assignment and a function or method message set variables, a
// symbolic message's value is bound by the event, a free variable by
// unifying; a loop frees its variables at each iteration (only a symbolic
// message's, which such a chart has none of: its constants must hold
// through every iteration), and a loop counted by a variable's name looks
// the variable up in the table by the chart's ID, while one counted by
// asking has a start search write its state on the construct.
bool plain(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& variables)
{
    if (chart.HasSymbolicInstances())
        return false;
    bool loops = false;
    bool shared = true;
    const auto look = [&](const ILSCElement* element) {
        if (!element)
            return;
        const int kind = element->Kind();
        if (kind == LSCKind::Assignment) {
            shared = false;
        } else if (kind == LSCKind::SubChart) {
            loops = true;
            const auto* loop = dynamic_cast<const repSubLSC*>(element);
            if (!loop || !utlLoopExecHandler::CountFromTextAlone(*loop))
                shared = false;
        } else if (kind == LSCKind::Message) {
            const auto& message = static_cast<const repMessage&>(*element);
            if (message.FuncInfoPtr() || message.MethodInfoPtr() || message.Symbolic())
                shared = false;
        }
    };
    for (int d = 1; d <= chart.Elements() && shared; ++d)
        look(chart.ElementPtr(d));
    for (int d = 1; d <= chart.Forbiddens() && shared; ++d)
        look(chart.ForbiddenPtr(d));
    for (const auto& variable : variables) {
        if (!variable || !variable->IsBound() || (loops && !variable->IsConstant()))
            shared = false;
    }
    return shared;
}

} // namespace

// ---------------------------------------------------------------------------
// clsSharedChart

clsSharedChart::~clsSharedChart() = default;

void clsSharedChart::Leave(std::shared_ptr<clsLSCCut>&& cut)
{
    // A cut nobody else holds or watches stands for nothing but the copy
    // gone: carried again (RenewCarried), it keeps the shares it holds of
    // the clone's locations.
    if (cut && cut.use_count() == 1 && cut->Unwatched() && m_cuts.size() < kCutsKept && !m_orphan) {
        if (m_cuts.capacity() == 0)
            m_cuts.reserve(16);
        m_cuts.push_back(std::move(cut));
    }
    cut.reset();
    if (--m_copies == 0 && m_orphan)
        delete this;
}

std::shared_ptr<clsLSCCut> clsSharedChart::TakeCut()
{
    if (m_cuts.empty())
        return nullptr;
    std::shared_ptr<clsLSCCut> cut = std::move(m_cuts.back());
    m_cuts.pop_back();
    return cut;
}

const clsLSCCut& clsSharedChart::InitialCut()
{
    if (!m_initialCut) {
        m_initialCut = std::make_shared<clsLSCCut>();
        m_initialCut->SetInitialCut(*m_chart);
    }
    return *m_initialCut;
}

void clsSharedChart::EnterVariables(const QString& copyChartID) const
{
    // The copy's rows keep their place in the table's order without being
    // made: whatever reads them gives the copy a chart of its own first,
    // whose variables they become (clsRunningCopies::OwnChartVariables).
    if (!m_variables.empty())
        ChartHooks::Get().SymbolTable().AddDeferredVariables(copyChartID, m_variables);
}

void clsSharedChart::LeaveVariables(const QString& copyChartID) const
{
    // Rows never read leave unmade.
    if (!m_variables.empty())
        ChartHooks::Get().SymbolTable().DeleteLSCVariables(copyChartID);
}

// ---------------------------------------------------------------------------
// clsSharedCharts

clsSharedCharts::~clsSharedCharts()
{
    Drop();
}

clsSharedChart* clsSharedCharts::Of(const std::shared_ptr<repLSC>& listed)
{
    if (!listed)
        return nullptr;
    auto [it, made] = m_charts.try_emplace(listed.get());
    if (!made)
        return it->second.get();
    auto shared = std::unique_ptr<clsSharedChart>(new clsSharedChart);
    shared->m_listed = listed;
    // The clone's variables are set aside as it makes them and never enter
    // the table: they are its own (the table holds none of its ID).
    shared->m_chart = utlLSCHandler::CloneAside(*listed, listed->IDText() + QStringLiteral("s"),
                                                ChartHooks::Get().SymbolTable(), shared->m_variables);
    if (!shared->m_chart) {
        m_charts.erase(it);
        return nullptr;
    }
    shared->m_plain = plain(*shared->m_chart, shared->m_variables);
    if (s_made)
        s_made(*shared);
    it->second = std::move(shared);
    return it->second.get();
}

void clsSharedCharts::Drop()
{
    for (auto& [listed, shared] : m_charts) {
        // A chart that copies still run on (held past the play-out's end)
        // goes as the last of them leaves.
        if (shared->m_copies > 0) {
            shared->m_orphan = true;
            shared->m_cuts.clear();
            shared.release();
        }
    }
    m_charts.clear();
}

} // namespace korrin
