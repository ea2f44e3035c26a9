/*
 * Generates the text of an SMV model from a number of charts, instances and messages, together
 * with the counts and the variable order that go with it. The layout is worked out first and fixes
 * who takes part where, which messages run and which places carry each event; the text is then
 * written from those tables alone. Events become DEFINE blocks, each object a process with its own
 * module, and the closing invariant says that at least one chart is active. Process calls and
 * module headers use the same parameter string, because SMV matches arguments by position.
 */
#include "ChartModels.h"

#include <map>
#include <vector>

namespace korrin::smvcheck::test {

namespace {

// A synchronous message, or one an object sends to itself, has no receive event; its send event
// then stands for both sides.
struct Message {
    int from = 0, to = 0;  // object indices
    bool sync = false;
    std::string value;
    std::string send, receive;  // event names; receive empty when none
};

// One step of an instance. Its index in the list from elements() is the place before the step, and
// index + 1 the place after it. The flag sending is also set for the receiver of a synchronous
// message, which moves on the send event too.
struct Element {
    int message = 0;
    bool sending = false;
};

// A spot where an event happens: the instance at this location variable moves from place to place
// + 1.
struct Carrier {
    int chart = 0;
    std::string location;
    int place = 0;
};

// Indices count from 0 and names from 1, so object 0 is Obj1 with ID1001 and chart 0 is C1.
std::string objectName(int k) { return "Obj" + std::to_string(k + 1); }
std::string objectId(int k) { return "ID" + std::to_string(1001 + k); }
std::string chartName(int c) { return "C" + std::to_string(c + 1); }
std::string active(int c) { return "active_" + chartName(c); }
std::string location(int k, int c) { return "loc_" + objectName(k) + "_" + chartName(c); }
std::string property(int k) { return objectName(k) + "_Mode"; }

// Good for one Build only: layout() appends to the tables and adds to the counter, so a second
// call would double them.
class Builder {
public:
    explicit Builder(const ChartModelSize& size) : size_(size) {}

