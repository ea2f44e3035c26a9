// How a chart's file holds the constructs that play-in is still recording.
//
// While a construct is recorded its end marker stands outside the chart's
// element order; it takes an ID and its place there only when the construct
// is closed. A chart written meanwhile is written as if each such construct
// were closed after the last element inside it: its end marker gets an ID
// of its own and the display order after that element (an inner
// construct's end before an outer one's), the elements after it move on by
// one, and the lines of the construct's participants have their locations
// of its start and its end where closing it would put them. The chart
// itself is left as it is, so recording goes on in it.
#pragma once

#include <vector>

class QDomElement;

namespace korrin {

class ILSCElement;
class repInstance;
class repLSC;
class repSubChartEnd;
class repSubLSC;

class OpenConstructsXml {
public:
    explicit OpenConstructsXml(const repLSC& chart);

    // Whether the chart has a construct whose end marker is not in its
    // element order.
    bool Any() const { return !m_open.empty(); }
    // Puts the display order the file gives a main-order element into its
    // written element; for a construct, its end marker's too (and an open
    // construct's end marker its ID).
    void WriteElement(const ILSCElement& element, QDomElement& written) const;
    // Puts the locations the file gives an instance's line into its
    // written element.
    void WriteInstance(const repInstance& instance, QDomElement& written) const;

private:
    struct Open {
        const repSubLSC* construct = nullptr;
        const repSubChartEnd* end = nullptr;
        int after = 0; // the display order of the last element inside it
        int depth = 0; // 1 at the top level
        int id = 0;    // the end marker's ID in the file
        int order = 0; // the end marker's display order in the file
    };
    // The display order the file gives the element at `displayOrder`.
    int writtenOrder(int displayOrder) const;
    const Open* openEnd(const ILSCElement* element) const;
    const Open* openStart(const ILSCElement* element) const;

    const repLSC& m_chart;
    std::vector<Open> m_open; // in the order their end markers are written
};

} // namespace korrin
