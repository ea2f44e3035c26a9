// One Live Sequence Chart: its instances in column order, its elements in
// display order (messages, conditions, assignments and the start and end
// marker of every construct), its forbidden elements, its notes, its cursor
// and the header of its forbidden area.
//
// The element and forbidden lists are slot arrays indexed by display order:
// the element of display order d stands in slot d. Inserting into an
// occupied slot moves the run of elements from there one slot on; filling a
// free slot moves nothing, so a chart read from a file can be filled in any
// order. The chart keeps display orders, rows and columns consistent, hands
// out chart-local IDs and announces every change with LSCUpdated.
//
// Capacities (30 instances, 100 elements or 1000 after MakeLarge, 30
// forbidden elements, 10 notes, 10 abstract instances) are refused with a
// warning, never overrun. A growing chart (below) has no bound on its
// instances or elements.
//
// The members are defined in repLSC.cpp, with reading, writing and copying
// in repLSCFile.cpp and deleting in repLSCDelete.cpp.
//
// Ownership: the chart owns what it holds; its elements, instances, cursor
// and header refer back to it through QPointer, which clears when the chart
// goes. Charts are held by std::shared_ptr.
#pragma once

#include "WorkMark.h"
#include "ChartLink.h"
#include "LSCSlotList.h"
#include "TextKeys.h"
#include "WeakLink.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class IAppObject;
class ILSCElement;
class IgrpElem;
class clsCursor;
class clsForbiddenHeader;
class clsAssumptionList;
class clsLSCAssumption;
class clsLSCCut;
class clsRectangle;
class repAbsInstance;
class repApplication;
class repCondition;
class repInstance;
class repNote;
class repSubChartEnd;
class repSubLSC;
class repSymbolTable;

struct ChartSparesShelf;

class repLSC : public QObject {
    Q_OBJECT
public:
    // Mode codes.
    static constexpr int kExistential = 1;
    static constexpr int kUniversal = 2;
    // TraceKind codes.
    static constexpr int kTraceExact = 1;
    static constexpr int kTraceSymbolic = 2;

    static constexpr int kMaxInstances = 30;
    static constexpr int kMaxElements = 100;
    static constexpr int kMaxElementsLarge = 1000;
    static constexpr int kMaxForbiddens = 30;
    static constexpr int kMaxNotes = 10;
    static constexpr int kMaxAbsInstances = 10;
    // The largest chart-local ID (16-bit).
    static constexpr int kMaxElemID = 32767;
    // The largest chart number a repository ID can carry.
    static constexpr int kMaxChartNumber = 999;

    repLSC();
    // A chart whose lists of lines and elements take their room from
    // `blocks` (a chart's copy; the heap when null).
    explicit repLSC(CopyMemory::Blocks* blocks);
    ~repLSC() override;

