// repSpecification: the specification file, reading it transactionally and
// writing it, and the chart model's hooks to the current specification.
#include "model/repSpecification.h"

#include "application/repApplication.h"
#include "application/repInitConfigurations.h"
#include "application/utlConfigHandler.h"
#include "model/ChartHooks.h"
#include "model/ItemIndex.h"
#include "model/ItemNames.h"
#include "model/SpecificationCheck.h"
#include "model/SpecificationUses.h"
#include "model/clsAssumptionList.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repScenarioRec.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QSet>
#include <QStringList>

namespace korrin {

namespace {

// Used by both SaveXML and readDocument, so the root that is written is the one accepted on
// reading.
const QString kRoot = QStringLiteral("Specification");

// One message about the file at `path`: what it does with the references
// listed, then the first ten of them; nothing when none is listed.
void tellListed(const QString& path, const QString& what, const QStringList& listed, MsgIcon icon)
{
    if (listed.isEmpty())
        return;
    // With 13 references, ten lines are shown, followed by "and 3 more."
    constexpr int kListed = 10;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("The specification file") + lineBreak;
    if (!path.isEmpty())
        text += QDir::toNativeSeparators(path) + lineBreak;
    text += what + lineBreak;
    for (int i = 0; i < listed.size() && i < kListed; ++i)
        text += listed.at(i) + lineBreak;
    if (listed.size() > kListed)
        text += QStringLiteral("and %1 more.").arg(listed.size() - kListed) + lineBreak;
    // Trimming takes off the line break that the last appended line left at the end.
    Prompts::Get().MessageBox(text.trimmed(), MsgButtons::Ok, icon, QStringLiteral("Korrin"));
}

// Puts a specification into the repository root for the life of the scope
// and the one held before back at its end, whatever happens in between.
class InstalledSpecification {
public:
    // The held specification is remembered in the initialiser list, before the body replaces it.
    // It is read through m_repository, which therefore has to stay declared ahead of m_previous,
    // as members are initialised in the order of declaration.
    InstalledSpecification(repRepository& repository, const std::shared_ptr<repSpecification>& specification)
        : m_repository(repository),
          m_previous(m_repository.Specification())
    {
        m_repository.SetSpecification(specification);
    }
    // Runs on each way out of the scope, early returns included, so a failed read does not leave a
    // half-read specification in the repository.
    ~InstalledSpecification() { m_repository.SetSpecification(m_previous); }
    // A copy would put the previous specification back a second time, possibly after another one
    // had been installed.
    InstalledSpecification(const InstalledSpecification&) = delete;
    InstalledSpecification& operator=(const InstalledSpecification&) = delete;

private:
    repRepository& m_repository;
    // A shared pointer, so the displaced specification stays alive even when the repository held
    // the last other reference.
    std::shared_ptr<repSpecification> m_previous;
};

// A section of the file: the root's child of that name, else the first
// element of that name anywhere in the document. Looking among the root's
// children first keeps the search inside the section list.
QDomElement section(const QDomElement& root, const QString& name)
{
    // A direct child is preferred because a deeper element could carry the same name. Callers test
    // the result with isNull, since a file may lack a section.
    const QDomElement child = root.firstChildElement(name);
    if (!child.isNull())
        return child;
    return xml::FirstDescendant(root, name);
}

// The message, then the file when it is known, then the reason.
void reportLoadError(const QString& path, const QString& reason)
{
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("Error Loading the XML specification File") + lineBreak;
    if (!path.isEmpty())
        text += QDir::toNativeSeparators(path) + lineBreak;
    Prompts::Get().MessageBox(text + reason, MsgButtons::Ok, MsgIcon::None, QStringLiteral("Korrin"));
}

// The lines of a notice: the first few when there are many.
QString listed(const std::vector<SpecificationCheck::Repair>& repairs)
{
    // The same limit as in tellListed, applied to each kind of repair by itself, so a message
    // about two kinds can show up to twenty lines.
    constexpr int kListed = 10;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text;
    for (std::size_t i = 0; i < repairs.size() && i < kListed; ++i)
        text += SpecificationCheck::RepairLine(repairs[i]) + lineBreak;
    if (repairs.size() > kListed)
        text += QStringLiteral("and %1 more.").arg(repairs.size() - kListed) + lineBreak;
    return text;
}

} // namespace

// Can show up to three boxes in a row: what dangles, what is unsure, and what was mended. The last
// one is built as a single text with a paragraph for each kind of repair.
void repSpecification::tellRepairs(const QString& path, const Repairs& repairs)
{
    tellDangling(path, repairs.dangling);
    tellUnsure(path, repairs.unsure);
    // empty() looks at the six lists of mended things alone. A load that merely found dangling or
    // unsure references, or followed a number, ends here.
    if (repairs.empty())
        return;
    const QString lineBreak = QStringLiteral("\r\n");
    QString text = QStringLiteral("The specification file") + lineBreak;
    if (!path.isEmpty())
        text += QDir::toNativeSeparators(path) + lineBreak;
    if (!repairs.renumbered.empty())
        text += QStringLiteral("held elements with the ID of a lifeline of their LSC, as an earlier Korrin could "
                               "write them. Each was given a free ID:")
                + lineBreak + listed(repairs.renumbered);
    // The first paragraph written continues the opening sentence with "held", and later ones start
    // with "It also held". Each condition therefore tests the kinds handled above it: with dropped
    // and rowed filled, dropped gets "held" and rowed gets "It also held". A kind added here must
    // also enter the conditions below it, the closing sentence and Repairs::empty().
    if (!repairs.dropped.empty())
        text += (repairs.renumbered.empty() ? QStringLiteral("held") : QStringLiteral("It also held"))
                + QStringLiteral(" assignments spanning a lifeline that their LSC does not hold, as an earlier Korrin "
                                 "could write them when the lifeline was deleted while the Assignment dialog was "
                                 "open. Each such reference was dropped:")
                + lineBreak + listed(repairs.dropped);
    if (!repairs.reowned.empty())
        text += (repairs.renumbered.empty() && repairs.dropped.empty() ? QStringLiteral("held")
                                                                       : QStringLiteral("It also held"))
                + QStringLiteral(" elements whose construct their LSC does not hold, as Korrin could write them when "
                                 "the construct was deleted while the element was being placed. Each now belongs to "
                                 "the construct around it:")
                + lineBreak + listed(repairs.reowned);
    if (!repairs.placed.empty())
        text += (repairs.renumbered.empty() && repairs.dropped.empty() && repairs.reowned.empty()
                     ? QStringLiteral("held")
                     : QStringLiteral("It also held"))
                + QStringLiteral(" elements whose construct does not hold them, as an earlier Korrin could write "
                                 "them. Each now belongs to the construct its place lies in, and a cold condition "
                                 "among them exits that construct:")
                + lineBreak + listed(repairs.placed);
    if (!repairs.rowed.empty())
        text += (repairs.renumbered.empty() && repairs.dropped.empty() && repairs.reowned.empty()
                         && repairs.placed.empty()
                     ? QStringLiteral("held")
                     : QStringLiteral("It also held"))
                + QStringLiteral(" constructs whose end stood on a row above their start, as Korrin wrote a loop "
                                 "pasted while it was being recorded. Each end now stands below what its construct "
                                 "holds:")
                + lineBreak + listed(repairs.rowed);
    if (!repairs.raised.empty())
        text += (repairs.renumbered.empty() && repairs.dropped.empty() && repairs.reowned.empty()
                         && repairs.placed.empty() && repairs.rowed.empty()
                     ? QStringLiteral("held")
                     : QStringLiteral("It also held"))
            + QStringLiteral(" precharts below other elements of their LSC, as Korrin could write them when a "
                             "message was drawn above the prechart, or an element being made kept a place above it. "
                             "The first prechart of each LSC is its first element again, and a second one is none:")
            + lineBreak + listed(repairs.raised);
    // Speaks of new IDs when renumbering was the sole repair, and of changes as soon as any other
    // kind took part.
    text += repairs.dropped.empty() && repairs.reowned.empty() && repairs.placed.empty() && repairs.rowed.empty()
            && repairs.raised.empty()
                ? QStringLiteral("Save the specification to keep the new IDs.")
                : QStringLiteral("Save the specification to keep the changes.");
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Korrin"));
}

void repSpecification::tellDangling(const QString& path, const QStringList& dangling)
{
    tellListed(path,
               QStringLiteral("names application items that the open application does not have. Each reference is "
                              "kept as it was read, and no new item takes its number:"),
               dangling, MsgIcon::Information);
}

// Uses the warning icon, unlike tellDangling, because the user is asked to check the references.
void repSpecification::tellUnsure(const QString& path, const QStringList& unsure)
{
    tellListed(path,
               QStringLiteral("names items by numbers that now name other items, or by names that several items "
                              "hold. Each reference is kept as it was read; check what it names:"),
               unsure, MsgIcon::Warning);
}

void repSpecification::InstallChartHooks()
{
    // The repository's specification as it is when asked.
    const auto current = [] { return Singletons::Get<repRepository>().Specification(); };
    // The hooks call `current` each time they are used and do not store a specification. That is
    // why a specification put in place by InstalledSpecification is seen at once, and the earlier
    // one again afterwards, with no need to install the hooks anew.
    ChartHooks& hooks = ChartHooks::Get();
    // The reference points into a table owned by the current specification, so it is good only as
    // long as that specification is kept alive.
    hooks.SymbolTable = [current]() -> repSymbolTable& { return current()->SymbolTable(); };
    ChartHooks::ChartSource source{QString(), [current](const QString& chartID) {
                                       return current()->GetLSCByID(chartID);
                                   }};
    // An empty suffix marks the source installed here. If it already stands in front it is
    // replaced, so repeated calls do not add up; otherwise it is inserted in front and the other
    // sources keep their order behind it.
    if (!hooks.ChartSources.empty() && hooks.ChartSources.front().suffix.isEmpty())
        hooks.ChartSources.front() = std::move(source);
    else
        hooks.ChartSources.insert(hooks.ChartSources.begin(), std::move(source));
}

// Fills this object section by section and stops at the first error, leaving what was read so far
// in place. It therefore has to run on a fresh specification that can be thrown away, which is
// what readChecked is given.
QString repSpecification::readDocument(const QDomDocument& doc, repApplication& app)
{
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return QStringLiteral("The document is empty.");
    if (root.tagName() != kRoot)
        return QStringLiteral("The root element is \"%1\", not \"%2\".").arg(root.tagName(), kRoot);

    // Variables and default assumptions first: the charts find theirs by ID
    // while they load.
    QString error;
    // A missing symbol table is accepted, as are missing default assumptions, jump starts and last
    // opened chart. UseCases and Scenario_Recs must be there, even if empty.
    const QDomElement symbolTable = section(root, QStringLiteral("SymbolTable"));
    if (!symbolTable.isNull()) {
        error = m_symbolTable->LoadXML(symbolTable, app);
        if (!error.isEmpty())
            return error;
    }
    const QDomElement assumptions = section(root, QStringLiteral("DefaultAssumptions"));
    if (!assumptions.isNull()) {
        error = m_defaultAssumptions->LoadXML(ItemNames::ReadScope::Followed(assumptions), app);
        if (!error.isEmpty())
            return error;
    }
    const QDomElement useCases = section(root, QStringLiteral("UseCases"));
    if (useCases.isNull())
        return QStringLiteral("The specification lacks its UseCases.");
    for (const QDomElement& child : xml::ChildElements(useCases)) {
        auto useCase = std::make_shared<repUseCase>();
        // Gets the default assumptions read above, so that section has to be complete before the
        // first use case is loaded.
        error = useCase->LoadXML(child, app, *m_defaultAssumptions);
        if (!error.isEmpty())
            return error;
        // Unlike AddUseCase, which warns and keeps what it has, a fifty-first use case refuses the
        // whole document. The child is loaded before the count is tested, so an error inside it is
        // reported ahead of the limit.
        if (UseCases() >= kMaxUseCases)
            return QStringLiteral("The specification holds more than %1 use cases.").arg(kMaxUseCases);
        m_useCases.push_back(useCase);
    }
    const QDomElement configurations = section(root, QStringLiteral("InitConfigurations"));
    if (!configurations.isNull()) {
        error = m_initConfigurations->LoadXML(ItemNames::ReadScope::Followed(configurations), app);
        if (!error.isEmpty())
            return error;
    }
    const QDomElement records = section(root, QStringLiteral("Scenario_Recs"));
    if (records.isNull())
        return QStringLiteral("The specification lacks its Scenario_Recs.");
    for (const QDomElement& child : xml::ChildElements(records)) {
        auto record = std::make_shared<repScenarioRec>();
        error = record->LoadXML(child);
        if (!error.isEmpty())
            return error;
        if (ScenarioRecs() >= kMaxScenarioRecs)
            return QStringLiteral("The specification holds more than %1 scenario records.").arg(kMaxScenarioRecs);
        m_scenarioRecs.push_back(record);
    }
    const QDomElement lastOpened = section(root, QStringLiteral("LastOpenedLSCID"));
    // Has to come after the use cases, because GetLSCByID searches the charts already read. An ID
    // that matches none leaves the pointer empty and is not an error.
    if (!lastOpened.isNull())
        m_lastOpenedLSC = GetLSCByID(lastOpened.text());
    return QString();
}

// Moves the content while both objects, and this one's symbol table, assumption list and jump
// start list, keep their identity. Clearing comes first so that old and new content do not mix.
void repSpecification::takeContent(repSpecification& other)
{
    ClearSpecification();
    // Variables are handed over one by one because the table object itself must not be exchanged;
    // others may hold a reference to it. The default assumptions below are treated the same way.
    for (int i = 1; i <= other.m_symbolTable->Variables(); ++i)
        m_symbolTable->AddVariable(other.m_symbolTable->Variable(i));
    other.m_symbolTable->CleanSymbolTable();
    m_useCases = std::move(other.m_useCases);
    // A vector that was moved from by assignment is valid but not promised to be empty, so it is
    // cleared explicitly.
    other.m_useCases.clear();
    // This object's list was emptied above, so the swap leaves `other` with the empty one.
    m_initConfigurations->Swap(*other.m_initConfigurations);
    for (int i = 1; i <= other.m_defaultAssumptions->Assumptions(); ++i)
        m_defaultAssumptions->AddAssumption(other.m_defaultAssumptions->Assumption(i));
    other.m_defaultAssumptions->Clear();
    m_scenarioRecs = std::move(other.m_scenarioRecs);
    other.m_scenarioRecs.clear();
    // The charts were moved as objects and not copied, so the weak pointer still refers to a chart
    // that this specification now holds.
    m_lastOpenedLSC = std::move(other.m_lastOpenedLSC);
    other.m_lastOpenedLSC.reset();
}

bool repSpecification::LoadFromXML(const QDomDocument& doc, repRepository& repository, QString* error,
                                   const QString& path, const std::function<bool()>& beforeTaking)
{
    return load(doc, repository, error, true, path, nullptr, beforeTaking);
}

QString repSpecification::readChecked(const QDomDocument& doc, repRepository& repository,
                                      const std::shared_ptr<repSpecification>& loaded, Repairs* repairs)
{
    // Comes before the read, since charts look up their variables through these hooks while they
    // load.
    InstallChartHooks();
    // The charts that load find their specification, and the application
    // objects they name, through the repository while they read.
    InstalledSpecification installed(repository, loaded);
    // What the file names, noted as its readers take it.
    ItemIndex::ReadingScope reading;
    // A number whose item the file's own record names under another number
    // now follows it as each element is read.
    ItemNames::ReadScope names(doc.documentElement(), *repository.Application());
    QString reason = loaded->readDocument(doc, *repository.Application());
    if (reason.isEmpty()) {
        // Collected in a local even when no receiver was given, because the mending has to happen
        // either way: LoadRefusal must judge the same mended specification that a real load would
        // take.
        Repairs made;
        // What dangles or is unsure serves messages alone and changes nothing in the
        // specification, so it is gathered only for a caller that wants it.
        if (repairs) {
            const QDomElement root = doc.documentElement();
            // These two sections are noted as whole elements, in the form Followed gives them,
            // before Dangling evaluates what was noted.
            for (const char* name : {"DefaultAssumptions", "InitConfigurations"})
                if (const QDomElement listed = section(root, QString::fromLatin1(name)); !listed.isNull())
                    ItemIndex::NoteRead(ItemNames::ReadScope::Followed(listed));
            // Taken ahead of the mending below, so the lists describe the references as they were
            // read.
            made.dangling = ItemIndex::Dangling(reading, *loaded, *repository.Application());
            made.unsure = names.UnsureLines();
            made.followed = names.Moved();
        }
        made.renumbered = SpecificationCheck::GiveElementsFreeIDs(*loaded);
        made.dropped = SpecificationCheck::DropMissingLifelines(*loaded);
        // An owner that names a construct of the chart first, so that only
        // one gone from the chart is left for GiveOwnersBack.
        made.placed = SpecificationCheck::GiveOwnersTheirPlaces(*loaded);
        made.rowed = SpecificationCheck::GiveEndsTheirRows(*loaded);
        made.reowned = SpecificationCheck::GiveOwnersBack(*loaded);
        made.raised = SpecificationCheck::RaisePreCharts(*loaded);
        // Handed over before the last two checks, so a caller may receive repairs together with a
        // refusal; load ignores them in that case.
        if (repairs)
            *repairs = std::move(made);
        reason = SpecificationCheck::GiveConstantsVariables(*loaded);
    }
    // The full check runs only when no earlier step gave a reason, so the first problem is the one
    // reported. It is evaluated before the scopes above are destroyed, so the repository still
    // holds `loaded` while it runs.
    return reason.isEmpty() ? SpecificationCheck::Refusal(*loaded) : reason;
}

QString repSpecification::LoadRefusal(const QDomDocument& doc, repRepository& repository)
{
    // Reads into a specification that is dropped on return. No repairs are asked for, so the lists
    // of dangling and unsure references are not built.
    return readChecked(doc, repository, std::make_shared<repSpecification>());
}

// Works in three stages: read and check into a separate object, ask `beforeTaking`, then take the
// content. This specification is untouched until the third, so both ways of returning false leave
// it as it was.
bool repSpecification::load(const QDomDocument& doc, repRepository& repository, QString* error,
                            bool applyJumpStarts, const QString& path, Repairs* deferred,
                            const std::function<bool()>& beforeTaking)
{
    auto loaded = std::make_shared<repSpecification>();
    Repairs repairs;
    // By the time this returns, the repository holds its previous specification again, so
    // everything below runs against that one.
    const QString reason = readChecked(doc, repository, loaded, &repairs);
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        reportLoadError(path, reason);
        return false;
    }
    if (beforeTaking && !beforeTaking()) {
        if (error)
            error->clear();
        return false;
    }
    takeContent(*loaded);
    // Both flags are read from `repairs` before it may be moved into `deferred` below.
    m_repairedOnOpen = !repairs.empty();
    m_followedOnOpen = repairs.followed;
    if (deferred)
        *deferred = std::move(repairs);
    else
        tellRepairs(path, repairs);
    // Applied only once the whole file has loaded, in file order.
    if (applyJumpStarts) {
        // The jump starts are taken from this object's own list, which takeContent has just
        // filled, and they run after the user was told about repairs unless that was deferred.
        utlConfigHandler handler;
        m_initConfigurations->ApplyAutoApply(handler);
    }
    if (error)
        error->clear();
    return true;
}

