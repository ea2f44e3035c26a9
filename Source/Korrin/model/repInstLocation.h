// One point on an instance's line: its start, the end of the prechart, the
// place where a chart element touches the instance, or its end.
#pragma once

#include "IThermal.h"
#include "IgrpElem.h"
#include "WeakLink.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class ILSCElement;
class repInstance;
class repLSC;

// A chart's elements by ID as the chart's GetElemByID finds them (the first
// element of an ID in display order), made once to resolve every location
// of a chart that was read or copied rather than searching the elements for
// each location. A chart whose elements stand in ID order, as they usually
// do, is searched in place; any other gets a table ordered by ID, made when
// first needed. A chart of up to 64 elements has each element's ID read
// once, when this is made, so that a lookup at a known display order asks
// no element. Valid while the chart's elements stay as they are.
class ElementsByID {
public:
    explicit ElementsByID(const repLSC& chart);
    // The element with the ID; an empty pointer when none has it.
    const std::shared_ptr<ILSCElement>& Find(int id) const;
    // The same answer, read at display order `hint` when the element there
    // has the ID and no two elements share an ID: a chart's copy finds each
    // location's element where the chart's own location has it.
    const std::shared_ptr<ILSCElement>& Find(int id, int hint) const
    {
        // The element at the hint is the first of its ID when no other
        // element has that ID.
        if (m_unique && hint >= 1 && hint <= m_read) {
            const Read& at = m_reads[static_cast<std::size_t>(hint)];
            if (at.element && at.id == id)
                return *at.element;
        }
        return findAt(id, hint);
    }

private:
    // Charts with more elements than this are not checked for shared IDs,
    // nor have their IDs read in advance.
    static constexpr int kUniqueCheckLimit = 64;
    // Find(id, hint) for a chart whose IDs were not read in advance.
    const std::shared_ptr<ILSCElement>& findAt(int id, int hint) const;
    const repLSC& m_chart;
    bool m_inPlace = true;
    // Every element has an ID of its own (always so in place).
    bool m_unique = true;
    // The display orders whose elements were read in advance: 1..m_read.
    int m_read = 0;
    // The element of each display order (its slot; null when the slot is
    // empty) and its ID, as read when this was made.
    struct Read {
        const std::shared_ptr<ILSCElement>* element;
        int id;
    };
    std::array<Read, kUniqueCheckLimit + 1> m_reads;
    mutable bool m_tableMade = false;
    mutable std::vector<std::pair<int, int>> m_table; // (ID, display order) ordered by ID, when not in place
};

class repInstLocation : public IgrpElem, public IThermal {
public:
    // LocationKind codes.
    static constexpr int kStart = 1;
    static constexpr int kPreChartEnd = 2;
    static constexpr int kElement = 3;
    static constexpr int kEnd = 4;
    // Display orders of the start and the end of a line (the end lies past
    // the chart's element capacity when that is larger).
    static constexpr int kStartDisplayOrder = -1;
    static constexpr int kEndDisplayOrder = 1000;

    std::shared_ptr<repInstance> Instance() const;
    // The same line without taking a share of it, for a caller that reads
    // it at once: nullptr once the line is gone.
    const repInstance* InstancePtr() const { return m_line ? m_line : m_Instance.get(); }
    void SetInstance(const std::shared_ptr<repInstance>& v)
    {
        m_Instance = v;
        m_line = nullptr;
    }
    // The same link to `line` as SetInstance with a share of it, made from
    // the weak reference the line keeps to itself without taking a share.
    void LinkInstance(repInstance& line);
    int LocationKind() const { return m_LocationKind; }
    void SetLocationKind(int v) { m_LocationKind = v; }
    int Temperature() const override { return m_Temperature; }
    // Counted on the chart of the location's line, or among the writes of
    // locations without one (TemperatureWritesApart).
    void SetTemperature(int v) override;
    // How many times a location whose line had no chart had its
    // temperature set or loaded, anywhere.
    static unsigned long long TemperatureWritesApart() { return s_temperatureWritesApart; }
    int Order() const { return m_Order; }
    void SetOrder(int v) { m_Order = v; }
    std::shared_ptr<ILSCElement> LSCElem() const { return m_LSCElem.lock(); }
    // The same element without taking a share of it, for a caller that
    // reads it at once: nullptr once the element is gone.
    const ILSCElement* LSCElemPtr() const { return m_LSCElem.get(); }
    void SetLSCElem(const std::shared_ptr<ILSCElement>& v) { m_LSCElem = v; }
    int LSCElemID() const { return m_LSCElemID; }
    void SetLSCElemID(int v) { m_LSCElemID = v; }

    // -1 for the start, 1000 (or the chart's element capacity + 1) for the end, the prechart end marker's display
    // order (1 without prechart) for the prechart end, the element's display
    // order otherwise (-1 while the element is unresolved).
    int DisplayOrder() const override;
    // The element's ID when resolved, else LSCElemID.
    int ElemID() const;
    // Element locations find their element by LSCElemID.
    void CompleteLoading(repLSC& chart);
    // A display order `hint` above 0 is where the element is looked for
    // first (see ElementsByID::Find). Answers the location's element
    // afterwards, as LSCElemPtr does.
    const ILSCElement* CompleteLoading(const ElementsByID& elements, int hint = 0);
    // Reads an InstLocation element of the instance: LocationKind, Order and
    // Temperature are required, and LSCElemID for an element location. The
    // element stays unresolved until CompleteLoading. Returns an error text,
    // empty on success; on error the location is unchanged.
    QString LoadXML(const QDomElement& element, const std::shared_ptr<repInstance>& instance);
    // A new InstLocation element (not attached); an element location writes
    // its element's ID (the ID read while unresolved).
    QDomElement SaveXML(QDomDocument& doc) const;
    repInstLocation() = default;
    // A copy of `source` for `line`, a new instance of another chart that
    // takes the copy among its locations; its element stays unresolved
    // until CompleteLoading. The copy knows its line by address alone (see
    // m_line).
    repInstLocation(const repInstLocation& source, repInstance& line);

    // As a drawable element: kind 7. Its ID is the instance's ID × 100 +
    // Order, held in 32 bits so instance IDs of 328 and more stay distinct.
    int GrpKind() const override;
    int ID() const override;
    void SetDisplayOrder(int) override {}
    int Position() const override { return 0; }
    void SetPosition(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    friend class repInstance;
    // The copy for `line` of a location whose element has the ID `elemID`
    // (the source's ElemID, read once by the caller).
    repInstLocation(const repInstLocation& source, repInstance& line, int elemID);
    repLSC* chart() const;
    // Counts a write of the temperature (SetTemperature).
    void temperatureWritten() const;
    static inline unsigned long long s_temperatureWritesApart = 0;

    WeakLink<repInstance> m_Instance;
    // The line that holds this location among its own, known without a
    // weak link (a copied line's locations, made by the thousand): the line
    // hands the location a weak link when it lets it go while it lives,
    // and clears this when it goes, so the answers are those of a weak
    // link to it.
    repInstance* m_line = nullptr;
    int m_LocationKind = 0;
    int m_Temperature = 0;
    int m_Order = 0;
    WeakLink<ILSCElement> m_LSCElem;
    int m_LSCElemID = 0;
};

// Inline: a chart's copy makes every location of its lines so.
inline repInstLocation::repInstLocation(const repInstLocation& source, repInstance& line, int elemID)
    : m_line(&line), m_LocationKind(source.m_LocationKind), m_Temperature(source.m_Temperature),
      m_Order(source.m_Order), m_LSCElemID(elemID)
{
}

} // namespace korrin
