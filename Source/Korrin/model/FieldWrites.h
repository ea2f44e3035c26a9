// The count of writes to the fields of a chart's parts that play-out's
// spare copies take from their chart (see ChartSpares).
#pragma once

namespace korrin {

// The writes of a part's fields that a spare takes from its chart (a
// message's, a variable's): each write, and the making or copying of the
// part, draws the next number of one count kept for all of them. A part
// whose number is at most the count read as a spare was set back had none
// of those fields written since.
class FieldWrites {
public:
    FieldWrites() : m_last(++s_count) {}
    FieldWrites(const FieldWrites&) : m_last(++s_count) {}
    FieldWrites& operator=(const FieldWrites&)
    {
        written();
        return *this;
    }
    void written() { m_last = ++s_count; }
    // Whether a field was written after the count read `count`.
    bool WrittenSince(unsigned long long count) const { return m_last > count; }
    static unsigned long long Count() { return s_count; }

private:
    unsigned long long m_last;
    static inline unsigned long long s_count = 0;
};

} // namespace korrin
