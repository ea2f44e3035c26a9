// The current specification, held by the repository root: the symbol table,
// the use cases with their charts, the jump starts (initial
// configurations), the default assumptions and the scenario records, and
// the specification file (root element "Specification").
//
// The specification owns all of them; the symbol table is the same object
// for the specification's whole life. Collections are 1-based in the order
// of adding, with fixed capacities (50 use cases, 20 jump starts, 20 default
// assumptions, 50 scenario records) refused with a warning, never overrun.
// Look-ups compare the whole ID text exactly; the last match wins.
//
// Reading and writing are in repSpecificationFile.cpp.
#pragma once

#include "XmlUtil.h"
#include "model/SpecificationCheck.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsAssumptionList;
class repApplication;
class repAssumption;
class repConfiguration;
class repInitConfigurations;
class repLSC;
class repRepository;
class repScenarioRec;
class repVariable;
class repSymbolTable;
class repUseCase;

class repSpecification {
public:
    static constexpr int kMaxUseCases = 50;
    static constexpr int kMaxScenarioRecs = 50;
    // Live copies of play-out take chart numbers from here up, and the
    // played charts 997 to 999: their variables are never written.
    static constexpr int kFirstRunTimeChart = 701;
    // The largest specification file read: well above what 50 use cases
    // of 20 charts each hold.
    static constexpr xml::FileLimit kFileLimit{"specification", qint64(128) * 1024 * 1024};

    // A specification file loaded for LoadFromXML: the variables of the
    // symbol table and the charts of each use case are read one at a time
    // while LoadFromXML walks them, so memory follows the largest chart and
    // not the whole file. The result must live while the document is read.
    static xml::LoadResult OpenFile(const QString& path);

    repSpecification();
    ~repSpecification();
    repSpecification(const repSpecification&) = delete;
    repSpecification& operator=(const repSpecification&) = delete;

    repSymbolTable& SymbolTable() { return *m_symbolTable; }
    const repSymbolTable& SymbolTable() const { return *m_symbolTable; }

    // The default assumptions, owned for the specification's whole life.
    clsAssumptionList& DefaultAssumptions() { return *m_defaultAssumptions; }
    const clsAssumptionList& DefaultAssumptions() const { return *m_defaultAssumptions; }

    // The jump starts (initial configurations), owned for the
    // specification's whole life.
    repInitConfigurations& InitConfigurations() { return *m_initConfigurations; }
    const repInitConfigurations& InitConfigurations() const { return *m_initConfigurations; }

    // Use cases. AddUseCase appends; false (with a warning) when 50 are held.
    bool AddUseCase(const std::shared_ptr<repUseCase>& useCase);
    int UseCases() const { return static_cast<int>(m_useCases.size()); }
    std::shared_ptr<repUseCase> UseCase(int index) const;
    // Removes the first use case with the same ID; its charts' variables stay.
    // Refused with a warning (false) during play-out when it holds charts
    // (SpecificationUses).
    bool DeleteUseCase(const repUseCase& useCase);

    // Jump starts and default assumptions, kept by their lists.
    bool AddInitConf(const std::shared_ptr<repConfiguration>& configuration);
    int InitConfs() const;
    std::shared_ptr<repConfiguration> InitConf(int index) const;
    void DeleteInitConf(const repConfiguration& configuration);
    bool AddAssumption(const std::shared_ptr<repAssumption>& assumption);
    int Assumptions() const;
    std::shared_ptr<repAssumption> Assumption(int index) const;
    void DeleteAssumption(const repAssumption& assumption);

    // Scenario records; AddScenarioRec is refused (false, with a warning)
    // when 50 are held.
    bool AddScenarioRec(const std::shared_ptr<repScenarioRec>& record);
    int ScenarioRecs() const { return static_cast<int>(m_scenarioRecs.size()); }
    std::shared_ptr<repScenarioRec> ScenarioRec(int index) const;

    // The chart that was open for editing when the loaded file was saved,
    // while it is a chart of the specification: one deleted since is
    // neither kept nor answered.
    std::shared_ptr<repLSC> LastOpenedLSC() const;
    void SetLastOpenedLSC(const std::shared_ptr<repLSC>& chart) { m_lastOpenedLSC = chart; }

