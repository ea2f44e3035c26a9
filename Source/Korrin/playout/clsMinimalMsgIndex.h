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
// candidate of every event like it.
#pragma once

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace korrin {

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

private:
    // The charts holding messages of one key: all of them, those with a
    // message whose value they do not fix, and those with a message of
    // each fixed value.
    struct Entry {
        std::vector<int> all;
        std::vector<int> unvalued;
        std::unordered_map<QString, std::vector<int>> byValue;
    };
    std::unordered_map<QString, Entry> m_byKey;
    int m_charts = 0;
};

} // namespace korrin
