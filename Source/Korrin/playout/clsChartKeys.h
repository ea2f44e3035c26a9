// What a play-out step asks of a participating or traced chart to tell
// whether an event can concern the chart's live copies at all, compiled once
// per specification chart (shared by all its copies) whenever the registry's
// chart lists change: integer keys for the objects its concrete lifelines
// stand for, for each message the unifier may meet its shape and label key
// (property, method or plain label) and, where the chart fixes it, its
// value; whether it has symbolic lifelines, forbidden messages and
// forbidden conditions, and whether it is strict.
//
// The step path reads only integers from it: an event's objects, label and
// value get their keys from small caches keyed by the address of their text
// (no string hashing once seen), and a copy finds its chart through the
// index the registry keeps with the copy.
#pragma once

#include "TextKeyCache.h"

#include <QHash>
#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <deque>
#include <utility>
#include <memory>
#include <vector>

namespace korrin {

class repLSC;
class repMessage;

class clsChartKeys {
public:
    // A label key, member or value that stands for any (a chart's message
    // whose label or value play-out may change, or an event's that is not
    // known when the step starts).
    static constexpr int kAny = -1;
    // Shapes as the unifier compares them: whether a message sets a
    // property and whether it calls a method (two messages of different
    // shapes never unify).
    static constexpr int kLabelShape = 0;
    static constexpr int kPropertyShape = 1;
    static constexpr int kMethodShape = 2;

    // A message at a location of a concrete lifeline, as the search for a
    // unifiable message meets it: the lifeline's object, the receiver's
    // object, its shape, its member (the property's ID, the method's ID or
    // the key of its plain label; kAny when it cannot be told) and the key
    // of the constant value every copy of the chart gives it (kAny unless
    // the chart fixes it).
    struct Message {
        int lifeline = 0;
        int receiver = 0;
        int shape = kLabelShape;
        int member = kAny;
        int value = kAny;
        auto operator<=>(const Message&) const = default;
    };
    // Where a message with a fixed value is (instance and location, from 1)
    // and the value: a copy's chart must hold the same value there to be
    // read through the compiled chart.
    struct Valued {
        int instance = 0;
        int location = 0;
        QString value;
        bool operator==(const Valued&) const = default;
    };

    // A property message between concrete lifelines whose value the chart
    // does not fix (a symbolic message, a function term or a value play-out
    // may change), where it stands (instance and location, from 1) and its ID:
    // a copy's chart holds there its own message, whose variable the copy
    // may have bound (ValuesRuleOut reads it).
    struct Unvalued {
        Message message;
        int instance = 0;
        int location = 0;
        int id = 0;
        auto operator<=>(const Unvalued&) const = default;
    };

    struct Chart {
        // Keys of the objects of its concrete lifelines, sorted.
        std::vector<int> objects;
        // Its messages by lifeline, sorted; `anyMessage` when a receiver
        // could not be keyed (the chart may then match any event).
        std::vector<Message> messages;
        // The messages whose value the chart fixes.
        std::vector<Valued> valued;
        // The property messages of `messages` whose value it does not fix,
        // one for each place they stand at, sorted.
        std::vector<Unvalued> unvalued;
        bool anyMessage = false;
        // Its forbidden messages by their ends: (key of the sender's object,
        // key of the receiver's object), sorted; `anyForbidden` when one
        // forbids every message or has an end that could not be keyed (a
        // symbolic one): the chart's forbidden messages may then meet any
        // event.
        std::vector<std::pair<int, int>> forbidden;
        bool anyForbidden = false;
        // Where the lifeline of each object stands, (object key, instance
        // number from 1) sorted by key, when every lifeline is concrete and
        // no two have one object (a copy's chart read through this chart
        // then has those lifelines, each alone for its object); empty
        // otherwise.
        std::vector<std::pair<int, int>> lifelines;
        // The same by object key (0 where the chart has none), made when
        // the keys are built.
        std::vector<int> lifelineByKey;
        // The object text of each lifeline of the chart compiled, by
        // instance number from 1 (empty for a symbolic one), with its key:
        // a copy's chart shares its lifelines' texts with the chart it was
        // cloned from, so IndexOf finds their keys here without a lookup.
        std::vector<std::pair<QString, int>> lifelineTexts;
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
        // Its shape (kAny: any), its member as a chart message's (0 for a
        // label no compiled chart has), and the key of the value the
        // unifier compares with a chart's fixed value (0 for a text no
        // compiled chart fixes; kAny when the unifier would not compare it,
        // the value is not known yet, or no compiled chart has a concrete
        // lifeline for the sender).
        int shape = kAny;
        int member = kAny;
        int value = kAny;
    };

