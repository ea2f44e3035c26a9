// What a play-out step asks of a participating or traced chart to tell
// whether an event can concern the chart's live copies at all, compiled once
// per specification chart (shared by all its copies) whenever the registry's
// chart lists change: integer keys for the objects its concrete lifelines
// stand for, whether it has symbolic lifelines, forbidden messages and
// forbidden conditions, and whether it is strict.
//
// The step path reads only integers from it: an event's objects get their
// keys from a small cache keyed by the address of their ID text (no string
// hashing once seen), and a copy finds its chart through the index the
// registry keeps with the copy.
#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <utility>
#include <memory>
#include <unordered_map>
#include <vector>

namespace korrin {

class repLSC;
class repMessage;

class clsChartKeys {
public:
    struct Chart {
        // Keys of the objects of its concrete lifelines, sorted.
        std::vector<int> objects;
        // Its messages by lifeline: (key of the lifeline's object, key of the
        // object of the message's receiver) for every message at a location
        // of a concrete lifeline, sorted; `anyMessage` when a receiver could
        // not be keyed (the chart may then match any event).
        std::vector<std::pair<int, int>> messages;
        bool anyMessage = false;
        // Its forbidden messages by their ends: (key of the sender's object,
        // key of the receiver's object), sorted; `anyForbidden` when one
        // forbids every message or has an end that could not be keyed (a
        // symbolic one): the chart's forbidden messages may then meet any
        // event.
        std::vector<std::pair<int, int>> forbidden;
        bool anyForbidden = false;
        // Locations over all its lifelines.
        int locations = 0;
        // The number of instances of the chart; -1 when two clones of the
        // specification chart in the lists disagree (the chart is then never
        // left out of a test).
        int instances = 0;
        bool symbolic = false;
        bool forbiddenMsgs = false;
        bool forbiddenConds = false;
        bool strict = false;
    };

    // An event's objects by key: 0 when no compiled chart has a concrete
    // lifeline for the object, -1 when the event has no instance on that side.
    struct Event {
        int sender = -1;
        int receiver = -1;
        // Whether either end of the event is a symbolic instance (it then
        // unifies with a lifeline of its class, not only of its object).
        bool symbolic = false;
    };

    // What a candidate event may do to the live copies of one compiled
    // chart; a copy whose chart may do none of it is not asked at all.
    struct Concern {
        // The search for a unifiable message may find one (MayUnify and
        // MayHaveMessage with the event's kind).
        bool match = false;
        // The strict chart's search from its start (a send) may find one.
        bool strictHit = false;
        // A forbidden message of the chart may meet the event.
        bool forbiddenHit = false;
        // The chart has forbidden conditions.
        bool forbiddenHold = false;
    };
    // The concerns of every compiled chart with one event, and the charts
    // with any concern, in index order.
    struct Concerns {
        std::vector<Concern> byChart;
        std::vector<int> charts;
    };

    void Build(const std::vector<std::shared_ptr<repLSC>>& univ, const std::vector<std::shared_ptr<repLSC>>& regist);

    int Charts() const { return static_cast<int>(m_charts.size()); }
    const Chart& At(int index) const { return m_charts[static_cast<std::size_t>(index)]; }
    // The index of the chart compiled for `chart`'s specification chart (by
    // its OrigID), or -1 when none was compiled or the chart's instances no
    // longer match what was compiled.
    int IndexOf(const repLSC& chart) const;

    // The keys of the objects of the event's sender and receiver instances.
    Event EventOf(const repMessage& msg) const;

    // Whether the chart has a concrete lifeline for the object key.
    bool HasObject(int index, int key) const;

    // Whether the chart has a lifeline for both the event's sender and its
    // receiver, or may have one through a symbolic lifeline; this is the
    // condition under which the engine's search for a unifiable message in
    // the chart can find anything.
    bool MayUnify(int index, const Event& event) const;
    // Whether the chart has a message on the lifeline of the event's sender
    // (evnt 1) or receiver (otherwise) whose receiver is the event's
    // receiver, or may have one: the search for a unifiable message with
    // that kind of event can find nothing in a chart without one.
    bool MayHaveMessage(int index, const Event& event, int evnt) const;
    // Whether a forbidden message of the chart may meet the event: the
    // forbidden-message search finds nothing and records nothing in a
    // chart where it cannot.
    bool MayHitForbidden(int index, const Event& event) const;

    // What the event (of kind `evnt`; `setsProperty` when it is a sent
    // property message) may do to the copies of each compiled chart. A
    // chart is concerned when a forbidden message may meet the event, when
    // it may hold a forbidden condition the event's value could make true,
    // or when either search for a unifiable message may find something.
    // Worked out once per kind of event and kept until the next Build.
    const Concerns& ConcernsOf(const Event& event, int evnt, bool setsProperty) const;

    // The key of an object ID: 0 when no compiled chart has a concrete
    // lifeline for it.
    int ObjectKey(const QString& id) const { return objectKey(id); }

private:
    int objectKey(const QString& id) const;

    std::vector<Chart> m_charts;
    // ConcernsOf's answers by the event's keys and kind.
    mutable std::unordered_map<std::uint64_t, Concerns> m_concerns;
    QHash<QString, int> m_chartIndex;   // OrigID -> index
    QHash<QString, int> m_objectKeys;   // object ID -> key (from 1)
    // Keys of IDs already asked, by the address of the ID text: the entry
    // holds the text, so an equal address means the same unchanged text.
    struct Asked {
        QString id;
        int key = 0;
    };
    mutable std::array<Asked, 64> m_asked;
};

} // namespace korrin
