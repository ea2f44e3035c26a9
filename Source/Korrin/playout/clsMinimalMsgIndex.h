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

#include "model/TextKeys.h"

#include <QChar>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace korrin {

class clsLSCCut;
class repLSC;
class repMessage;

class clsMinimalMsgIndex {
public:
    // Indexes the charts; positions are the list's, from 1.
    void Build(const std::vector<std::shared_ptr<repLSC>>& charts);
    void Clear();
    // The positions (ascending) of the charts that may have the event as a
    // message; every chart when the event's key cannot be told.
    std::vector<int> Candidates(const repMessage& event) const;
    int Charts() const { return m_charts; }
    // The start cut (utlCutHandler::StartCut) of the chart at the position,
    // as worked out when the index was built; nullptr outside the list or
    // for a position without a chart.
    const clsLSCCut* StartCut(int position) const
    {
        if (position < 1 || position > static_cast<int>(m_starts.size()))
            return nullptr;
        return m_starts[static_cast<std::size_t>(position - 1)].get();
    }

private:
    // What a message carries, as unification compares it: a property or a
    // method by its ID, or a label.
    struct Member {
        QChar kind; // 'P', 'M' or 'L'
        int id = 0;
        QString label;
    };
    // A message's key: the names of its sender and receiver and its member,
    // kept apart rather than joined in one text, so asking costs no new text.
    struct Key {
        QString from;
        QString to;
        Member member;
    };
    // A key asked for with the caller's names and member, read in place
    // rather than copied into a Key.
    struct KeyView {
        const QString& from;
        const QString& to;
        const Member& member;
    };
    struct KeyHash {
        using is_transparent = void;
        static std::size_t of(const QString& from, const QString& to, const Member& member) noexcept
        {
            const TextKeyHash text;
            std::size_t hash = text(from);
            hash = hash * 31u + text(to);
            hash = hash * 31u + member.kind.unicode();
            hash = hash * 31u + static_cast<std::size_t>(member.id);
            return hash * 31u + text(member.label);
        }
        std::size_t operator()(const Key& key) const noexcept { return of(key.from, key.to, key.member); }
        std::size_t operator()(const KeyView& key) const noexcept { return of(key.from, key.to, key.member); }
    };
    struct KeyEqual {
        using is_transparent = void;
        static bool same(const QString& from, const QString& to, const Member& member, const Key& key) noexcept
        {
            return member.kind == key.member.kind && member.id == key.member.id && SameText(from, key.from)
                   && SameText(to, key.to) && SameText(member.label, key.member.label);
        }
        bool operator()(const Key& a, const Key& b) const noexcept { return same(a.from, a.to, a.member, b); }
        bool operator()(const KeyView& a, const Key& b) const noexcept { return same(a.from, a.to, a.member, b); }
        bool operator()(const Key& a, const KeyView& b) const noexcept { return same(b.from, b.to, b.member, a); }
    };
    static std::optional<Member> memberOf(const repMessage& msg);

    // The charts holding messages of one key: all of them, those with a
    // message whose value they do not fix, and those with a message of
    // each fixed value.
    struct Entry {
        std::vector<int> all;
        std::vector<int> unvalued;
        std::unordered_map<QString, std::vector<int>, TextKeyHash, TextKeyEqual> byValue;
    };
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> m_byKey;
    std::vector<std::shared_ptr<clsLSCCut>> m_starts;
    int m_charts = 0;
};

} // namespace korrin