    QString Name() const { return m_Name; }
    void SetName(const QString& v)
    {
        m_Name = v;
        MarkWorkChanged();
    }
    QString Description() const { return m_Description; }
    void SetDescription(const QString& v) { m_Description = v; }
    QString ID() const { return m_ID; }
    // The same without a copy of the text.
    const QString& IDText() const { return m_ID; }
    void SetID(const QString& v) { m_ID = v; }
    const QString& OrigID() const { return m_OrigID; }
    void SetOrigID(const QString& v) { m_OrigID = v; }
    int ExecState() const { return m_ExecState; }
    void SetExecState(int v) { m_ExecState = v; }
    int Mode() const { return m_Mode; }
    // Going universal turns ParticipateInExecution on, going existential
    // turns it off.
    void SetMode(int mode);
    // The user's change of the chart's kind (LSC Properties): sets the
    // mode, and an existential chart loses its prechart. Refused with a
    // warning during play-out, which plays the chart as it stands
    // (SpecificationUses::KindChangeRefusal); false when refused.
    bool ChangeKind(int mode);
    int TraceKind() const { return m_TraceKind; }
    void SetTraceKind(int v) { m_TraceKind = v; }
    std::shared_ptr<clsLSCAssumption> DefaultAssumption() const { return m_DefaultAssumption; }
    void SetDefaultAssumption(const std::shared_ptr<clsLSCAssumption>& v) { m_DefaultAssumption = v; }
    bool ParticipateInExecution() const { return m_ParticipateInExecution; }
    void SetParticipateInExecution(bool v) { m_ParticipateInExecution = v; }
    bool ShowInExecution() const { return m_ShowInExecution; }
    void SetShowInExecution(bool v) { m_ShowInExecution = v; }
    bool IsTraced() const { return m_IsTraced; }
    void SetIsTraced(bool v) { m_IsTraced = v; }
    bool IsStrict() const { return m_IsStrict; }
    void SetIsStrict(bool v) { m_IsStrict = v; }
    bool ShowForbidden() const { return m_ShowForbidden; }
    void SetShowForbidden(bool v) { m_ShowForbidden = v; }
    std::shared_ptr<clsRectangle> FrameRectangle() const { return m_FrameRectangle; }
    void SetFrameRectangle(const std::shared_ptr<clsRectangle>& v) { m_FrameRectangle = v; }
    std::shared_ptr<clsLSCCut> Cut() const { return m_Cut; }
    void SetCut(const std::shared_ptr<clsLSCCut>& v) { m_Cut = v; }
    bool IsLoading() const { return m_IsLoading; }
    // The played charts gain an element, a location on two lines and a
    // variable per event for as long as play-out lasts: their element
    // capacity is raised as they fill, and their element and variable IDs go
    // on past 32767 (they are never saved). They are records of what was
    // played, not charts the user draws: they take a lifeline for every
    // object their events name, past the 30 of a drawn chart. Not copied by
    // Clone.
    // The IDs of a growing chart's elements do not change while it holds
    // them, so the chart keeps count of them and a new ID costs nothing.
    bool Growing() const { return m_growing; }
    void MakeGrowing();

    // Counts and slots. An empty slot, slot 0 and an index outside the
    // capacity give nullptr. Element and Forbidden take a display order.
    int Instances() const { return m_instances.Count(); }
    std::shared_ptr<repInstance> Instance(int column) const { return m_instances.Item(column); }
    // The same without taking a share (the chart holds its instances).
    repInstance* InstancePtr(int column) const { return m_instances.ItemPtr(column); }
    int Notes() const { return m_notes.Count(); }
    std::shared_ptr<repNote> Note(int index) const { return m_notes.Item(index); }
    int Elements() const { return m_elements.Count(); }
    std::shared_ptr<ILSCElement> Element(int displayOrder) const { return m_elements.Item(displayOrder); }
    // The same as the chart's own pointer, valid until the slot changes.
    const std::shared_ptr<ILSCElement>& ElementRef(int displayOrder) const { return m_elements.ItemRef(displayOrder); }
    ILSCElement* ElementPtr(int displayOrder) const { return m_elements.ItemPtr(displayOrder); }
    int Forbiddens() const { return m_forbiddens.Count(); }
    std::shared_ptr<ILSCElement> Forbidden(int displayOrder) const { return m_forbiddens.Item(displayOrder); }
    ILSCElement* ForbiddenPtr(int displayOrder) const { return m_forbiddens.ItemPtr(displayOrder); }
    // The capacity of the main element order (100, or 1000 after MakeLarge).
    int ElementCapacity() const { return m_elements.Capacity(); }

    // The editing cursor and the forbidden list's header, made when first
    // asked for: a copy made for play-out never needs either.
    std::shared_ptr<clsCursor> Cursor() const;
    std::shared_ptr<clsForbiddenHeader> ForbiddenHeader() const;

    // Instances. AddInstance returns false when it refuses (a second exact
    // instance of an object, a full chart); column 0 means the last column
    // before the Env instance. The chart takes the pointer given (a new
    // line handed over is moved in, not shared).
    bool AddInstance(std::shared_ptr<repInstance> inst, int column);
    std::shared_ptr<repInstance> AddNewInstance(const QString& appObjectID, int column);
    void RepositionInstance(const std::shared_ptr<repInstance>& inst, int column);
    // Makes sure the object has an instance; false when the user declines or
    // the instance cannot be added.
    bool AddInstanceIfMissing(const IAppObject& obj);
    // The most instances the chart takes now (a growing chart raises it as
    // it fills).
    int InstanceCapacity() const { return m_instances.Capacity(); }

    // Notes, appended; false when the chart already holds 10.
    bool AddNote(const std::shared_ptr<repNote>& note, bool redraw);