xml::LoadResult repSpecification::OpenFile(const QString& path)
{
    // The two names are the containers whose children are read one at a time. They have to match
    // the element names in the file, or the saving in memory is lost.
    return xml::LoadFile(path, kFileLimit, {QStringLiteral("Variables"), QStringLiteral("LSCs")});
}

bool repSpecification::LoadFromFile(const QString& path, repRepository& repository, QString* error)
{
    // Kept in a local until LoadFromXML has returned, because parts of the document are still
    // being read from it during the load.
    const xml::LoadResult loaded = OpenFile(path);
    if (!loaded.ok()) {
        if (error)
            *error = loaded.error;
        reportLoadError(path, loaded.error);
        return false;
    }
    return LoadFromXML(loaded.document, repository, error, path);
}

std::vector<std::shared_ptr<repVariable>> repSpecification::WrittenVariables() const
{
    // The variables of run-time charts (live copies and played charts, not
    // part of the specification) stay out of the file.
    QSet<QString> chartIDs;
    // Gathered once into a set, so that testing a variable does not walk all the charts again.
    for (const auto& chart : AllLSCs())
        chartIDs.insert(chart->ID());
    std::vector<std::shared_ptr<repVariable>> written;
    for (int i = 1; i <= m_symbolTable->Variables(); ++i) {
        auto variable = m_symbolTable->Variable(i);
        const QString lscID = variable->LSCID();
        // All three conditions must hold for a variable to be left out. One of chart 705 is
        // skipped if the specification lacks that chart and written if it holds it; one of chart
        // 12 is written even when the chart is gone. The type is tested first, so the number is
        // asked only of chart IDs.
        const bool runTime = repRepository::ElemType(lscID) == elem_type::kChart
                             && repRepository::RevRepIndex(elem_type::kChart, lscID) >= kFirstRunTimeChart
                             && !chartIDs.contains(lscID);
        if (!runTime)
            written.push_back(std::move(variable));
    }
    return written;
}

