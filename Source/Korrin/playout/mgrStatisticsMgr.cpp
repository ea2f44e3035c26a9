/*
 * Counts a specification by walking its use cases, their charts and the charts' elements, then
 * passes the filled manager to whichever dialog function was installed.
 */
#include "mgrStatisticsMgr.h"

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

namespace korrin {

namespace {
// The static inside the function is built on first use and stays an empty function until SetDialog
// fills it.
mgrStatisticsMgr::Dialog& statisticsDialog()
{
    static mgrStatisticsMgr::Dialog dialog;
    return dialog;
}
} // namespace

void mgrStatisticsMgr::SetDialog(Dialog dialog)
{
    statisticsDialog() = std::move(dialog);
}

void mgrStatisticsMgr::GatherSpecificationSize()
{
    // Clearing comes before the null test, so without a specification the counts read zero; the
    // execution maxima are left alone.
    m_data.Initialize();
    const auto spec = Singletons::Get<repRepository>().Specification();
    if (!spec)
        return;
    m_data.UseCases = spec->UseCases();
    // Use cases, charts and elements are all numbered from 1, with the count itself included.
    for (int u = 1; u <= spec->UseCases(); ++u) {
        const auto useCase = spec->UseCase(u);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c) {
            const auto chart = useCase->LSC(c);
            if (!chart)
                continue;
            if (chart->Mode() == repLSC::kUniversal)
                ++m_data.Universals;
            else
                ++m_data.Existentials;
            for (int e = 1; e <= chart->Elements(); ++e) {
                const auto elem = chart->Element(e);
                if (!elem)
                    continue;
                switch (elem->Kind()) {
                case LSCKind::Message: ++m_data.Messages; break;
                case LSCKind::Assignment: ++m_data.Assignments; break;
                case LSCKind::Condition: ++m_data.Conditions; break;
                case LSCKind::SubChart: ++m_data.Loops; break;
                default: break;
                }
            }
        }
    }
}

void mgrStatisticsMgr::ShowStatistics()
{
    GatherSpecificationSize();
    // Calling an empty std::function throws, so without a dialog only the counting takes place.
    if (statisticsDialog())
        statisticsDialog()(*this);
}

} // namespace korrin
