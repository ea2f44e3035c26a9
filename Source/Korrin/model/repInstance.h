// One lifeline of a chart: an application object (or, when symbolic, any
// object of its class) with the ordered list of its locations.
//
// The instance's ID is a decimal text in the chart's element ID space:
// IDText()/SetID(text) give it as text, and IgrpElem::ID() its numeric value.
// Locations are kept sorted by display order, each location's Order equal to
// its slot (1-based, capacity 500). The chart is a non-owning back-link.
#pragma once

#include "AppObjectRef.h"
#include "ChartLink.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "ISymbolic.h"
#include "IgrpElem.h"
#include "TextKeys.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class IAppObject;
class ElementsByID;
class ILSCElement;
class repApplication;
class repClass;
class repCondition;
class repInstLocation;
class repLSC;

class repInstance : public IgrpElem, public ISymbolic, public std::enable_shared_from_this<repInstance> {
public:
    static constexpr int kMaxLocations = 500;
    static constexpr int kExistential = 1;
    static constexpr int kUniversal = 2;

    repInstance();
    // An instance whose lists of locations take their room from `blocks`
    // (a chart's copy; the heap when null).
    explicit repInstance(CopyMemory::Blocks* blocks);
    ~repInstance() override;

    QString AppObjectID() const { return m_AppObjectID.Text(); }
    // The same without a copy of the text.
    const QString& AppObjectIDText() const { return m_AppObjectID.Text(); }
    // The fixed object (User, ENV, Clock) the object ID names, if any.
    FixedObject FixedAppObject() const { return m_AppObjectID.Fixed(); }
    void SetAppObjectID(const QString& v);
    QString IDText() const { return m_ID; }
    // Whether the two instances have the same ID text (no copy of either).
    // The ID's number is its text read as a number, set with it
    // (setIDText): instances whose numbers differ have different texts and
    // are told apart without reading the texts, which are stored apart from
    // the instances. Only those whose numbers agree ("7" and "07", or two
    // texts that are not numbers) have their texts compared.
    bool SameIDText(const repInstance& other) const
    {
        return this == &other || (m_number == other.m_number && SameText(m_ID, other.m_ID));
    }
    void SetID(const QString& v)
    {
        setIDText(v);
        written();
    }
    // Final, so that a reader holding an instance reads the column in place
    // (the cuts ask it for every lifeline they look up).
    int Position() const final { return m_Position; }
    void SetPosition(int column) override
    {
        m_Position = column;
        written();
    }
    repLSC* LSC() const;
    void SetLSC(repLSC* chart);

    int Locations() const { return static_cast<int>(m_locations.size()); }
    // 1..Locations(); nullptr outside.
    std::shared_ptr<repInstLocation> Location(int index) const { return LocationRef(index); }
    // The same as the line's own pointer (an empty one outside), for a
    // caller that only reads it: valid until the line changes.
    const std::shared_ptr<repInstLocation>& LocationRef(int index) const
    {
        return index < 1 || index > Locations() ? NoLocation() : m_locations[static_cast<std::size_t>(index - 1)];
    }
    // The empty pointer these references answer with when there is no
    // location.
    static const std::shared_ptr<repInstLocation>& NoLocation();

    // The User, Env or Clock for their IDs, else the application's object;
    // nullptr when none has the ID. The application's answer is kept while
    // its object lists and the objects' IDs stay as they were.
    std::shared_ptr<IAppObject> AppObject() const;
    // The same object, borrowed (see AppObjectRef::ObjectPtr), for a
    // question asked of it at once.
    const IAppObject* AppObjectPtr() const { return m_AppObjectID.ObjectPtr(); }
    std::shared_ptr<repClass> ObjectClass() const;

    bool Symbolic() const { return m_Symbolic; }
    void SetSymbolic(bool v);
    int Quantification() const { return m_Quantification; }
    void SetQuantification(int v)
    {
        m_Quantification = v;
        written();
    }
    std::shared_ptr<repCondition> BindingCondition() const { return m_BindingCondition; }
    void SetBindingCondition(const std::shared_ptr<repCondition>& v)
    {
        m_BindingCondition = v;
        written();
    }
    int ExecMode() const { return m_ExecMode; }
    void SetExecMode(int v) { m_ExecMode = v; }
    ExecMark Mark() const { return static_cast<ExecMark>(m_ExecMode); }
    void SetMark(ExecMark mark) { m_ExecMode = Code(mark); }