    // What a candidate event may do to the live copies of one compiled
    // chart; a copy whose chart may do none of it is not asked at all.
    // Three bytes a chart: a choice reads the concerns of the few charts
    // its candidate may concern, scattered over the list, so the fewer
    // lines the list spans the fewer a choice touches.
    struct Concern {
        // The search for a unifiable message may find one (MayUnify and
        // MayHaveMessage with the event's kind).
        bool match : 1 = false;
        // The strict chart's search from its start (a send) may find one.
        bool strictHit : 1 = false;
        // A forbidden message of the chart may meet the event.
        bool forbiddenHit : 1 = false;
        // The chart has forbidden conditions.
        bool forbiddenHold : 1 = false;
        // Whether `sender` and `receiver` hold LifelineOf for the chart and
        // the event's sender and receiver keys: kept where a search may
        // find a match (the searches ask for them) and both numbers fit, so
        // that the search does not read the compiled chart for them.
        bool lifelinesKept : 1 = false;
        // The copies' bound variables may rule out what the searches with
        // the concern's kind of event may find (ValuesRuleOut may answer
        // yes): the event is a property message between concrete ends, the
        // chart has property messages whose value it does not fix on the
        // lifeline those searches walk, and none whose fixed value may be
        // the event's.
        bool valuesScreen : 1 = false;
        // The same for the strict test's search from the start, which walks
        // the sender's lifeline whatever the kind of event: valuesScreen
        // for a send.
        bool sendValuesScreen : 1 = false;
        std::uint8_t sender = 0;
        std::uint8_t receiver = 0;
    };
    // The concerns of every compiled chart with one event, and the charts
    // with any concern, in index order and as bits (chart index i is bit
    // i % 64 of word i / 64). The bits and the concerns, which every
    // choice reads, come first.
    struct Concerns {
        std::vector<std::uint64_t> bits;
        std::vector<Concern> byChart;
        std::vector<int> charts;
        // For each chart with valuesScreen, where its messages whose value
        // it does not fix on the searched lifeline to the event's receiver
        // stand in its `unvalued` list: [first, last); for each with
        // sendValuesScreen, the same on the sender's lifeline.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> screens;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> sendScreens;
        // The event and its kind the concerns were worked out for.
        Event event;
        int evnt = 0;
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
    // The instance number of the chart's lifeline for the object key when
    // it is the only lifeline that can stand for that object (see
    // Chart::lifelines); 0 when not known.
    int LifelineOf(int index, int key) const
    {
        if (index < 0 || index >= Charts() || key <= 0)
            return 0;
        const std::vector<int>& byKey = At(index).lifelineByKey;
        return static_cast<std::size_t>(key) < byKey.size() ? byKey[static_cast<std::size_t>(key)] : 0;
    }