    ChartModel Build()
    {
        layout();
        ChartModel model;
        model.events = static_cast<int>(events_.size());
        std::string t = "-- model.smv\n\nMODULE main\n\nDEFINE\n\n";
        for (const std::string& e : events_)
            t += definition(e);
        t += "VAR\n\n-- Charts\n\n";
        for (int c = 0; c < size_.charts; ++c)
            t += active(c) + " : boolean;\n";
        t += "\n-- Locations\n\n";
        // An instance with n elements has n + 1 places. With 3 instances and 4 messages, Obj1
        // takes part in messages 0, 2 and 3 of C1, which gives 0 .. 3.
        for (int c = 0; c < size_.charts; ++c)
            for (int k : participants_[static_cast<std::size_t>(c)])
                t += location(k, c) + " : 0 .. " + std::to_string(elements(k, c).size()) + ";\n";
        t += "\n-- Class Variables\n\n\n-- Properties\n\n";
        for (int k = 0; k < objects_; ++k)
            t += property(k) + " : {N_A, V0, V1};\n";
        t += "\n-- Variables\n\n\n-- Classes\n\n";
        const std::string params = parameters();
        t += "User: process User_C(" + params + ");\n\n";
        t += "Env: process Env_C(" + params + ");\n\n";
        for (int k = 0; k < objects_; ++k)
            t += objectName(k) + ": process " + objectName(k) + "_C(" + params + ");\n\n";
        t += "ASSIGN\n\n";
        // Every chart starts active, so the invariant holds in the initial state and fails once
        // all charts have ended.
        for (int c = 0; c < size_.charts; ++c)
            t += "init(" + active(c) + ") := 1;\n";
        for (int k = 0; k < objects_; ++k)
            t += "init(" + property(k) + ") := N_A;\n";
        for (int c = 0; c < size_.charts; ++c)
            for (int k : participants_[static_cast<std::size_t>(c)])
                t += "init(" + location(k, c) + ") := 0;\n";
        t += "\n";
        for (int c = 0; c < size_.charts; ++c)
            for (int k : participants_[static_cast<std::size_t>(c)])
                t += "next(" + location(k, c) + ") := " + location(k, c) + ";\n";
        t += "\n";
        // The index -1 matches no object, so these two modules take part in no chart and leave
        // activities and locations as they are.
        t += module("User_C", -1, params);
        t += module("Env_C", -1, params);
        for (int k = 0; k < objects_; ++k)
            t += module(objectName(k) + "_C", k, params);
        // This block has \r\n line ends while the rest has \n, so a reader of the text must accept
        // both.
        t += "\r\nINVARSPEC\r\n\r\n( ";
        for (int c = 0; c < size_.charts; ++c)
            t += (c > 0 ? "| " : "") + active(c) + " = 1 ";
        t += ")\r\n";
        model.text = t;
        model.variables = variables_;
        // Each chart's activity is followed by its locations, and the properties come last. The
        // list names each variable once, so its length equals model.variables.
        for (int c = 0; c < size_.charts; ++c) {
            model.order.push_back(active(c));
            for (int k : participants_[static_cast<std::size_t>(c)])
                model.order.push_back(location(k, c));
        }
        for (int k = 0; k < objects_; ++k)
            model.order.push_back(property(k));
        return model;
    }

private:
    void layout()
    {
        const int per = size_.instances;
        // Neighbouring charts overlap: chart c takes objects c to c + per - 1. Two charts of 3
        // instances need 4 objects, with Obj2 and Obj3 in both.
        objects_ = per + size_.charts - 1;
        for (int c = 0; c < size_.charts; ++c) {
            std::vector<int> p;
            for (int i = 0; i < per; ++i)
                p.push_back(c + i);
            participants_.push_back(p);
            std::vector<Message> ms;
            for (int j = 0; j < size_.messages; ++j) {
                Message m;
                // Messages go round the ring of participants, every third one is synchronous and
                // the values alternate. With 3 instances, message 2 goes from the third back to
                // the first, synchronously, with V0. There must be at least one instance, as per
                // is a divisor; with exactly one, each message goes to its own sender.
                m.from = p[static_cast<std::size_t>(j % per)];
                m.to = p[static_cast<std::size_t>((j + 1) % per)];
                m.sync = j % 3 == 2;
                m.value = j % 2 == 0 ? "V0" : "V1";
                // With shared events the name leaves out the chart, so charts can meet in one
                // event. With 3 instances, message 1 of C1 and message 3 of C2 are both
                // Mode_V1_ID1002_ID1003.
                const std::string prefix = size_.sharedEvents ? std::string("Mode") : "Mode" + chartName(c);
                const std::string base = prefix + "_" + m.value + "_" + objectId(m.from) + "_" + objectId(m.to);
                m.send = base + "_s";
                if (!m.sync && m.from != m.to)
                    m.receive = base + "_r";
                addEvent(m.send);
                if (!m.receive.empty())
                    addEvent(m.receive);
                ms.push_back(m);
            }
            messages_.push_back(ms);
        }
        // Charts are visited in ascending order, so the carriers of an event lie grouped by chart.
        // definition() relies on that to tell when a new group begins.
        for (int c = 0; c < size_.charts; ++c) {
            for (int k : participants_[static_cast<std::size_t>(c)]) {
                const std::vector<Element> es = elements(k, c);
                for (std::size_t x = 0; x < es.size(); ++x) {
                    const Message& m = messages_[static_cast<std::size_t>(c)][static_cast<std::size_t>(es[x].message)];
                    const std::string& e = k == m.from ? m.send : m.receive;
                    if (!e.empty())
                        carriers_[e].push_back(Carrier{c, location(k, c), static_cast<int>(x)});
                }
                ++variables_;
            }
            ++variables_;
        }
        variables_ += objects_;
    }

    void addEvent(const std::string& e)
    {
        // A name met again is skipped, which keeps one DEFINE and one parameter per event, in
        // order of first use.
        for (const std::string& known : events_)
            if (known == e)
                return;
        events_.push_back(e);
    }