    bool IsExternal() const;
    // The object is an internal object that contains other internal objects.
    bool IsAbstract() const;

    // Objects a symbolic instance must not be bound to.
    bool IsForbiddenObject(const IAppObject& obj) const;
    void AddForbiddenObject(const std::shared_ptr<IAppObject>& obj);
    int ForbiddenObjects() const { return static_cast<int>(m_forbiddenObjects.size()); }
    std::shared_ptr<IAppObject> ForbiddenObject(int index) const;
    void ClearForbiddenObjects()
    {
        m_forbiddenObjects.clear();
        written();
    }
    // A symbolic instance with no object of its class left to bind: every
    // internal and GUI object of the class is forbidden for it or has an
    // exact instance in the chart. False for an exact instance.
    bool IsTotallyForbidden() const;

    // ID from the chart's GetNewElemID, the column after the chart's last
    // instance, and the three default locations. Does not add the instance
    // to the chart.
    void InitSelf(repLSC& chart, const QString& appObjectID);

    // The first location of the element (by ID); nullptr when none.
    // Answered from an index of the line's locations by element ID, kept
    // as locations are added and dropped when the line changes otherwise
    // (a deletion, a load, resolving loaded locations). An element keeps
    // its ID while it stands on a line; a location whose element is gone
    // no longer answers.
    std::shared_ptr<repInstLocation> GetElementLocation(const ILSCElement& element) const
    {
        return ElementLocationRef(element);
    }
    // The same as the index's own pointer (an empty one when none), for a
    // caller that only reads it: valid until the line changes or is asked
    // for an element's location again (a stale index is rebuilt then).
    const std::shared_ptr<repInstLocation>& ElementLocationRef(const ILSCElement& element) const;
    // The same for a caller that has read the element's ID already (`id`
    // is element.ID()).
    const std::shared_ptr<repInstLocation>& ElementLocationRef(const ILSCElement& element, int id) const;
    // Drawn afresh, from one count for every line, when the line is made
    // and whenever its list of locations or its index by element ID
    // changes (the index built, dropped, or taking in an added location),
    // so that no two lines, nor two states of one, share one. While it is
    // unchanged, ElementLocationRef(element, id) answers with the location
    // it answered with for the ID before, as long as that location still
    // holds the element: the index names the same slot for the ID and the
    // slot the same location.
    unsigned long long LocationsStamp() const { return m_locationsStamp; }
    // Inserts the element's location before the first location with a
    // greater display order; nothing when the element already has one.
    // Returns false when the line holds 500 locations already.
    bool AddLocation(const std::shared_ptr<ILSCElement>& element);
    // Removes the element's location (never the start, the prechart's end
    // or the end location).
    void DeleteLocation(const ILSCElement& element);
    // Resolves loaded or copied element locations in the chart.
    void CompleteLoadingLocations(repLSC& chart);
    // The same from the chart's elements by ID, made once for all its
    // lines.
    void CompleteLoadingLocations(const ElementsByID& elements);

