// A translation front as the tests and the fuzz targets want it: fixed
// formulas, model names "object_property", the properties used by the
// charts given by their model names (every property when `allUsed` is
// set), a fixed event list, messages looked up in a table, a scope that
// holds `charts` charts once filled, a recording progress dialog, and model
// files that say what they were written for ("MODULE main -- analysis 1",
// " simulation" added for the simulation variant; the order "order"), or
// the error `writeError` without writing.
#pragma once

#include "StepsProgress.h"
#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "modelcheck/ISMVTranslation.h"

#include "XmlUtil.h"

#include <QHash>
#include <QStringList>

namespace korrin::test {

class FakeTranslation : public ISMVTranslation {
public:
    IStepsProgress& StepsProgress() override { return progress; }
    int FindPlayoutCharts() override
    {
        filled << QStringLiteral("super-step");
        return charts;
    }
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart) override
    {
        (void)chart;
        filled << QStringLiteral("satisfy");
    }
    QString ActiveChartsFormula() const override { return active; }
    QString PrechartsFormula() const override { return precharts; }
    bool PropUsedInSpec(const IAppObject& object, const repProperty& property) const override
    {
        return allUsed || used.contains(GetNameProperty(property, object.strName()));
    }
    QString GetNameProperty(const repProperty& property, const QString& objectName) const override
    {
        return objectName + QLatin1Char('_') + property.Name();
    }
    QStringList EventNames() const override { return events; }
    std::shared_ptr<repMessage> GetMessageByEventName(const QString& eventName) const override
    {
        return messages.value(eventName);
    }

    QString SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation) override
    {
        written << fileName;
        if (!writeError.isEmpty())
            return writeError;
        return xml::SaveText(fileName, QStringLiteral("MODULE main -- analysis %1%2\n")
                                           .arg(analysis)
                                           .arg(simulation ? QStringLiteral(" simulation") : QString()));
    }
    QString BuildOrder(const QString& fileName) override
    {
        written << fileName;
        return xml::SaveText(fileName, QStringLiteral("order\n"));
    }

    QString active;
    QString precharts;
    QStringList used;
    bool allUsed = false;
    QStringList events;
    QHash<QString, std::shared_ptr<repMessage>> messages;
    int charts = 0;
    // The scopes asked for, in order.
    QStringList filled;
    // The model files written, in order.
    QStringList written;
    QString writeError;
    RecordingStepsProgress progress;
};

} // namespace korrin::test
