#include "model/utlAddSpecHandler.h"

#include "application/repConfiguration.h"
#include "application/repInitConfigurations.h"
#include "application/utlConfigHandler.h"
#include "model/clsAssumptionList.h"
#include "model/repAssumption.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repScenarioRec.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QHash>

#include <algorithm>

namespace korrin {

namespace {

const QString kLoadError = QStringLiteral("Error Loading the XML specification File");

utlAddSpecHandler::ExplorerHooks& hooks()
{
    static utlAddSpecHandler::ExplorerHooks installed;
    return installed;
}

int numberOf(const QString& id)
{
    const int type = repRepository::ElemType(id);
    return type < 0 ? 0 : repRepository::RevRepIndex(type, id);
}

} // namespace

void utlAddSpecHandler::SetExplorerHooks(ExplorerHooks h)
{
    hooks() = std::move(h);
}

void utlAddSpecHandler::ResetHooks()
{
    hooks() = ExplorerHooks();
}

int utlAddSpecHandler::HighestNodeNumber(const repSpecification& specification)
{
    int highest = 0;
    for (int i = 1; i <= specification.UseCases(); ++i) {
        auto useCase = specification.UseCase(i);
        highest = std::max(highest, numberOf(useCase->ID()));
        for (int j = 1; j <= useCase->LSCs(); ++j)
            highest = std::max(highest, numberOf(useCase->LSC(j)->ID()));
    }
    for (int i = 1; i <= specification.InitConfs(); ++i)
        highest = std::max(highest, numberOf(specification.InitConf(i)->ID()));
    for (int i = 1; i <= specification.Assumptions(); ++i)
        highest = std::max(highest, numberOf(specification.Assumption(i)->ID()));
    for (int i = 1; i <= specification.ScenarioRecs(); ++i)
        highest = std::max(highest, numberOf(specification.ScenarioRec(i)->ID()));
    return highest;
}

bool utlAddSpecHandler::AddSpecification(const QString& path)
{
    const xml::LoadResult loaded = repSpecification::OpenFile(path);
    if (!loaded.ok()) {
        // As opening a specification reports it: the file, then the reason.
        const QString lineBreak = QStringLiteral("\r\n");
        Prompts::Get().MessageBox(kLoadError + lineBreak + QDir::toNativeSeparators(path) + lineBreak + loaded.error,
                                  MsgButtons::Ok, MsgIcon::None, QStringLiteral("Korrin"));
        return false;
    }
    return AddSpecification(loaded.document, path);
}

bool utlAddSpecHandler::AddSpecification(const QDomDocument& doc, const QString& path,
                                         const std::function<bool()>& beforeMerge)
{
    const std::shared_ptr<repSpecification> current = m_repository.Specification();
    // Read into a specification of its own, which is the repository's only
    // while the file loads; a file that fails, or a merge refused, leaves
    // everything as it was (jump starts are applied only after the merge).
    // What the load mended is told once the merge is taken, naming the
    // charts by the IDs they take here.
    auto loaded = std::make_shared<repSpecification>();
    repSpecification::Repairs repairs;
    if (!loaded->load(doc, m_repository, nullptr, false, path, &repairs))
        return false;

    int charts = 0;
    for (int i = 1; i <= loaded->UseCases(); ++i)
        charts += loaded->UseCase(i)->LSCs();
    const ExplorerHooks& h = hooks();
    int n = h.GetLastNodeID ? h.GetLastNodeID() : HighestNodeNumber(*current);
    const int needed = loaded->UseCases() + charts + loaded->InitConfs();
    // The number the last merged chart would take: use cases and their
    // charts are numbered in file order.
    int lastChart = 0;
    for (int i = 1, next = n; i <= loaded->UseCases(); ++i) {
        next += 1 + loaded->UseCase(i)->LSCs();
        if (loaded->UseCase(i)->LSCs() > 0)
            lastChart = next;
    }
    QString refusal;
    if (current->UseCases() + loaded->UseCases() > repSpecification::kMaxUseCases)
        refusal = QStringLiteral("The specification cannot hold more than %1 use cases.")
                      .arg(repSpecification::kMaxUseCases);
    else if (current->InitConfs() + loaded->InitConfs() > repInitConfigurations::kMaxInitConfs)
        refusal = QStringLiteral("The specification cannot hold more than %1 jump starts.")
                      .arg(repInitConfigurations::kMaxInitConfs);
    else if (lastChart >= repSpecification::kFirstRunTimeChart)
        refusal = QStringLiteral("The merged LSCs would need numbers above %1, which are kept for the copies that "
                                 "play-out makes.")
                      .arg(repSpecification::kFirstRunTimeChart - 1);
    else if (n + needed > repRepository::kMaxNumber)
        refusal = QStringLiteral("The merged items would need numbers beyond %1.").arg(repRepository::kMaxNumber);
    if (!refusal.isEmpty()) {
        Prompts::Warning(QStringLiteral("The specification cannot be added: ") + refusal,
                         QStringLiteral("Add Specification"));
        return false;
    }
    if (beforeMerge && !beforeMerge())
        return false;

    if (h.ClearSpecificationSection)
        h.ClearSpecificationSection(*current);

    // The new chart ID of every chart of the file, by its ID in the file;
    // the first chart with an ID owns that ID's variables.
    QHash<QString, QString> newChartIDs;
    for (int i = 1; i <= loaded->UseCases(); ++i) {
        auto useCase = loaded->UseCase(i);
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, ++n));
        for (int j = 1; j <= useCase->LSCs(); ++j) {
            auto chart = useCase->LSC(j);
            const QString newID = repRepository::RepIndex(elem_type::kChart, ++n);
            if (!newChartIDs.contains(chart->ID()))
                newChartIDs.insert(chart->ID(), newID);
            chart->SetID(newID);
            chart->SetOrigID(newID);
            // The file's default assumptions are not merged: a link to one
            // would name an unrelated assumption, or none, once saved.
            chart->SetDefaultAssumption(nullptr);
        }
        current->AddUseCase(useCase);
    }
    // Each variable changes its chart at most once, by the file's chart IDs.
    for (int i = 1; i <= loaded->SymbolTable().Variables(); ++i) {
        auto variable = loaded->SymbolTable().Variable(i);
        const auto it = newChartIDs.constFind(variable->LSCID());
        if (it != newChartIDs.constEnd())
            variable->SetLSCID(it.value());
        current->SymbolTable().AddVariable(variable);
    }
    for (int i = 1; i <= loaded->InitConfs(); ++i) {
        auto configuration = loaded->InitConf(i);
        configuration->SetID(repRepository::RepIndex(elem_type::kJumpStart, ++n));
        current->AddInitConf(configuration);
    }
    // The file's jump starts marked AutoApply, in file order, once the merge
    // has taken them over.
    utlConfigHandler handler;
    loaded->InitConfigurations().ApplyAutoApply(handler);

    if (h.LoadSpecification)
        h.LoadSpecification(*current);
    repSpecification::tellRepairs(path, repairs);
    return true;
}

} // namespace korrin