QDomElement repSpecification::SaveVariablesXML(QDomDocument& doc) const
{
    // A temporary table that shares the variable objects lets the table's own writer form the
    // element, while m_symbolTable keeps its run-time variables.
    repSymbolTable written;
    for (const auto& variable : WrittenVariables())
        written.AddVariable(variable);
    return written.SaveXML(doc);
}

QDomElement repSpecification::SaveFileXML(QDomDocument& doc, const repApplication& app,
                                          const QString& openLSCID) const
{
    QDomElement root = SaveXML(doc, openLSCID);
    // What each number the file names means now, read from the element
    // written with the index's own reading (not its kept answer: a saved
    // mark compared at an open asks no question of the index).
    std::vector<AppItemUse> uses;
    // Reads the uses from the finished element, before the record of names is attached, so the
    // record does not count as a use itself.
    ItemIndex::Read(root, QString(), ItemIndex::kSpecification, uses);
    std::vector<AppItemRef> refs;
    refs.reserve(uses.size());
    for (const AppItemUse& use : uses)
        refs.push_back(use.ref);
    // Added last and only when Write gives an element, so the root can also end without a record.
    if (const QDomElement names = ItemNames::Write(doc, ItemNames::Of(refs, app)); !names.isNull())
        root.appendChild(names);
    return root;
}

QDomElement repSpecification::SaveXML(QDomDocument& doc, const QString& openLSCID) const
{
    // readDocument finds the sections by name, so their order here does not decide how a load
    // resolves them.
    QDomElement root = doc.createElement(kRoot);
    root.appendChild(SaveVariablesXML(doc));

    // Created even without any use case, as is Scenario_Recs below, because readDocument refuses a
    // file that lacks either element.
    QDomElement useCases = doc.createElement(QStringLiteral("UseCases"));
    for (const auto& useCase : m_useCases)
        useCases.appendChild(useCase->SaveXML(doc));
    root.appendChild(useCases);
    root.appendChild(m_initConfigurations->SaveXML(doc));
    root.appendChild(m_defaultAssumptions->SaveXML(doc));
    QDomElement records = doc.createElement(QStringLiteral("Scenario_Recs"));
    for (const auto& record : m_scenarioRecs)
        records.appendChild(record->SaveXML(doc));
    root.appendChild(records);
    // The ID comes from the caller and not from m_lastOpenedLSC, so a chart remembered from the
    // last load is not written by itself.
    if (!openLSCID.isEmpty())
        xml::AppendText(doc, root, QStringLiteral("LastOpenedLSCID"), openLSCID);
    return root;
}

} // namespace korrin