    // Replaces the whole content by the document's. The document is read
    // into a fresh specification, which is the repository's specification
    // while it loads (so the charts find their variables and default
    // assumptions among the file's own); only when everything was read is
    // the content moved into this object, which keeps its identity and that
    // of its symbol table, and are the jump starts marked AutoApply applied
    // to the application, in file order. `repository` is the one whose
    // application the file's objects are found in and which holds the fresh
    // specification while it loads. On failure nothing changes, the
    // message "Error Loading the XML specification File" is shown with the
    // reason, and the result is false (with *error set when given). Besides
    // what each element's reader refuses, a specification that play-out
    // could not run is refused (SpecificationCheck). `path`, when given,
    // is the file the document was read from, which the message names.
    // Elements that an earlier play-in placed on the IDs of lifelines are
    // given free IDs as they are read (SpecificationCheck::
    // GiveElementsFreeIDs), and assignments that an earlier play-in left
    // spanning a deleted lifeline drop it (SpecificationCheck::
    // DropMissingLifelines); once the file is taken, one message naming the
    // file lists what was mended, and RepairedOnOpen() tells it until the
    // next load: what is open then differs from the file.
    // `beforeTaking`, when given, is asked once the document was read and
    // checked, before the specification changes: false keeps it as it was
    // (whoever answered told the user why).
    bool LoadFromXML(const QDomDocument& doc, repRepository& repository, QString* error = nullptr,
                     const QString& path = QString(), const std::function<bool()>& beforeTaking = {});
    // Why LoadFromXML would refuse the document (the text its message
    // gives), or empty when it would load it. The document is read into a
    // specification of its own, as LoadFromXML reads it, and nothing else
    // changes; nothing is shown.
    static QString LoadRefusal(const QDomDocument& doc, repRepository& repository);
    // Whether the last successful load mended what it read.
    bool RepairedOnOpen() const { return m_repairedOnOpen; }
    // Whether the last successful load followed a number whose item the
    // file's record of names (ItemNames) finds under another number now:
    // what is open then differs from the file.
    bool FollowedOnOpen() const { return m_followedOnOpen; }
    // Parses the file and loads it as LoadFromXML does; a file that cannot
    // be parsed shows the same message and changes nothing.
    bool LoadFromFile(const QString& path, repRepository& repository, QString* error = nullptr);
    // A new Specification element (not attached). `openLSCID` is the
    // repository ID of the chart open for editing, written as
    // LastOpenedLSCID; none when empty. Variables of run-time charts (not in
    // the specification, numbered from 701) are not written.
    QDomElement SaveXML(QDomDocument& doc, const QString& openLSCID = QString()) const;
    // The element the specification file holds: SaveXML's, then the record
    // of what each application item it names means in `app`
    // (model/ItemNames.h), which a load follows.
    QDomElement SaveFileXML(QDomDocument& doc, const repApplication& app, const QString& openLSCID = QString()) const;
    // The variables SaveXML writes, in the table's order: all but those of
    // run-time charts the specification does not hold; and its
    // SymbolTable element, which holds them.
    std::vector<std::shared_ptr<repVariable>> WrittenVariables() const;
    QDomElement SaveVariablesXML(QDomDocument& doc) const;
    // Empties everything; the symbol table stays the same object.
    void ClearSpecification();

    std::shared_ptr<repUseCase> GetUseCaseByID(const QString& id) const;
    std::shared_ptr<repConfiguration> GetInitConfByID(const QString& id) const;
    std::shared_ptr<repAssumption> GetAssumptionByID(const QString& id) const;
    // The chart with the ID in any use case (use cases, then their charts, in order).
    std::shared_ptr<repLSC> GetLSCByID(const QString& id) const;
    std::shared_ptr<repLSC> GetHLSCByID(const QString& id) const { return GetLSCByID(id); }
    // Every chart, use case by use case.
    std::vector<std::shared_ptr<repLSC>> AllLSCs() const;
    // The chart of a use case that is this very object (not merely one of
    // its ID), or null.
    std::shared_ptr<repLSC> GetLSC(const repLSC* chart) const;