    // The messages an object's instance takes part in, in chart order.
    std::vector<Element> elements(int k, int c) const
    {
        std::vector<Element> out;
        const auto& ms = messages_[static_cast<std::size_t>(c)];
        for (std::size_t j = 0; j < ms.size(); ++j) {
            // A message to oneself matches both tests but gives a single element.
            if (ms[j].from == k || ms[j].to == k)
                out.push_back(Element{static_cast<int>(j), ms[j].from == k || ms[j].sync});
        }
        return out;
    }

    std::string definition(const std::string& e) const
    {
        std::string t = "next_" + e + " := case\n";
        const auto it = carriers_.find(e);
        std::string body = "0";
        if (it != carriers_.end()) {
            std::string b, d;
            int previous = -1;
            // Carriers in one chart are alternatives, joined with |, while different charts are
            // joined with &: each chart that carries the event must be inactive or make the
            // matching move in this step.
            for (const Carrier& x : it->second) {
                const std::string term = x.location + " = " + std::to_string(x.place) + " & next(" + x.location
                    + ") = " + std::to_string(x.place + 1);
                if (previous < 0) {
                    b = "(" + active(x.chart) + " = 0 | (" + term + ") ";
                    d = "( " + active(x.chart) + " = 1 ";
                } else if (previous == x.chart) {
                    b += " | (" + term + ")";
                } else {
                    b += ") & (" + active(x.chart) + " = 0 | (" + term + ")";
                    d += " | " + active(x.chart) + " = 1 ";
                }
                previous = x.chart;
            }
            // Closes the last chart's group, still open in b. The part from d asks for at least
            // one active chart; without it the event would be 1 whenever all its charts are
            // inactive.
            body = b + ") & " + d + ")";
        }
        return t + "        " + body + " : 1;\n        1 : 0;\nesac;\n\n";
    }

    std::string parameters() const
    {
        std::string p;
        auto add = [&](const std::string& n) { p += (p.empty() ? "" : ", ") + n; };
        for (int c = 0; c < size_.charts; ++c) {
            add(active(c));
            for (int k : participants_[static_cast<std::size_t>(c)])
                add(location(k, c));
        }
        for (const std::string& e : events_)
            add("next_" + e);
        for (int k = 0; k < objects_; ++k)
            add(property(k));
        return p;
    }

    std::string only(const std::string& e) const
    {
        std::string t;
        for (const std::string& other : events_)
            if (other != e)
                t += (t.empty() ? "" : " & ") + std::string("next_") + other + " = 0";
        // With a single event in the model there is no other to exclude, and the 1 keeps the
        // caller's parentheses from being empty.
        return t.empty() ? "1" : t;
    }

    bool takesPart(int k, int c) const
    {
        for (int p : participants_[static_cast<std::size_t>(c)])
            if (p == k)
                return true;
        return false;
    }

    std::string module(const std::string& name, int k, const std::string& params) const
    {
        std::string t = "-- Class " + name + "\n\nMODULE " + name + "(" + params + ")\n\nASSIGN\n\n";
        for (int c = 0; c < size_.charts; ++c) {
            if (k < 0 || !takesPart(k, c)) {
                t += "next(" + active(c) + ") := " + active(c) + ";\n\n";
                continue;
            }
            // The chart ends in the very step that brings the last instance to its final place,
            // since next() is compared. No clause sets the activity back to 1, so an ended chart
            // stays ended.
            t += "next(" + active(c) + ") := case\n        ";
            bool first = true;
            for (int p : participants_[static_cast<std::size_t>(c)]) {
                t += (first ? "" : " & ") + std::string("next(") + location(p, c) + ") = "
                    + std::to_string(elements(p, c).size());
                first = false;
            }
            t += " : 0;\n        1 : " + active(c) + " ;\nesac;\n";
        }
        for (int c = 0; c < size_.charts; ++c) {
            for (int p : participants_[static_cast<std::size_t>(c)]) {
                if (p == k)
                    t += ownLocation(p, c);
                else
                    t += coordinated(p, c, k);
            }
        }
        t += "\n";
        for (int o = 0; o < objects_; ++o)
            t += propertyBlock(o);
        return t;
    }