    // Abstract instances, 1..AbsInstances(). AddAbsInstance appends and
    // raises LSCUpdated (while loading too); it returns false when it
    // refuses (the object already has one, 10 already held).
    // AddNewAbsInstance makes one for the object and adds it; nullptr when
    // refused. DeleteAbsInstance removes the one with the same ID text.
    int AbsInstances() const { return m_absInstances.Count(); }
    std::shared_ptr<repAbsInstance> AbsInstance(int index) const { return m_absInstances.Item(index); }
    bool AddAbsInstance(const std::shared_ptr<repAbsInstance>& absInstance);
    std::shared_ptr<repAbsInstance> AddNewAbsInstance(const QString& appObjectID);
    void DeleteAbsInstance(const repAbsInstance& absInstance);
    // Last match wins.
    std::shared_ptr<repAbsInstance> GetAbsInstanceByID(int id) const;
    std::shared_ptr<repAbsInstance> GetAbsInstanceByAppObjID(const QString& appObjectID) const;

    // Inserts at the element's DisplayOrder (set by the caller). False when
    // the display order lies outside the list's capacity or the list is
    // full; nothing changes then.
    bool AddElement(const std::shared_ptr<ILSCElement>& element, bool redraw);
    bool AddForbidden(const std::shared_ptr<ILSCElement>& element, bool redraw);

    // Lookups.
    std::shared_ptr<repInstance> GetInstanceByID(int id) const { return InstanceRefByID(id); }
    // The same as the chart's own pointer (an empty one when none has the
    // ID), for a caller that keeps only a weak link: a copy's elements find
    // their lines this way.
    const std::shared_ptr<repInstance>& InstanceRefByID(int id) const;
    // InstanceRefByID(line.ID()), for an element copied into this chart
    // from the chart that holds `line`: while Clone fills this chart with
    // lines of IDs of their own, the copy of the line is looked for first
    // in the line's own column.
    const std::shared_ptr<repInstance>& CopiedLineRef(const repInstance& line) const;
    // The last concrete instance of the object, found through an index of
    // the instances by object that is rebuilt after they change.
    std::shared_ptr<repInstance> GetInstanceByAppObjID(const QString& appObjectID) const;
    // The same without taking a share of the instance (the chart holds it).
    const repInstance* ConcreteInstanceOf(const QString& appObjectID) const;
    // Whether any instance is symbolic (from the same index).
    bool HasSymbolicInstances() const;
    // An instance of the chart took another object or kind: the index by
    // object is rebuilt at the next lookup.
    void InstancesChanged() { ++m_instanceChanges; }
    std::shared_ptr<repInstance> GetSymbolicInstanceByAppObjID(const QString& appObjectID) const;
    std::vector<std::shared_ptr<repInstance>> GetInstancesByClassID(const QString& classID) const;
    std::shared_ptr<repNote> GetNoteByID(int id) const;
    std::shared_ptr<ILSCElement> GetElemByID(int id) const;
    std::shared_ptr<ILSCElement> GetForbiddenByID(int id) const;
    // The forbidden conditions among the forbidden elements, in display
    // order, gathered again only after the forbidden list changes: play-out
    // judges them on every pass of a step. The list holds them.
    const std::vector<repCondition*>& ForbiddenConditions() const;
    // Changes with every change of the forbidden list.
    unsigned long long ForbiddenListVersion() const { return m_forbiddens.Version(); }
    // Changes whenever a lifeline is added or removed, or one's object or
    // symbolic flag is set (InstancesChanged).
    unsigned long long LifelineChanges() const { return m_instances.Version() + m_instanceChanges; }
    // Changes whenever a location of one of the chart's lines has its
    // temperature set or loaded (repInstLocation).
    unsigned long long LocationTemperatureWrites() const { return m_locationTemperatureWrites; }
    void LocationTemperatureWritten() { ++m_locationTemperatureWrites; }
    // Changes whenever one of the chart's lines has its ID, column, object,
    // symbolic flag, quantification, binding condition, forbidden objects
    // or chart set or loaded (repInstance).
    unsigned long long LineWrites() const { return m_lineWrites; }
    void LineWritten() { ++m_lineWrites; }
    // One count for every chart, raised whenever a chart gains or loses a
    // lifeline: what was kept for many charts by their numbers of lifelines
    // is stale once it moves.
    static unsigned long long LifelineCountChanges() { return s_lifelineCountChanges; }
    std::shared_ptr<repSubLSC> GetSubLSCByID(int id) const;
    // The same construct, borrowed: a copy links its parts to the copy's
    // constructs without taking a share of each.
    repSubLSC* SubLSCPtrByID(int id) const;
    // Links `link` to this chart's construct of the ID, as assigning
    // GetSubLSCByID's answer would, but taking no share of it (a copy links
    // its parts so); leaves the link as it is when there is none.
    void LinkCopiedSubLSC(WeakLink<repSubLSC>& link, int id) const;
    std::shared_ptr<repSubLSC> GetElseSubLSC(const repSubLSC& ifThen) const;

