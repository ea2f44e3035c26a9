/*
 * Holds the working specification in memory. Use cases and scenario records sit in bounded vectors
 * of this class, while variables, jump starts and default assumptions live in three owned objects
 * to which the matching calls are forwarded. Look-ups of a chart walk the use cases and then the
 * charts of each, and BindToApplication goes over the same charts before it turns to the
 * variables, assumptions and jump starts. Deleting a use case first asks whether play-out forbids
 * it, then releases what operations hold in its charts. TakeFollowed swaps the content through the
 * private load while keeping the flags of the last open.
 */
#include "model/repSpecification.h"

#include "application/repConfiguration.h"
#include "application/repInitConfigurations.h"
#include "model/OperationHolds.h"
#include "model/SpecificationUses.h"
#include "model/clsAssumptionList.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repVariable.h"
#include "model/repLSC.h"
#include "model/repScenarioRec.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"

#include "PromptService.h"

namespace korrin {

namespace {

const QString kTitle = QStringLiteral("Specification");

// Turns the 1-based index of the public interface into a vector position. With three items, index
// 3 reads position 2, while 0 and 4 give null.
template <typename T>
std::shared_ptr<T> itemAt(const std::vector<std::shared_ptr<T>>& items, int index)
{
    if (index < 1 || index > static_cast<int>(items.size()))
        return nullptr;
    return items[static_cast<std::size_t>(index - 1)];
}

} // namespace

// Creates the three owned parts at once, so the accessors that return references can dereference
// them without a null test.
repSpecification::repSpecification()
    : m_symbolTable(std::make_unique<repSymbolTable>()),
      m_defaultAssumptions(std::make_unique<clsAssumptionList>()),
      m_initConfigurations(std::make_unique<repInitConfigurations>())
{
}

// Defaulted here because the header only forward declares the owned types, and unique_ptr needs
// the complete type to delete them.
repSpecification::~repSpecification() = default;

bool repSpecification::AddUseCase(const std::shared_ptr<repUseCase>& useCase)
{
    if (!useCase)
        return false;
    // Tested before the append: with 49 held the call adds the fiftieth, with 50 it warns and
    // leaves the list alone.
    if (UseCases() >= kMaxUseCases) {
        Prompts::Warning(QStringLiteral("The specification cannot hold more than %1 use cases.").arg(kMaxUseCases),
                         kTitle);
        return false;
    }
    m_useCases.push_back(useCase);
    return true;
}

std::shared_ptr<repUseCase> repSpecification::UseCase(int index) const
{
    return itemAt(m_useCases, index);
}

bool repSpecification::DeleteUseCase(const repUseCase& useCase)
{
    if (SpecificationUses::Refused(SpecificationUses::UseCaseRemovalRefusal(useCase)))
        return false;
    // The match is by ID, so the argument may be a different object from the one in the list.
    const QString id = useCase.ID();
    for (auto it = m_useCases.begin(); it != m_useCases.end(); ++it) {
        if ((*it)->ID() == id) {
            // The charts it still holds leave the work with it: what
            // operations hold in them lets go.
            const std::shared_ptr<repUseCase> removed = *it;
            // Declared outside the chart loop so that the scopes outlive the erase and can be
            // settled once the use case has left the list.
            std::vector<std::unique_ptr<OperationHolds::DeleteScope>> holds;
            for (int i = 1; i <= removed->LSCs(); ++i)
                if (const std::shared_ptr<repLSC> chart = removed->LSC(i)) {
                    holds.push_back(std::make_unique<OperationHolds::DeleteScope>(*chart));
                    OperationHolds::DeleteScope::ChartGoes(*chart);
                }
            // Invalidates the iterator, so the loop must not go on; the return below sees to that.
            // The use case itself lives on through `removed` until the scopes have settled.
            m_useCases.erase(it);
            // The outermost settles first, for all of them.
            for (auto& scope : holds)
                scope->Settle();
            return true;
        }
    }
    return false;
}

bool repSpecification::AddInitConf(const std::shared_ptr<repConfiguration>& configuration)
{
    return m_initConfigurations->AddInitConf(configuration);
}

int repSpecification::InitConfs() const
{
    return m_initConfigurations->InitConfs();
}

std::shared_ptr<repConfiguration> repSpecification::InitConf(int index) const
{
    return m_initConfigurations->InitConf(index);
}

void repSpecification::DeleteInitConf(const repConfiguration& configuration)
{
    m_initConfigurations->DeleteInitConf(configuration);
}

bool repSpecification::AddAssumption(const std::shared_ptr<repAssumption>& assumption)
{
    return m_defaultAssumptions->AddAssumption(assumption);
}

int repSpecification::Assumptions() const
{
    return m_defaultAssumptions->Assumptions();
}

std::shared_ptr<repAssumption> repSpecification::Assumption(int index) const
{
    return m_defaultAssumptions->Assumption(index);
}

void repSpecification::DeleteAssumption(const repAssumption& assumption)
{
    m_defaultAssumptions->DeleteAssumption(assumption);
}

bool repSpecification::AddScenarioRec(const std::shared_ptr<repScenarioRec>& record)
{
    if (!record)
        return false;
    if (ScenarioRecs() >= kMaxScenarioRecs) {
        Prompts::Warning(
            QStringLiteral("The specification cannot hold more than %1 scenario records.").arg(kMaxScenarioRecs),
            kTitle);
        return false;
    }
    m_scenarioRecs.push_back(record);
    return true;
}

std::shared_ptr<repScenarioRec> repSpecification::ScenarioRec(int index) const
{
    return itemAt(m_scenarioRecs, index);
}

// Empties the owned parts in place instead of replacing them, so references handed out by the
// accessors stay valid. takeContent relies on this as its first step.
void repSpecification::ClearSpecification()
{
    m_symbolTable->CleanSymbolTable();
    m_useCases.clear();
    m_initConfigurations->Clear();
    m_defaultAssumptions->Clear();
    m_scenarioRecs.clear();
    m_lastOpenedLSC.reset();
}

std::shared_ptr<repLSC> repSpecification::LastOpenedLSC() const
{
    // Locking is not enough, since another holder may keep a deleted chart alive. The chart must
    // also be the object found under its ID, so a different chart that took over the ID gives
    // null.
    const std::shared_ptr<repLSC> chart = m_lastOpenedLSC.lock();
    return chart && GetLSCByID(chart->ID()) == chart ? chart : nullptr;
}

std::shared_ptr<repUseCase> repSpecification::GetUseCaseByID(const QString& id) const
{
    std::shared_ptr<repUseCase> found;
    // Runs on after a hit, which is what lets the last match win: with the IDs A, B, A, asking for
    // A gives the third use case.
    for (const auto& useCase : m_useCases) {
        if (useCase->ID() == id)
            found = useCase;
    }
    return found;
}

std::shared_ptr<repConfiguration> repSpecification::GetInitConfByID(const QString& id) const
{
    return m_initConfigurations->GetInitConfByID(id);
}

std::shared_ptr<repAssumption> repSpecification::GetAssumptionByID(const QString& id) const
{
    return m_defaultAssumptions->GetAssumptionByID(id);
}

std::shared_ptr<repLSC> repSpecification::GetLSCByID(const QString& id) const
{
    std::shared_ptr<repLSC> found;
    for (const auto& useCase : m_useCases) {
        for (int i = 1; i <= useCase->LSCs(); ++i) {
            auto chart = useCase->LSC(i);
            if (chart->ID() == id)
                found = chart;
        }
    }
    return found;
}

std::vector<std::shared_ptr<repLSC>> repSpecification::AllLSCs() const
{
    // The caller gets its own list of shared pointers, so it can add or delete charts while
    // walking it; charts added meanwhile do not appear in it.
    std::vector<std::shared_ptr<repLSC>> charts;
    for (const auto& useCase : m_useCases) {
        for (int i = 1; i <= useCase->LSCs(); ++i)
            charts.push_back(useCase->LSC(i));
    }
    return charts;
}

// Compares addresses without dereferencing `chart`. The null test is part of the loop condition,
// so a null argument falls through to the null answer.
std::shared_ptr<repLSC> repSpecification::GetLSC(const repLSC* chart) const
{
    for (const auto& useCase : m_useCases)
        for (int i = 1; chart && i <= useCase->LSCs(); ++i)
            if (useCase->LSC(i).get() == chart)
                return useCase->LSC(i);
    return nullptr;
}

bool repSpecification::TakeFollowed(const QDomDocument& written, repRepository& repository)
{
    // A quiet take keeps what the open itself mended or followed: the
    // door that opened the file still tells the user, and marks it changed.
    const bool repaired = m_repairedOnOpen;
    const bool followed = m_followedOnOpen;
    // Passing a place for the repairs keeps load from telling them; they are dropped when this
    // method returns.
    Repairs told;
    const bool taken = load(written, repository, nullptr, false, QString(), &told);
    // A successful load has overwritten both flags. After a refusal they are unchanged, and
    // restoring them has no effect.
    m_repairedOnOpen = repaired;
    m_followedOnOpen = followed;
    return taken;
}

void repSpecification::BindToApplication(const repApplication& app)
{
    // The kind alone decides the cast, so each case must name the class that reports that kind.
    // Kinds without a case are left as they are.
    const auto bindElement = [&app](ILSCElement* element) {
        if (!element)
            return;
        switch (element->Kind()) {
        case LSCKind::Message:
            static_cast<repMessage*>(element)->BindTo(app);
            break;
        case LSCKind::Condition:
            if (const auto& expression = static_cast<repCondition*>(element)->Expression())
                expression->BindTo(app);
            break;
        case LSCKind::Assignment:
            static_cast<repAssignment*>(element)->BindTo(app);
            break;
        default:
            break;
        }
    };
    for (const auto& chart : AllLSCs()) {
        for (int d = 1; d <= chart->Elements(); ++d)
            bindElement(chart->ElementPtr(d));
        for (int f = 1; f <= chart->Forbiddens(); ++f)
            bindElement(chart->ForbiddenPtr(f));
        // Binding conditions hang on the instances and are reached through them, apart from the
        // two element loops above.
        for (int i = 1; i <= chart->Instances(); ++i)
            if (const auto binding = chart->Instance(i)->BindingCondition(); binding && binding->Expression())
                binding->Expression()->BindTo(app);
    }
    for (int v = 1; v <= m_symbolTable->Variables(); ++v)
        if (const auto variable = m_symbolTable->Variable(v))
            variable->BindTo(app);
    for (int a = 1; a <= Assumptions(); ++a)
        if (const auto assumption = Assumption(a); assumption && assumption->Expression())
            assumption->Expression()->BindTo(app);
    for (int j = 1; j <= InitConfs(); ++j)
        if (const auto start = InitConf(j))
            start->BindTo(app);
}

} // namespace korrin