    // Reads an Instance element for the chart: ID, AppObjID and Position are
    // required; Symbolic defaults to False and Quantification to 2; a
    // Condition element becomes the binding condition (its objects looked up
    // in `app`), with this instance among its instances; the locations stay unresolved until
    // CompleteLoadingLocations. The instance
    // must be held by a shared pointer. Returns an error text, empty on
    // success; on error the instance is unchanged.
    QString LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app);
    // A new Instance element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;

    // A copy for the target chart: ID, object, column, symbolic flag,
    // quantification, locations (unresolved until the target chart calls
    // CompleteLoadingLocations), forbidden objects and a copy of the
    // binding condition that lists the copy among its instances. The
    // copied locations share one allocation, which lasts while any of them
    // is held.
    std::shared_ptr<repInstance> Clone(repLSC& target) const;
    // The same copy but without its locations yet, for a chart's copy: once
    // the copied chart holds its elements, CompleteCopiedLocations gives
    // the copy this line's locations, each resolved among the chart's
    // elements (found first at the display order of the element of this
    // line's location) and indexed at once, as Clone's locations would be
    // by CompleteLoadingLocations. This line must stay as it is until then.
    std::shared_ptr<repInstance> CloneLine(repLSC& target) const;
    // Nothing for a line not made by CloneLine, or given its locations.
    void CompleteCopiedLocations(const ElementsByID& elements);
    // The same for the `count` lines of one chart's copy at once (null ones
    // skipped): the locations of all of them are made in one block, which
    // lasts while any of them is held.
    static void CompleteCopiedLocations(repInstance* const* lines, std::size_t count, const ElementsByID& elements);

    // As a drawable element: kind 6, its column as DisplayOrder.
    int GrpKind() const override;
    // Final, so that a reader holding an instance reads the number in
    // place (a chart's copy looks up every line of every element by it).
    int ID() const final { return m_number; }
    int DisplayOrder() const override { return m_Position; }
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

    // ISymbolic: reads and sets the flag. Turning a symbolic instance exact
    // drops its binding condition and forbidden objects; making an exact
    // instance symbolic is the work of the symbolic-instance handler, which
    // sets the flag when it has finished.
    bool IsSymbolic() const override { return m_Symbolic; }
    void SetIsSymbolic(bool symbolic) override;
    // The symbolic-instance handler's Finished: the instance is symbolic
    // exactly when the handler succeeded.
    void SymbolizeFinished(bool symbolicSuccess);

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    // Counts a write of a field the chart counts (repLSC::LineWrites) on
    // the line's chart, if it has one.
    void written() const;
    // A location this line lets go of while it lives: one that knew the
    // line by address alone gets a weak link to it (see repInstLocation).
    void letGoOf(repInstLocation& location);
    // The source's locations copied for this line (a copy of it for
    // another chart), resolved among `elements` and indexed when given.
    void copyLocations(const repInstance& source, const ElementsByID* elements);
    // The source's location `i` made at `room` for this line (counted in
    // `made` once made); resolved among `elements` when given and entered
    // in the index, whose entries stay `ordered` while each has a greater
    // ID than the one before.
    void copyLocation(const repInstance& source, std::size_t i, repInstLocation* room, std::size_t& made,
                      const ElementsByID* elements, bool& ordered);
    void CreateDefaultLocations();
    void renumberFrom(int slot);
    // The largest element ID a location of the line has had, worked out on
    // first use (a location's element ID never grows afterwards).
    int largestElemID() const;
    // The index of GetElementLocation: built on first use, dropped by every
    // change of the line but an added location, which it takes in.
    void buildLocationIndex() const;
    // Orders the entries made by ID and keeps the first of each ID.
    void orderLocationIndex() const;
    void dropLocationIndex() const;
    // ElementLocationRef in full: builds the index when there is none, and
    // builds it again once when its entry's location no longer holds an
    // element of the ID.
    const std::shared_ptr<repInstLocation>& lookUpElementLocation(const ILSCElement& element, int id) const;

    // The ID's text and its number, set together: play-out compares
    // instances by number on every step.
    void setIDText(const QString& id)
    {
        m_ID = id;
        m_number = id.toInt();
    }
    QString m_ID;
    int m_number = 0;
    AppObjectRef m_AppObjectID;
    int m_Position = 0;
    ChartLink m_LSC;
    using LocationList =
        std::vector<std::shared_ptr<repInstLocation>, CopyMemory::Allocator<std::shared_ptr<repInstLocation>>>;
    LocationList m_locations; // slot i at index i - 1
    bool m_Symbolic = false;
    int m_Quantification = kExistential;
    std::shared_ptr<repCondition> m_BindingCondition;
    int m_ExecMode = 0;
    std::vector<std::shared_ptr<IAppObject>> m_forbiddenObjects;
    mutable int m_largestElemID = -1; // -1: not worked out yet
    // The line CloneLine copied this one from, until CompleteCopiedLocations.
    const repInstance* m_copiedFrom = nullptr;
    // Element ID -> the slot index (0-based) of the first location whose
    // element has it, ordered by ID: one allocation for the whole line,
    // which a copied chart makes for every line of every live copy, and no
    // share of a location to take or give back.
    using LocationByElemID = std::pair<int, int>;
    using LocationIndex = std::vector<LocationByElemID, CopyMemory::Allocator<LocationByElemID>>;
    mutable LocationIndex m_locationByElemID;
    mutable bool m_locationsIndexed = false;
    // LocationsStamp, drawn from one count for every line.
    static unsigned long long nextStamp();
    mutable unsigned long long m_locationsStamp = nextStamp();
    // The line's locations or their index changed: a new stamp.
    void locationsChanged() const { m_locationsStamp = nextStamp(); }
    // The first entry of the index whose ID is not below the element ID
    // (the entry of the ID when there is one).
    LocationIndex::const_iterator indexSlot(int elemID) const;
};

} // namespace korrin