    // Whether the chart has a lifeline for both the event's sender and its
    // receiver, or may have one through a symbolic lifeline; this is the
    // condition under which the engine's search for a unifiable message in
    // the chart can find anything.
    bool MayUnify(int index, const Event& event) const;
    // Whether the chart has a message on the lifeline of the event's sender
    // (evnt 1) or receiver (otherwise) whose receiver is the event's
    // receiver, of the event's shape and member and, where both are known,
    // value, or may have one: the search for a unifiable message with that
    // kind of event can find nothing in a chart without one. The values
    // count only for searches that compare them (binding or comparing):
    // a search by structure alone passes an event whose value is kAny.
    bool MayHaveMessage(int index, const Event& event, int evnt) const;
    // Whether a compiled message and an event may unify by their shape,
    // member and value.
    static bool MayMatch(const Message& message, const Event& event)
    {
        if (event.shape != kAny && message.shape != event.shape)
            return false;
        if (event.member != kAny && message.member != kAny && message.member != event.member)
            return false;
        return event.value == kAny || message.value == kAny || message.value == event.value;
    }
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
    // Only the bits and the list of charts depend on `setsProperty`: each
    // chart's Concern is the same either way.
    // Asked for every event tried: a kept answer is found here, inline, and
    // only a new kind of event is worked out (concernsAfresh).
    const Concerns& ConcernsOf(const Event& event, int evnt, bool setsProperty) const
    {
        if (const ConcernsRef* kept = m_concerns.Find(ConcernKey{event, evnt, setsProperty}))
            return *kept->all;
        return concernsAfresh(event, evnt, setsProperty);
    }
    // ConcernsOf's answer, with where its bits (`words` of them) and its
    // concerns by chart lie: read from the place in the table that found
    // it, so that a choice that reads only those does not read the answer
    // itself as well.
    struct ConcernsRef {
        const Concerns* all = nullptr;
        const std::uint64_t* bits = nullptr;
        std::size_t words = 0;
        const Concern* byChart = nullptr;
    };
    ConcernsRef ConcernsRefOf(const Event& event, int evnt, bool setsProperty) const
    {
        // The place that followed the one asked last is looked at first: a
        // play-out mostly asks in the same order again, and a key found
        // there is found without mixing it and walking the table.
        // Only that look is made inline; any other place is found out of
        // line (concernsRefElsewhere).
        const ConcernKey key{event, evnt, setsProperty};
        if (const KeptConcerns::Slot* kept = m_concerns.ExpectedSlot(key)) {
            m_concerns.Asked(*kept);
            return kept->ref;
        }
        return concernsRefElsewhere(event, evnt, setsProperty);
    }
    // Asks ahead for the place in the table of the answer that was asked
    // for (ConcernsRefOf) right after the one asked last, the last time
    // that one was asked: a play-out mostly tries its events in the same
    // order again, and the place, seldom read in between, has mostly left
    // the caches by then. A hint only: nothing is read.
    void ExpectNext() const { m_concerns.ExpectNext(); }
    static ConcernsRef RefTo(const Concerns& concerns)
    {
        return ConcernsRef{&concerns, concerns.bits.data(), concerns.bits.size(), concerns.byChart.data()};
    }

    // The key of an object ID: 0 when no compiled chart has a concrete
    // lifeline for it.
    int ObjectKey(const QString& id) const { return objectKey(id); }

    // The IDs of the chart's variables (sorted) whose value play-out may
    // set or free in a copy of the chart: those an assignment or a
    // symbolic message uses, and those of any other element but a
    // condition or a message.
    static std::vector<int> UnfixedVariables(const repLSC& chart);
    // The constant value of a chart message that every copy of the chart
    // holds bound from its start to its end: a property message (not a
    // method call) that is not symbolic, whose value is a variable bound
    // in the chart (not a function term) that `unfixed` does not name.
    static bool FixedValue(const repMessage& msg, const std::vector<int>& unfixed, QString& value);
    // The value the unifier compares with a chart message's fixed value
    // when it binds or compares: the event's own variable's, when the
    // event is a property message whose variable is bound and its sender
    // is not the clock (a tick matches whatever the value).
    static bool KnownEventValue(const repMessage& event, QString& value);
    // The same, read in place (the event's variable holds it); null when
    // the unifier would not compare the event's value.
    static const QString* KnownEventValueText(const repMessage& event);
    // Whether the values alone tell that the search for a unifiable message
    // in `copyChart` (the chart of a copy read through the compiled chart
    // at `index`) with the event `concerns` were worked out for finds
    // nothing, whatever the cut it starts from and whether it binds (policy
    // 1) or compares (policy 2), searching as for the kind of event they
    // were worked out for, or as for a send with `asSend`: the chart's
    // concern has valuesScreen (sendValuesScreen), and every message the
    // keys leave possible on the lifeline the search walks has a plain
    // variable that the copy holds bound to a value other than `value`, the
    // event's (KnownEventValueText). A bound variable's value is what the
    // unifier compares, whatever bindings it holds. False whenever that
    // cannot be told: a message not where it was compiled, a variable not
    // bound.
    static bool ValuesRuleOut(const Concerns& concerns, int index, bool asSend, const Chart& compiled,
                              const repLSC& copyChart, const QString& value);
    // The shape of a message as the unifier compares them.
    static int ShapeOf(const repMessage& msg);

private:
    int objectKey(const QString& id) const { return m_asked.KeyOf(id, m_objectKeys); }
    // EventOf worked out from the message's parts.
    Event eventAfresh(const repMessage& msg) const;
    // The keys EventOf gave a property message (not a method call) with
    // both ends, with every part they were read from: the texts of its
    // ends' objects and of its variable's value (each held, so the same
    // address and length mean the same unchanged text), whether each end is
    // symbolic and whether the variable is bound. The keys are a function
    // of those parts and of the numbers made by Build: while the parts
    // stand, the message has the same keys. One place per message address,
    // made when first asked and emptied by Build.
    struct KeptEvent {
        const repMessage* msg = nullptr; // null: nothing kept
        QString from;
        QString to;
        QString value;
        bool fromSymbolic = false;
        bool toSymbolic = false;
        bool bound = false;
        Event event;
    };
    static constexpr std::size_t kKeptEvents = 1024;
    mutable std::vector<KeptEvent> m_keptEvents;
    // ConcernsRefOf for a key not kept at the place looked at first: found
    // through the table, or worked out and kept.
    [[gnu::noinline]] ConcernsRef concernsRefElsewhere(const Event& event, int evnt, bool setsProperty) const;
    // ConcernsOf for an event none is kept for: works the answer out and
    // keeps it.
    const Concerns& concernsAfresh(const Event& event, int evnt, bool setsProperty) const;
    // Whether the copies' bound variables may rule out the searches in the
    // chart that walk the lifeline of the event's sender (evnt 1) or
    // receiver, and if so the span of the messages to read (see
    // Concerns::screens).
    bool screenValues(int index, const Event& event, int evnt, std::pair<std::uint32_t, std::uint32_t>& span) const;
    // The caches of asked texts, a place by the text's address: room enough
    // that the few dozen objects, labels and values a step asks seldom push
    // one another out.
    using AskedTexts = TextKeyCache<1024>;

