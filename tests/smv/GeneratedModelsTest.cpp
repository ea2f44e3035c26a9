// Whole models over generated scopes (ChartGenerator): for every analysis,
// the model, its simulation variant and the order file are well formed by
// the whole-model helper, or the writer refuses with a message naming a
// chart in scope and leaves no file. The helper itself finds the faults it
// is meant to find.
#include "ChartGenerator.h"

#include "smv/spoRefusal.h"

#include <algorithm>

namespace korrin::test {
namespace {

class GeneratedModelsTest : public ChartGenerator {};

TEST_F(GeneratedModelsTest, EveryGeneratedModelIsWellFormedOrRefusedNamingItsChart)
{
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    int n = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::shared_ptr<repLSC>> charts;
        const int count = 1 + Pick(3);
        for (int i = 0; i < count; ++i)
            charts.push_back(Generated(++n));
        Scope(charts);
        const int analysis = 1 + round % 3;
        QFile::remove(Path(utlSMVUtils::ModelFileName()));
        QString model;
        try {
            model = Model(analysis);
        } catch (const spoRefusal& refusal) {
            const bool named = std::any_of(charts.begin(), charts.end(), [&](const auto& chart) {
                return refusal.Message().contains(QLatin1Char('"') + chart->Name() + QLatin1Char('"'));
            });
            EXPECT_TRUE(named) << refusal.Message().toStdString();
            EXPECT_FALSE(QFile::exists(Path(utlSMVUtils::ModelFileName())));
            continue;
        }
        ASSERT_EQ(MalformedModel(model), QStringList()) << model.toStdString();
        const QString simulation = Model(analysis, true);
        ASSERT_EQ(MalformedModel(simulation), QStringList()) << simulation.toStdString();
        const QString order = Order();
        ASSERT_EQ(MalformedOrder(order, model), QStringList()) << order.toStdString();
    }
}

} // namespace
} // namespace korrin::test
