// The translation front of a driver over the SMV translation of smv/: the
// scope (spoData) filled by spoCharts, the model writer utlSMVUtils with
// its formulas and names, the event list and lookup of spoMessages, and the
// progress dialog of a query object (utlMCUtils), made when first asked
// for and ended when the front is released.
//
// The front holds the scope of its driver's check (spoData), the one the
// driver makes for each check (SetScope), and hands it to the
// translation's routines at every request, so the model-check manager
// reads the same scope through the driver when it plays the run. A front
// that was handed no scope works on an empty scope of its own. The model
// writer is made for each request with the scope it writes.
#pragma once

#include "ISMVTranslation.h"

#include <memory>

namespace korrin {

class spoData;
class utlMCUtils;

class utlSMVTranslation : public ISMVTranslation {
public:
    utlSMVTranslation();
    ~utlSMVTranslation() override;
    utlSMVTranslation(const utlSMVTranslation&) = delete;
    utlSMVTranslation& operator=(const utlSMVTranslation&) = delete;

    IStepsProgress& StepsProgress() override;
    void SetScope(std::shared_ptr<spoData> scope) override;
    int FindPlayoutCharts() override;
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart) override;
    int FindExistentialAndCopyCharts() override;
    QString ActiveChartsFormula() const override;
    QString PrechartsFormula() const override;
    bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const override;
    QString GetNameProperty(const repProperty& property, const QString& objectName) const override;
    // The first whole-scope list after the scope was emptied, with the
    // tick; the scope keeps it for every later request.
    QStringList EventNames() const override;
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) const override;
    // The one place where a check's model files are written, by the model
    // writer utlSMVUtils. Once the model itself is written (not its
    // simulation variant), a chart whose prechart the model can never
    // complete gets a line in the event log.
    QString SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation) override;
    QString BuildOrder(const QString& fileName) override;

private:
    std::shared_ptr<spoData> m_scope;
    std::unique_ptr<utlMCUtils> m_queries;
};

} // namespace korrin