    std::string ownLocation(int k, int c) const
    {
        const std::string l = location(k, c);
        std::string t = "\nnext(" + l + ") := case\n        " + active(c) + " = 0          : 0;\n";
        const std::vector<Element> es = elements(k, c);
        for (std::size_t x = 0; x < es.size(); ++x) {
            const Message& m = messages_[static_cast<std::size_t>(c)][static_cast<std::size_t>(es[x].message)];
            const std::string g = l + " = " + std::to_string(x) + " ";
            if (es[x].sending) {
                t += "        " + g + " & next_" + m.send + " = 1 & (" + only(m.send) + ") : " + std::to_string(x + 1)
                    + ";\n";
            } else {
                // Finds the place the sender reaches by sending, so that the receipt comes in a
                // later step. With 3 instances and 4 messages, message 3 is the third element of
                // Obj1, so Obj2 waits for loc_Obj1_C1 >=3.
                const std::vector<Element> sender = elements(m.from, c);
                int after = 0;
                for (std::size_t y = 0; y < sender.size(); ++y)
                    if (sender[y].message == es[x].message)
                        after = static_cast<int>(y) + 1;
                t += "        " + g + "& " + location(m.from, c) + " >=" + std::to_string(after) + " &  next_"
                    + m.receive + " = 1 & (" + only(m.receive) + ") : " + std::to_string(x + 1) + ";\n";
            }
        }
        return t + "        1 : " + l + " ;\nesac;\n";
    }

    // Another object's location as the module of object k sees it: it moves
    // only with a synchronous message that k's instance sends to it.
    std::string coordinated(int other, int c, int k) const
    {
        const std::string l = location(other, c);
        std::string clauses;
        if (k >= 0 && takesPart(k, c)) {
            const std::vector<Element> es = elements(other, c);
            const std::vector<Element> mine = elements(k, c);
            for (std::size_t x = 0; x < es.size(); ++x) {
                const Message& m = messages_[static_cast<std::size_t>(c)][static_cast<std::size_t>(es[x].message)];
                // With 3 instances, message 2 of C1 goes synchronously from Obj3 to Obj1. In
                // Obj3's module this gives "loc_Obj1_C1 = 1 & next(loc_Obj3_C1) = 2 : 2", so both
                // move in one step.
                if (!m.sync || m.from != k)
                    continue;
                for (std::size_t y = 0; y < mine.size(); ++y)
                    if (mine[y].message == es[x].message)
                        clauses += "        " + l + " = " + std::to_string(x) + " & next(" + location(k, c) + ") = "
                            + std::to_string(y + 1) + " : " + std::to_string(x + 1) + ";\n";
            }
        }
        if (clauses.empty())
            return "next(" + l + ") := " + l + ";\n\n";
        return "\nnext(" + l + ") := case\n        " + active(c) + " = 0          : 0;\n" + clauses + "        1 : " + l
            + " ;\nesac;\n";
    }

    std::string propertyBlock(int o) const
    {
        std::string t = "next(" + property(o) + ") :=  case\n";
        for (const auto& ms : messages_) {
            for (const Message& m : ms) {
                if (m.to != o)
                    continue;
                // The value arrives with the receipt, or with the sending where the message has no
                // receive event.
                const std::string& e = m.sync || m.from == m.to ? m.send : m.receive;
                t += "        next_" + e + " = 1 : " + m.value + ";\n";
            }
        }
        return t + "        1 : " + property(o) + ";\nesac;\n";
    }

    ChartModelSize size_;
    int objects_ = 0;
    int variables_ = 0;
    std::vector<std::vector<int>> participants_;
    // Indexed by chart, then by position in the chart; Element::message is that position.
    std::vector<std::vector<Message>> messages_;
    std::vector<std::string> events_;
    std::map<std::string, std::vector<Carrier>> carriers_;
};

} // namespace

ChartModel MakeChartModel(const ChartModelSize& size)
{
    return Builder(size).Build();
}

} // namespace korrin::smvcheck::test