    // Where a new element goes at the cursor. While play-in records into a
    // construct of this chart, a place the cursor has outside it (the cursor
    // moved back by a deletion, dragged, or put at the chart's bottom by a
    // message's press) becomes the nearest place inside it: what play-in
    // records goes into the construct it records into.
    int GetNextPosition(int kind) const;
    int GetNextDisplayOrder() const;
    // The display order after the last element that stands inside the
    // construct (owned by it, or by a construct inside it), counting on
    // from its start without a gap: where its end marker goes when it is
    // closed.
    int PlaceAfterContents(const repSubLSC& construct) const;

    // 1 + the largest ID of the elements, instances and forbidden elements.
    // When that would leave the 16-bit range, warns and returns 0, unless
    // the chart is growing.
    int GetNewElemID() const;
    int GetNewNoteID() const;

    static bool IsSubLSC(int kind);

    // Makes this chart number n of the specification (0..999). Refuses a
    // number outside that range with a warning and returns false.
    bool InitSelf(int n);
    // Gives a universal chart without prechart its prechart, always at the
    // top level.
    void AddPreChart();
    std::shared_ptr<repSubLSC> PreChart() const;
    // The same without taking a share of it: the chart holds its elements,
    // valid until they change. For a question asked of it at once.
    const repSubLSC* PreChartPtr() const;
    bool IsInPreChart(int displayOrder) const;
    // The prechart is the chart's first element. For a chart read from a
    // file whose first prechart outside every construct stands below other
    // elements (an earlier play-in could place a message drawn above it, or
    // an element whose place was fixed before the prechart came, above
    // it): the prechart's start moves to the top, and what stood above it
    // opens the prechart, in its order. How many elements stood above it;
    // 0 when the chart is not of that shape (nothing changes).
    int RaiseBuriedPreChart();
    // For a chart read from a file that holds, below its first element,
    // further precharts outside every construct (Insert Prechart once added
    // one above a prechart that a message drawn above it hid): each loses
    // its start and end marker, and what it held stands at the top level,
    // as the program took it. The IDs of the precharts dropped.
    std::vector<int> DropLowerPreCharts();

    void MakeLarge();
    // Raises the capacity of the main element order (never lowers it): the
    // played charts grow with every event of a play-out.
    void RaiseElementCapacity(int capacity) { m_elements.SetCapacity(capacity); }

