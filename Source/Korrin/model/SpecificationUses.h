// What may leave the specification now.
//
// While play-out plays the specification's charts (ChartHooks::ChartsInPlay)
// no chart, use case with charts or chart element is deleted, and no chart
// changes its kind: play-out's lists would keep playing what the
// specification no longer holds. The model's paths (repUseCase::DeleteLSC,
// repSpecification::DeleteUseCase, repLSC::DeleteGraphicElem,
// repLSC::ChangeKind) refuse with these texts, and a door may ask first so
// as to refuse before its own question.
//
// When the charts are in play for a tool that traces one chart in design
// (ChartHooks::TracerInDesign: Chart Trace), the refusals name that tool,
// and only its chart (and a use case holding it) is kept from being
// deleted: another chart may go, and the tool lets go of it.
#pragma once

#include <QString>

namespace korrin {

class repLSC;
class repUseCase;

class SpecificationUses {
public:
    // The refusal while play-out plays (or the tool that traces a chart in
    // design, for its chart), else empty: deleting a chart of the
    // specification, a use case that holds charts, an element of any chart.
    static QString ChartRemovalRefusal(const repLSC& chart);
    static QString UseCaseRemovalRefusal(const repUseCase& useCase);
    static QString ElementRemovalRefusal();
    // The refusal while play-out plays, else empty: giving the chart
    // another kind, or taking an existential chart's prechart away.
    static QString KindChangeRefusal(const repLSC& chart, int mode);
    // Warns with a refusal that is not empty; true when it did.
    static bool Refused(const QString& refusal);
};

} // namespace korrin
