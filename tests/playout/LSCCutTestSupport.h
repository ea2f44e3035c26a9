// The fixture of the cut tests: the primitives' small application, cuts at
// the start of a chart's main chart, and the changes of a cut named for the
// failure messages.
#pragma once

#include "PrimitivesTestSupport.h"

#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"

#include "model/repInstLocation.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>
#include <vector>

namespace korrin::test {

// One change of a cut (or of what its answers depend on), named for the
// failure message.
struct CutMove {
    const char* name;
    std::function<void(clsLSCCut&)> move;
};

class LSCCutTest : public PrimitivesFixture {
protected:
    // A cut at the start of the chart's main chart.
    static std::shared_ptr<clsLSCCut> MainCut(repLSC& chart)
    {
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(chart);
        cut->AdvanceToMain();
        return cut;
    }
    // The element kinds the settling walks look for.
    static constexpr unsigned long long kSettling = clsLSCCopy::KindBit(LSCKind::SubChart)
        | clsLSCCopy::KindBit(LSCKind::SubChartEnd) | clsLSCCopy::KindBit(LSCKind::Condition);
    // A copy on a clone of the chart (the clone's ID counted on from
    // `charts`), standing before its first message.
    std::shared_ptr<clsLSCCopy> CopyAtStart(int& charts)
    {
        auto copy = std::make_shared<clsLSCCopy>();
        auto chart = m_chart->Clone(QStringLiteral("ID%1").arg(++charts));
        copy->SetLSC(chart);
        copy->SetCut(MainCut(*chart));
        return copy;
    }
    // The display order of the element at the instance's next location; 0
    // for a location without element, -1 when the instance is not in the cut.
    static int NextOrder(const clsLSCCut& cut, const repInstance& inst)
    {
        const auto next = cut.GetInstanceNextLocation(inst);
        if (!next)
            return -1;
        return next->LSCElem() ? next->LSCElem()->DisplayOrder() : 0;
    }
    static QString Who(const clsLSCCut& cut, const repMessage& msg)
    {
        const auto who = cut.IsMessageEnabled(msg);
        return who ? who->AppObjectID() : QStringLiteral("nobody");
    }
    // A chart whose prechart holds "pre" from the Oven to the Lamp and whose
    // main chart holds "main" back.
    struct PreAndMain {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> oven;
        std::shared_ptr<repInstance> lamp;
        std::shared_ptr<repMessage> pre;
        std::shared_ptr<repMessage> main;
    };
    PreAndMain PreAndMainChart()
    {
        PreAndMain made;
        made.chart = NumberedChart(5);
        made.oven = Inst(*made.chart, "ID1001");
        made.lamp = Inst(*made.chart, "ID1002");
        made.chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        made.chart->Cursor()->SetDisplayOrder(made.chart->PreChart()->ChartEnd()->DisplayOrder());
        made.pre = Msg(*made.chart, made.oven, made.lamp, "pre");
        made.chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        made.main = Msg(*made.chart, made.lamp, made.oven, "main");
        return made;
    }
    // What the copy keeps (its next elements, their kinds and which of them
    // are ready) equals what its cut answers now.
    static bool KeptNextElementsAgree(const clsLSCCopy& copy)
    {
        // Asked first, before anything else brings the kept elements up to
        // date: whether a message is among them.
        const unsigned long long messageBit = clsLSCCopy::KindBit(LSCKind::Message);
        const auto* withMessage = copy.NextElementsWith(messageBit);
        const auto& kept = copy.NextElements();
        const repLSC& chart = *copy.LSC();
        if (static_cast<int>(kept.size()) != chart.Instances())
            return false;
        unsigned long long kinds = 0;
        unsigned long long ready = 0;
        // A copy of the cut keeps no answers: it works each one out anew.
        const clsLSCCut fresh(*copy.Cut());
        for (int n = 1; n <= chart.Instances(); ++n) {
            const auto next = copy.Cut()->GetInstanceNextLocation(*chart.Instance(n));
            const auto elem = next ? next->LSCElem() : nullptr;
            if (kept[static_cast<std::size_t>(n - 1)] != elem)
                return false;
            if (elem)
                kinds |= clsLSCCopy::KindBit(elem->Kind());
            if (elem && (elem->Kind() == LSCKind::Message || fresh.EveryInstanceBefore(*elem)))
                ready |= clsLSCCopy::KindBit(elem->Kind());
        }
        // MayTake answers both at once for any set of kinds, and
        // TakeableKinds with the kinds that are both.
        unsigned long long asked = 0;
        for (const int kind : {LSCKind::Message, LSCKind::SubChart, LSCKind::SubChartEnd, LSCKind::Condition}) {
            const unsigned long long bit = clsLSCCopy::KindBit(kind);
            asked |= bit;
            if (copy.MayTake(bit) != ((kinds & bit) && (ready & bit)) || copy.TakeableKinds(bit) != (ready & bit))
                return false;
            // The next elements are handed out when one is of the kind.
            if (copy.NextElementsWith(bit) != ((kinds & bit) ? &copy.NextElements() : nullptr))
                return false;
        }
        if (copy.TakeableKinds(asked) != (ready & asked))
            return false;
        if (withMessage != ((kinds & messageBit) ? &kept : nullptr))
            return false;
        return copy.NextKinds() == kinds && copy.ReadyKinds() == ready;
    }
    std::shared_ptr<repInstance> SymbolicHeater(repLSC& chart)
    {
        auto inst = Inst(chart, "ID3001");
        inst->SetSymbolic(true);
        return inst;
    }
};

} // namespace korrin::test