    // Persistence and copying.
    //
    // LoadXML fills this newly created chart from an LSC element: its own
    // fields, then instances, abstract instances, constructs (each followed
    // by its end marker), messages, conditions, assignments, notes and the
    // forbidden list (children named Message or Condition only), each
    // element placed at the display order it read; then the instances
    // resolve their locations. Returns an error text, empty on success; on
    // error the chart is left partly filled and the caller drops it. The
    // application objects the elements name are looked up in `app`, the
    // chart's default assumption in `assumptions`.
    QString LoadXML(const QDomElement& element, const repApplication& app, const clsAssumptionList& assumptions);
    // A new LSC element (not attached); the lists are always written.
    QDomElement SaveXML(QDomDocument& doc) const;
    // A copy under `newID` that keeps this chart's OrigID and gets its own
    // variables (in the specification's symbol table, under newID). Not
    // copied: IsTraced, ExecState, Cut, FrameRectangle, the cursor position;
    // ParticipateInExecution follows Mode.
    std::shared_ptr<repLSC> Clone(const QString& newID) const;
    // While Clone fills this chart: the blocks its parts are taken from
    // (see CopyMemory.h). Null at any other time, when parts come from the
    // general heap.
    CopyMemory::Blocks* PartBlocks() const { return m_partBlocks; }
    // A guarded pointer to this chart, for the parts a copy of a chart
    // makes into it: each part takes a copy of this one rather than guarding
    // the chart anew (which looks the chart's guard up through the object
    // for every part). Made on first use; null-free while the chart lives.
    const QPointer<repLSC>& GuardForParts()
    {
        if (!m_guardForParts)
            m_guardForParts = this;
        return m_guardForParts;
    }
    // Links a part to this chart. A part taken from the blocks this chart
    // is being filled from (PartBlocks, as Clone's parts are) is linked
    // through the copy's parts guard, which those blocks hold for as long
    // as the part holds them; any other part by address.
    void LinkPart(ChartLink& link)
    {
        if (m_partBlocks && m_partsGuard.guard)
            link.LinkTo(*m_partsGuard.guard);
        else
            link = this;
    }
    // The symbol table this chart's copied variables enter (ChartHooks'
    // SymbolTable): while Clone fills the chart, asked of the hook once and
    // kept until Clone ends, as every variable of one copy enters the same
    // table; asked afresh at any other time.
    repSymbolTable& CopyingSymbolTable() const
    {
        // Asked for every variable a copy makes: once kept, read in place.
        return m_copyingTable ? *m_copyingTable : copyingSymbolTable();
    }

    // Deleting.
    //
    // DeleteGraphicElem deletes what the diagram selected, by its drawable
    // kind, and raises LSCUpdated when `redraw` (not after refusing to
    // delete the first condition of an if-then). Kinds that cannot be
    // deleted (cursor, location, forbidden header) are ignored. Refused with
    // a warning during play-out (SpecificationUses::ElementRemovalRefusal).
    void DeleteGraphicElem(const std::shared_ptr<IgrpElem>& element, bool redraw);
    // Deletes the instance with every message that uses it and every
    // condition it alone carried; takes it out of the other conditions, the
    // constructs and the assignments. Refused with a warning when it alone
    // carries the first condition of an if-then. No event.
    void DeleteInstance(const repInstance& instance);
    // Removes the note with the same ID. No event.
    void DeleteNote(const repNote& note);
    // Deletes an element of the main order: a message, condition or
    // assignment with its locations, a construct with its contents, its end
    // marker and the forbidden elements scoped to it (an if-then after its
    // else). `initiator` names the element the user chose (none: the
    // element itself); an enclosing construct left empty is deleted only
    // when the deleted element is the initiator, and an if-then that still
    // has an else is never deleted that way (it is pruned instead). No
    // event.
    void DeleteElement(const std::shared_ptr<ILSCElement>& element,
                       const std::shared_ptr<ILSCElement>& initiator = nullptr);

    // Raises LSCUpdated; a chart nothing ever listened to for it (play-out
    // moves hidden copies on nearly every step) skips the signal's delivery.
    void NotifyLSCUpdated();
    void CenterLSCDiagram(int x, int y);

    // Sets IsLoading for the life of the scope: reading and copying a chart
    // fill it this way (instances only appended, no locations, no events).
    class LoadingScope {
    public:
        explicit LoadingScope(repLSC& chart) : m_chart(chart), m_previous(chart.m_IsLoading)
        {
            m_chart.m_IsLoading = true;
        }
        ~LoadingScope() { m_chart.m_IsLoading = m_previous; }
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;

