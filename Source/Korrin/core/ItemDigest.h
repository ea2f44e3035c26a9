// What a part of the work's references was read from: the values its
// writer writes where the index reads a reference (and those that decide
// what such a reference names), kept in the order they were taken, so that
// the next question can tell whether the part is the same without writing
// it again.
//
// A pass (Begin ... Finish) takes the part's values anew and compares each
// with the one kept at its place; the first that differs ends the
// comparison, and the rest of the pass only keeps. Finish tells whether the
// part changed: a value differed, their count did, or nothing was read
// from the part since it was kept (MarkRead).
#pragma once

#include <QString>

#include <vector>

namespace korrin {

class ItemDigest {
public:
    void Begin()
    {
        m_next = 0;
        m_differs = !m_read;
    }
    // Inline: a question adds every value of the work's references.
    inline void Add(const QString& text)
    {
        if (!m_differs && m_next < m_values.size()) {
            const Value& kept = m_values[m_next];
            if (!kept.number && kept.text == text) {
                ++m_next;
                return;
            }
        }
        keep(Value{false, 0, text});
    }
    inline void Add(long long number)
    {
        if (!m_differs && m_next < m_values.size()) {
            const Value& kept = m_values[m_next];
            if (kept.number && kept.value == number) {
                ++m_next;
                return;
            }
        }
        keep(Value{true, number, QString()});
    }
    void Add(bool flag) { Add(static_cast<long long>(flag ? 1 : 0)); }
    void Add(int number) { Add(static_cast<long long>(number)); }
    // True when the part must be read again: something differed from what
    // was kept, or the part was never read with these values.
    bool Finish()
    {
        if (m_next != m_values.size()) {
            m_differs = true;
            m_values.resize(m_next);
        }
        return m_differs;
    }
    // What the part holds was read while these values stood.
    void MarkRead() { m_read = true; }
    // Forgets the values: the next pass reads the part again.
    void Clear()
    {
        m_values.clear();
        m_next = 0;
        m_read = false;
    }

private:
    struct Value {
        bool number;
        long long value;
        QString text;
    };
    [[gnu::noinline]] void keep(Value value)
    {
        if (!m_differs) {
            m_differs = true;
            m_values.resize(m_next);
        }
        m_values.push_back(std::move(value));
        ++m_next;
    }

    std::vector<Value> m_values;
    std::size_t m_next = 0;
    bool m_differs = true;
    bool m_read = false;
};

} // namespace korrin
