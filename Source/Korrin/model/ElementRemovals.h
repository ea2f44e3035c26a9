// A count of the elements taken out of a chart, in any chart: every removal
// of an element from a chart's element or forbidden list raises it. While
// it stands, an element found on a chart's lines is still held by that
// chart (a chart holds each of its elements in its lists), so a caller may
// keep a plain pointer to it for as long as it holds the chart, and reads
// the count again before using the pointer.
#pragma once

namespace korrin {

class ElementRemovals {
public:
    static unsigned long long Count() { return s_count; }
    static void Note() { ++s_count; }

private:
    inline static unsigned long long s_count = 0;
};

} // namespace korrin