    // After the application changed under the work (another GUI
    // application, an extension read): every reference of the charts (their
    // messages, method calls, conditions, assignments, forbidden elements and
    // symbolic instances' binding conditions), of the variables, the default
    // assumptions and the jump starts is bound to `app`'s item of the same
    // owner and number, as a load of the specification binds it. What `app`
    // lacks holds its number only, as a reference that dangles when read.
    void BindToApplication(const repApplication& app);
    // Takes `written` (what SaveXML wrote of this specification, its
    // references since rewritten: ItemIndex::Follow) in place of the
    // content, as LoadFromXML takes a document but quietly: what a load
    // tells (what it mended, what names nothing) was told when the work
    // was read, no jump start is applied, and RepairedOnOpen and
    // FollowedOnOpen stay. The charts are new objects then. False, nothing
    // changed, when the document is refused (the load's message says why).
    bool TakeFollowed(const QDomDocument& written, repRepository& repository);

    // Makes the chart model follow the repository's current specification:
    // ChartHooks' symbol table is that specification's, and its charts are
    // the first chart source (empty suffix). Idempotent; loading a file
    // installs it, and the program installs it at start-up.
    static void InstallChartHooks();

private:
    friend class utlAddSpecHandler;
    friend class ChartPaste;
    // What a load mended, by kind, in file order.
    struct Repairs {
        std::vector<SpecificationCheck::Repair> renumbered;
        std::vector<SpecificationCheck::Repair> dropped;
        std::vector<SpecificationCheck::Repair> reowned;
        std::vector<SpecificationCheck::Repair> raised;
        std::vector<SpecificationCheck::Repair> placed;
        std::vector<SpecificationCheck::Repair> rowed;
        // What the file names that the application lacks (ItemIndex::
        // Dangling): told, not mended.
        QStringList dangling;
        // What the file names by a number whose item its record of names
        // does not find for sure (ItemNames::ReadScope): told, kept as read.
        QStringList unsure;
        // Whether a number followed its item to another number.
        bool followed = false;
        bool empty() const
        {
            return renumbered.empty() && dropped.empty() && reowned.empty() && raised.empty() && placed.empty()
                && rowed.empty();
        }
    };
    // LoadFromXML; the jump starts marked AutoApply are applied only when
    // `applyJumpStarts` (a merge applies them once it has taken them over).
    // What was mended is told at once, or handed to `deferred` when given
    // (a merge tells it once it has taken the charts, under their new IDs).
    bool load(const QDomDocument& doc, repRepository& repository, QString* error, bool applyJumpStarts,
              const QString& path, Repairs* deferred = nullptr, const std::function<bool()>& beforeTaking = {});
    // The one message that tells what a load of the file at `path` mended
    // (nothing when it mended nothing), after the one that tells what it
    // names that the application lacks.
    static void tellRepairs(const QString& path, const Repairs& repairs);
    // The one message that tells what the file names that the application
    // lacks; nothing when it names nothing amiss.
    static void tellDangling(const QString& path, const QStringList& dangling);
    // The one message that tells what the file names that may now name
    // another item; nothing when all is sure.
    static void tellUnsure(const QString& path, const QStringList& unsure);
    // Reads the document into `loaded`, which is the repository's
    // specification meanwhile, and checks it: the reason it is refused,
    // empty when it can be taken. What was mended goes to `repairs` when
    // given.
    static QString readChecked(const QDomDocument& doc, repRepository& repository,
                               const std::shared_ptr<repSpecification>& loaded, Repairs* repairs = nullptr);
    // Reads the document into this (empty) specification, resolving
    // application items in `app`; an error text, empty on success.
    QString readDocument(const QDomDocument& doc, repApplication& app);
    // Takes over the whole content of `other`, leaving it empty.
    void takeContent(repSpecification& other);

    std::unique_ptr<repSymbolTable> m_symbolTable;
    std::unique_ptr<clsAssumptionList> m_defaultAssumptions;
    std::unique_ptr<repInitConfigurations> m_initConfigurations;
    std::vector<std::shared_ptr<repUseCase>> m_useCases;
    std::vector<std::shared_ptr<repScenarioRec>> m_scenarioRecs;
    std::weak_ptr<repLSC> m_lastOpenedLSC;
    bool m_repairedOnOpen = false;
    bool m_followedOnOpen = false;
};

} // namespace korrin