    private:
        repLSC& m_chart;
        bool m_previous;
    };

public slots:
    // The multi-selection manager's SelectionUpdated.
    void mSelectionMgr_SelectionUpdated();

signals:
    void LSCUpdated();
    void LSCCentered(int x, int y);

protected:
    // Notes a connection to LSCUpdated (see NotifyLSCUpdated), or to
    // another of its signals.
    void connectNotify(const QMetaMethod& signal) override;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    friend struct ChartSparesShelf;
    // CopyingSymbolTable before the table is kept: asks the hook, and keeps
    // its answer while Clone fills the chart.
    repSymbolTable& copyingSymbolTable() const;
    bool insertInto(LSCSlotList<ILSCElement>& list, const std::shared_ptr<ILSCElement>& element,
                    bool mainOrder, bool redraw);
    // A new element of the main order (not the prechart) that would stand
    // above the prechart takes the prechart's top instead.
    void keepBelowPreChart(ILSCElement& element);
    // The row of a new element of that kind at display order d of the main
    // order.
    int rowAt(int d, int kind) const;
    // The places of the main order a new element of the construct play-in
    // records into takes, first to last, and that construct; null when
    // play-in records into none of this chart.
    const repSubLSC* recordedRange(int& first, int& last) const;
    // The end markers of the constructs play-in records into, which stand
    // outside the order until they are closed, go down to below what each
    // holds now (an element placed inside one by its own place, as a
    // message drawn in the chart window, enlarges it as a recorded one
    // does).
    void coverRecordedContents();
    // The construct a new element at display order d lies in (before it is
    // inserted), by the elements around the place.
    std::shared_ptr<repSubLSC> placeOwner(int d) const;
    // Clone's AddElement (or AddForbidden, without `mainOrder`) of an
    // element copied for this chart while it is filled, taking the element
    // into its free slot at once; as insertInto otherwise.
    bool placeCopied(LSCSlotList<ILSCElement>& list, std::shared_ptr<ILSCElement>&& element, bool mainOrder);
    int userColumn() const;
    void deleteSimpleElement(std::shared_ptr<ILSCElement> element, std::shared_ptr<ILSCElement> initiator);
    void deleteForbiddenElement(std::shared_ptr<ILSCElement> element);
    void deleteConstruct(std::shared_ptr<repSubLSC> construct, std::shared_ptr<ILSCElement> initiator);
    // Takes every lifeline's location on a deleted construct and its end
    // marker away, and gives elements that still name it as their owner
    // its owner.
    void forgetConstruct(const repSubLSC& construct, const std::shared_ptr<repSubChartEnd>& end);
    // Deletes an emptied enclosing construct, or prunes it when it is kept.
    void dropOrPruneOwner(const std::shared_ptr<repSubLSC>& owner, bool deleteWhenEmpty);
    // Moves the cursor one place back when an element at or before it left
    // the list it stands in (the main list, or the forbidden list when
    // `forbiddenList`): each list numbers its own places.
    void lowerCursor(int displayOrder, bool forbiddenList = false);
    QString loadElement(const QDomElement& child, int listKind, bool forbidden, const repApplication& app);
    // The concrete instances by object (the last column of each), and
    // whether any instance is symbolic, as of the list version and instance
    // changes noted.
    // It also remembers the last two objects asked for by their very text
    // (a kept copy holds the text's storage, so the same storage is the
    // same text): play-out asks each chart for the two objects of an event
    // many times over.
    struct InstanceIndex {
        unsigned long long listVersion = ~0ULL;
        unsigned long long changes = ~0ULL;
        std::unordered_map<QString, int, TextKeyHash, TextKeyEqual> concrete;
        bool symbolic = false;
        struct Asked {
            QString id;
            int slot = 0; // 0: no concrete instance
        };
        Asked asked[2];
        int nextAsked = 0;
    };
    const InstanceIndex& instanceIndex() const;
    // Whether a concrete instance stands for the object.
    bool hasConcreteInstance(const QString& appObjectID) const;
    // The most instances a chart may have for concreteSlot to search them
    // directly rather than through the index.
    static constexpr int kDirectSearchInstances = 8;
    // The slot of GetInstanceByAppObjID's instance, 0 when none.
    int concreteSlot(const QString& appObjectID) const;
    // The direct search's last answers in a chart of a few lifelines, each
    // with the characters of the object ID asked (up to kSlotAnswerChars)
    // and the chart's LifelineChanges when it was found. The search reads
    // only the lifelines' objects and symbolic flags, so while that count
    // stands it finds the same slot for the same characters, provided every
    // lifeline names this chart as its own (a lifeline tells only its own
    // chart of a change): answers are kept only for a chart whose lifelines
    // all do (m_ownLifelines, the count at which that was read) and only
    // from its second search at one count on, so that a copy searched once
    // is not read twice.
    static constexpr int kSlotAnswerChars = 12;
    struct SlotAnswer {
        unsigned long long lifelines = ~0ULL;
        int size = 0;
        int slot = 0;
        std::array<QChar, kSlotAnswerChars> chars{};
    };
    mutable std::array<SlotAnswer, 4> m_slotAnswers{};
    mutable unsigned m_nextSlotAnswer = 0;
    mutable unsigned long long m_searchedLifelines = ~0ULL;
    mutable unsigned long long m_ownLifelines = ~0ULL;
    // Whether every lifeline of the chart names it as its own, while its
    // LifelineChanges is `lifelines`.
    bool ownsEveryLifeline(unsigned long long lifelines) const;
    bool placeLoaded(const std::shared_ptr<ILSCElement>& element, bool forbidden, QString* error);
    // ForbiddenConditions as of the forbidden list's version.
    struct ForbiddenCondIndex {
        unsigned long long listVersion = ~0ULL;
        std::vector<repCondition*> conditions;
    };

