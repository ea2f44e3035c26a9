// The translation front of a driver over the SMV translation of smv/: the
// scope (spoData) filled by spoCharts, the formulas of spoFormula, the
// names of spoNames, the event list and lookup of spoMessages, and the
// progress dialog of a query object (utlMCUtils), made when first asked
// for and ended when the front is released.
//
// The scope is one global object: a front fills it for its check, and the
// model-check manager reads it again when it plays the run.
#pragma once

#include "ISMVTranslation.h"

#include <memory>

namespace korrin {

class utlMCUtils;

class utlSMVTranslation : public ISMVTranslation {
public:
    utlSMVTranslation();
    ~utlSMVTranslation() override;
    utlSMVTranslation(const utlSMVTranslation&) = delete;
    utlSMVTranslation& operator=(const utlSMVTranslation&) = delete;

    IStepsProgress& StepsProgress() override;
    int FindPlayoutCharts() override;
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart) override;
    QString ActiveChartsFormula() const override;
    QString PrechartsFormula() const override;
    bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const override;
    QString GetNameProperty(const repProperty& property, const QString& objectName) const override;
    // The first whole-scope list after the scope was emptied, with the
    // tick; the scope keeps it for every later request.
    QStringList EventNames() const override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) const override;
    // The one place where a check's model files are written. Until the
    // model writer exists the model holds only its main module, written
    // after ModuleBlocks has worked out what the model declares (once per
    // check: not again for the simulation variant), and the order is empty.
    QString SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation) override;
    QString BuildOrder(const QString& fileName) override;

    // What the model of the scope declares so far: its events, the
    // parameters of its object modules and the chart blocks of every object
    // module, whose text it returns; a chart whose prechart the model can
    // never complete gets a line in the event log. Throws spoRefusal for
    // charts the model cannot express.
    QString ModuleBlocks();

    // The parameters of the model's object modules, names joined by ", ".
    // Throws spoRefusal when the model cannot declare the charts' class
    // variables.
    QString Parameters();

private:
    std::unique_ptr<utlMCUtils> m_queries;
};

} // namespace korrin
