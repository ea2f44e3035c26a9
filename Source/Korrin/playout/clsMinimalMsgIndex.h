// An index of a list of charts by the messages they hold: (sender object or
// class, receiver object or class, property, method or label), and for a
// message whose value the chart fixes, that value. An event can start a
// chart (be one of its minimal messages) only when the chart holds a
// message of the same key whose value, where the chart fixes it and the
// unifier compares the event's, is the event's; so the step asks for
// minimal messages only of the charts the index names. The index holds the messages of a
// chart that its start cut may reach (on the sender's or the receiver's
// lifeline, by elements that need no event): a superset of its possible
// minimal messages, so it never leaves out a chart that the full search
// would find, while a message deep in a chart does not make the chart a
// candidate of every event like it. The start cut worked out for each chart
// is kept, for the search for the chart's minimal messages to start from:
// like the index, it holds while the indexed charts stand unchanged (a
// registry indexes its own universal charts and builds the index again
// whenever their list changes).
#pragma once

#include "TextKeyCache.h"
#include "model/TextKeys.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace korrin {

class clsLSCCut;
class repLSC;
class repInstance;
class repMessage;

class clsMinimalMsgIndex {
public:
    // Indexes the charts; positions are the list's, from 1.
    void Build(const std::vector<std::shared_ptr<repLSC>>& charts);
    void Clear();
    // The positions (ascending) of the charts that may have the event as a
    // message; every chart when the event's key cannot be told.
    std::vector<int> Candidates(const repMessage& event) const;
    // The same, written to `out` (emptied first), so that a caller that
    // keeps a vector for them spares its allocation.
    void Candidates(const repMessage& event, std::vector<int>& out) const;
    int Charts() const { return m_charts; }
    // The start cut (utlCutHandler::StartCut) of the chart at the position,
    // as worked out when the index was built; nullptr outside the list or
    // for a position without a chart.
    const clsLSCCut* StartCut(int position) const
    {
        if (position < 1 || position > static_cast<int>(m_starts.size()))
            return nullptr;
        return m_starts[static_cast<std::size_t>(position - 1)].cut.get();
    }
    // The chart that start cut was worked out on (its cut's chart as the
    // build made it; a start cut is never moved to another chart), read
    // without touching the cut; nullptr where StartCut is.
    const repLSC* StartChart(int position) const
    {
        if (position < 1 || position > static_cast<int>(m_starts.size()))
            return nullptr;
        const Start& start = m_starts[static_cast<std::size_t>(position - 1)];
        return start.cut ? start.chart : nullptr;
    }

private:
    // What a message carries, as unification compares it: a property or a
    // method by its ID, or a label.
    struct Member {
        QChar kind; // 'P', 'M' or 'L'
        int id = 0;
        QString label;
    };
    static std::optional<Member> memberOf(const repMessage& msg);

    // A message's key, every text of it numbered when the index is built:
    // the numbers of its sender's and receiver's names (an object's or a
    // class's ID), its member's kind and its member (the property's or the
    // method's ID, or the number of its label). Two keys are equal exactly
    // when their texts and IDs are, so asking costs no text hashing.
    struct Key {
        int from = 0;
        int to = 0;
        int kind = 0;
        int member = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept
        {
            auto part = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)); };
            const std::uint64_t h = part(key.from) * 0x9E3779B97F4A7C15ull + part(key.to) * 0xC2B2AE3D27D4EB4Full
                + part(key.kind) * 0x165667B19E3779F9ull + part(key.member) * 0x85EBCA77C2B2AE63ull;
            return static_cast<std::size_t>((h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull);
        }
    };

    // The charts holding messages of one key: all of them, those with a
    // message whose value they do not fix, and those with a message of
    // each fixed value (by the value's number).
    struct Entry {
        std::vector<int> all;
        std::vector<int> unvalued;
        std::unordered_map<int, std::vector<int>> byValue;
    };
    std::unordered_map<Key, Entry, KeyHash> m_byKey;
    // The members (kind and member of a key) some indexed message carries
    // without a value its chart fixes: an event whose known value no
    // indexed message fixes meets only those members' charts, so for any
    // other member it names none, whatever its objects.
    static std::uint64_t unvaluedKey(int kind, int member)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(kind)) << 32)
            | static_cast<std::uint32_t>(member);
    }
    std::unordered_set<std::uint64_t> m_unvaluedMembers;
    // The same by receiver: the keys (sender 0) of the receivers' names
    // with the kind and member of some indexed message whose value its
    // chart does not fix. An event whose known value no indexed message
    // fixes names no chart unless a name of its receiver is among them.
    std::unordered_set<Key, KeyHash> m_unvaluedTo;

    // The numbers of the texts the indexed messages have (from 1): names,
    // labels and fixed values; 0 for a text none has.
    TextKeyTable m_names;
    TextKeyTable m_labels;
    TextKeyTable m_values;
    // How many numbered texts a build keeps before numbering afresh.
    static constexpr qsizetype kKeptTexts = 4096;
    // The numbers of texts asked, by the address of the text; emptied
    // whenever a build numbers a new text or the numbers are made again.
    // Room enough that the objects, classes and values of a step's events
    // seldom push one another out of their places.
    mutable TextKeyCache<1024> m_askedNames;
    mutable TextKeyCache<1024> m_askedValues;
    // The same for the plain labels of events: a label event's text is its
    // message's own (no text is made for it), so it is found by its address
    // as every copy of the message shares it.
    mutable TextKeyCache<64> m_askedLabels;
    // The numbers an event's object is found by: its own ID's and its
    // class's; how many were written.
    int eventNames(const repInstance& inst, std::array<int, 2>& names) const;

    struct Start {
        std::shared_ptr<clsLSCCut> cut;
        const repLSC* chart = nullptr;
    };
    std::vector<Start> m_starts;
    int m_charts = 0;
};

} // namespace korrin