    // A copy's parts guard (see ChartLink), in the copy's blocks, and the
    // blocks. Declared before every member that holds a part, so it goes
    // after them: the parts the chart lets go of as it goes still read the
    // chart, and no others do after, as with a guarded pointer (which the
    // chart's QObject clears as it goes, after the chart's members).
    struct CopyPartsGuard {
        PartsGuard* guard = nullptr;
        CopyMemory::Blocks* blocks = nullptr;
        CopyPartsGuard() = default;
        CopyPartsGuard(const CopyPartsGuard&) = delete;
        CopyPartsGuard& operator=(const CopyPartsGuard&) = delete;
        // Clears the guard and gives its room back.
        ~CopyPartsGuard();
    };
    CopyPartsGuard m_partsGuard;
    QString m_ID;
    QString m_OrigID;
    QString m_Name;
    QString m_Description;
    int m_Mode = kUniversal;
    int m_TraceKind = kTraceExact;
    bool m_ParticipateInExecution = true;
    bool m_ShowInExecution = true;
    bool m_IsTraced = false;
    bool m_IsStrict = false;
    bool m_ShowForbidden = true;
    int m_ExecState = 0;
    bool m_IsLoading = false;
    bool m_growing = false;
    CopyMemory::Blocks* m_partBlocks = nullptr;
    // GuardForParts' guard.
    QPointer<repLSC> m_guardForParts;
    // CopyingSymbolTable's table while Clone fills the chart.
    mutable repSymbolTable* m_copyingTable = nullptr;
    // While Clone fills the chart: its lines are all in and no two have
    // the same ID (see CopiedLineRef).
    bool m_copiedLinesOwnIDs = false;
    // Something was connected to LSCUpdated at some time (never reset: a
    // signal raised with nobody left listening is harmless).
    bool m_updatesWatched = false;
    // Something was connected to another of the chart's signals at some
    // time (never reset): until then nothing listens to them.
    bool m_otherSignalsWatched = false;
    std::shared_ptr<clsLSCAssumption> m_DefaultAssumption;
    std::shared_ptr<clsRectangle> m_FrameRectangle;
    std::shared_ptr<clsLSCCut> m_Cut;
    // The cursor, made on first use (see Cursor).
    clsCursor& cursor() const;
    mutable std::shared_ptr<clsCursor> m_Cursor;
    mutable std::shared_ptr<clsForbiddenHeader> m_ForbiddenHeader;

    LSCSlotList<repInstance> m_instances{kMaxInstances};
    unsigned long long m_instanceChanges = 0;
    unsigned long long m_locationTemperatureWrites = 0;
    unsigned long long m_lineWrites = 0;
    // The shelf of the spare copies kept of this chart (ChartSpares), none
    // until one is kept; a chart's copies never take it.
    mutable ChartSparesShelf* m_spareShelf = nullptr;
    inline static unsigned long long s_lifelineCountChanges = 0;
    mutable InstanceIndex m_instanceIndex;
    LSCSlotList<ILSCElement> m_elements{kMaxElements};
    LSCSlotList<ILSCElement> m_forbiddens{kMaxForbiddens};
    mutable ForbiddenCondIndex m_forbiddenConds;
    LSCSlotList<repNote> m_notes{kMaxNotes};
    LSCSlotList<repAbsInstance> m_absInstances{kMaxAbsInstances};
};

} // namespace korrin