    std::vector<Chart> m_charts;
    // ConcernsOf's answers by the event's keys and kind. The event's parts
    // are kept one by one, the two flags last, so that the key leaves room
    // in its place in the table for the place asked after it.
    struct ConcernKey {
        int sender = -1;
        int receiver = -1;
        int shape = kAny;
        int member = kAny;
        int value = kAny;
        int evnt = 0;
        bool symbolic = false;
        bool setsProperty = false;
        ConcernKey() = default;
        ConcernKey(const Event& event, int kind, bool sets)
            : sender(event.sender), receiver(event.receiver), shape(event.shape), member(event.member),
              value(event.value), evnt(kind), symbolic(event.symbolic), setsProperty(sets)
        {
        }
        bool operator==(const ConcernKey& other) const
        {
            return sender == other.sender && receiver == other.receiver && symbolic == other.symbolic
                && shape == other.shape && member == other.member && value == other.value && evnt == other.evnt
                && setsProperty == other.setsProperty;
        }
        // Mixes every part with a few multiplications; the high bits are
        // the place in the table.
        std::uint64_t Mixed() const
        {
            auto part = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
            const std::uint64_t h = part(sender) * 0x9E3779B97F4A7C15ull + part(receiver) * 0xC2B2AE3D27D4EB4Full
                + part(member) * 0x165667B19E3779F9ull + part(value) * 0x85EBCA77C2B2AE63ull
                + part(evnt | (setsProperty ? 1 << 8 : 0) | (symbolic ? 1 << 9 : 0) | (shape << 10))
                    * 0x27D4EB2F165667C5ull;
            return (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
        }
    };
    // The answers kept until the next Build, where they stay (a deque
    // does not move its elements, nor an answer its vectors), found through
    // a table open by address: a power of two of places, at most half of
    // them taken, so that most asks are answered by the first place looked
    // at. A copy of the keys starts without them: the table points into the
    // answers it was made for.
    // A place holds the key and what a choice reads of its answer, on one
    // line of its own: a choice that finds its key at the first place looked
    // at reads one line of the table and none of the answer.
    struct KeptConcerns {
        // The key is kept with its place in the table alone.
        struct Answer {
            Concerns concerns;
        };
        static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
        struct alignas(64) Slot {
            ConcernKey key;
            // The place of the answer asked right after this one the last
            // time it was asked (kNoPlace: none yet).
            std::uint32_t next = kNoPlace;
            ConcernsRef ref; // ref.all null: free
        };
        static_assert(sizeof(Slot) == 64, "a place takes one line");
        std::vector<Slot> table;
        std::deque<Answer> answers;
        int shift = 64;
        // The place asked last, and the place that followed it the time
        // before (Slot::next, read while its line is at hand): where
        // ExpectNext looks ahead. Forgotten when the places change.
        std::uint32_t lastAsked = kNoPlace;
        std::uint32_t expected = kNoPlace;
        KeptConcerns() = default;
        KeptConcerns(const KeptConcerns&) {}
        KeptConcerns& operator=(const KeptConcerns&)
        {
            Clear();
            return *this;
        }
        void Clear()
        {
            table.clear();
            answers.clear();
            shift = 64;
            lastAsked = kNoPlace;
            expected = kNoPlace;
        }
        // Notes that the answer at the place was asked for, after the one
        // asked last.
        void Asked(const Slot& slot)
        {
            const auto place = static_cast<std::uint32_t>(&slot - table.data());
            if (lastAsked != kNoPlace)
                table[lastAsked].next = place;
            lastAsked = place;
            expected = slot.next;
        }
        void ExpectNext() const
        {
            if (expected != kNoPlace)
                __builtin_prefetch(&table[expected]);
        }
        // The place ExpectNext looks ahead at when it holds the key (each
        // key has one place), else null.
        const Slot* ExpectedSlot(const ConcernKey& key) const
        {
            if (expected == kNoPlace)
                return nullptr;
            const Slot& slot = table[expected];
            return slot.ref.all && slot.key == key ? &slot : nullptr;
        }
        // What is kept for the key, or null.
        const ConcernsRef* Find(const ConcernKey& key) const
        {
            const Slot* slot = FindSlot(key);
            return slot ? &slot->ref : nullptr;
        }
        // The place of the key, or null when nothing is kept for it.
        const Slot* FindSlot(const ConcernKey& key) const
        {
            if (table.empty())
                return nullptr;
            const std::size_t mask = table.size() - 1;
            for (std::size_t at = static_cast<std::size_t>(key.Mixed() >> shift);; at = (at + 1) & mask) {
                const Slot& slot = table[at];
                if (!slot.ref.all)
                    return nullptr;
                if (slot.key == key)
                    return &slot;
            }
        }
        // The place of the key, or the free place where it goes.
        Slot& SlotOf(const ConcernKey& key);
        // A new answer, kept where it stays, to be filled in and then kept
        // for its key (Keep).
        Answer& Fresh();
        // Keeps the answer made last (Fresh) for the key, which has none
        // yet.
        const Concerns& Keep(const ConcernKey& key, Answer& kept);
    };
    mutable KeptConcerns m_concerns;
    TextKeyTable m_chartIndex;          // OrigID -> index + 1
    TextKeyTable m_objectKeys;          // object ID -> key (from 1)
    TextKeyTable m_labelKeys;           // plain label -> key (from 1)
    TextKeyTable m_valueKeys;           // fixed value -> key (from 1)
    int m_clockKey = -1;                // the clock's object key, -1: none
    // The charts with a concrete lifeline for each object key (by key, in
    // index order), and those with symbolic lifelines or forbidden
    // messages: ConcernsOf asks no other chart more than whether it has
    // forbidden conditions.
    std::vector<std::vector<int>> m_chartsByObject;
    std::vector<int> m_openCharts;
    // The charts with symbolic lifelines or a forbidden message that may
    // meet any event, and by object key the other charts with a forbidden
    // message sent by that object (in index order): the charts a concrete
    // event is visited in besides those with its sender's object.
    std::vector<int> m_alwaysOpen;
    std::vector<std::vector<int>> m_forbiddenBySender;
    // Every chart's concern with an event none of whose searches or
    // forbidden messages can meet it (forbiddenHold alone), and the charts
    // with forbidden conditions as bits (as Concerns has them).
    std::vector<Concern> m_heldOnly;
    std::vector<std::uint64_t> m_conditionBits;
    // Keys of texts already asked, by the address of the text: the entry
    // holds the text, so an equal address means the same unchanged text.
    mutable AskedTexts m_asked;
    mutable AskedTexts m_askedLabels;
    mutable AskedTexts m_askedValues;
    // The same for the OrigIDs IndexOf asks: every copy of a chart shares
    // its specification chart's OrigID text.
    mutable AskedTexts m_askedCharts;
    // IndexOf's object keys of the chart asked about.
    mutable std::vector<int> m_objectScratch;
};

} // namespace korrin
