/*
 * Fits the written XML of a chart to constructs whose end marker is not yet in its element order.
 * The constructor works out, for each such construct, where its end would fall and which ID and
 * display order it takes in the file. WriteElement and WriteInstance then apply these to XML that
 * already exists, and both shift other display orders through writtenOrder. The results are
 * computed once from the chart, so the chart must not change between making this object and the
 * last write.
 */
#include "OpenConstructsXml.h"

#include "ChartHooks.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repInstLocation.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <climits>

namespace korrin {

namespace {

// Replaces the text of the first child element of that name.
void setChildNumber(QDomElement& parent, const QString& name, int value)
{
    // An element without that child is left as it is; no child is added.
    QDomElement child = parent.firstChildElement(name);
    if (child.isNull())
        return;
    // The old text has to go first: appending 5 beside an old 3 would read as 35.
    while (child.hasChildNodes())
        child.removeChild(child.firstChild());
    child.appendChild(child.ownerDocument().createTextNode(xml::NumberText(value)));
}

// A location on a line as the file has it: its written element and the
// display order that sorts it among the line's locations.
struct WrittenLocation {
    long long order = 0;
    QDomElement node;
};

} // namespace

OpenConstructsXml::OpenConstructsXml(const repLSC& chart) : m_chart(chart)
{
    const int count = chart.Elements();
    for (int d = 1; d <= count; ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        if (!element || !repLSC::IsSubLSC(element->Kind()))
            continue;
        const auto* construct = static_cast<const repSubLSC*>(element);
        const std::shared_ptr<repSubChartEnd> end = construct->ChartEnd();
        // A marker counts as in place only when the chart holds this very marker at the marker's
        // own display order, so another element at that number does not make the construct closed.
        if (!end || chart.ElementPtr(end->DisplayOrder()) == end.get())
            continue;
        Open open;
        open.construct = construct;
        open.end = end.get();
        open.after = d;
        // Stops at the first element not enclosed. A construct with nothing inside keeps its own
        // display order as the place its end follows.
        for (int next = d + 1; next <= count; ++next) {
            const ILSCElement* inside = chart.ElementPtr(next);
            if (!inside || !construct->Encloses(*inside))
                break;
            open.after = next;
        }
        open.depth = construct->SubLSCLevel();
        m_open.push_back(open);
    }
    // After the same element an inner construct ends first.
    std::stable_sort(m_open.begin(), m_open.end(), [](const Open& a, const Open& b) {
        // With an outer construct at 2, an inner one at 3 and a last element at 4, both ends
        // follow 4: the deeper one sorts first and is written at 5, the outer one at 6.
        return a.after != b.after ? a.after < b.after : a.depth > b.depth;
    });
    // An ID is asked for only when an end marker is to be written: asking
    // warns when the chart holds its last ID.
    if (m_open.empty())
        return;
    const int firstID = chart.GetNewElemID();
    for (std::size_t i = 0; i < m_open.size(); ++i) {
        m_open[i].id = firstID + static_cast<int>(i);
        // The i ends sorted before this one have each taken a display order already, hence the
        // added i; the 1 puts the end just after its element. IDs run on from firstID in the same
        // order.
        m_open[i].order = m_open[i].after + static_cast<int>(i) + 1;
    }
}

int OpenConstructsXml::writtenOrder(int displayOrder) const
{
    int before = 0;
    for (const Open& open : m_open) {
        // The element an end follows is not moved by that end, only those after it. With one end
        // after 3, the element at 3 stays 3 and the one at 4 becomes 5.
        if (open.after < displayOrder)
            ++before;
    }
    return displayOrder + before;
}

const OpenConstructsXml::Open* OpenConstructsXml::openEnd(const ILSCElement* element) const
{
    for (const Open& open : m_open) {
        if (element && element == static_cast<const ILSCElement*>(open.end))
            return &open;
    }
    return nullptr;
}

const OpenConstructsXml::Open* OpenConstructsXml::openStart(const ILSCElement* element) const
{
    for (const Open& open : m_open) {
        if (element && element == static_cast<const ILSCElement*>(open.construct))
            return &open;
    }
    return nullptr;
}

void OpenConstructsXml::WriteElement(const ILSCElement& element, QDomElement& written) const
{
    setChildNumber(written, QStringLiteral("DisplayOrder"), writtenOrder(element.DisplayOrder()));
    if (!repLSC::IsSubLSC(element.Kind()))
        return;
    QDomElement end = written.firstChildElement(QStringLiteral("SubChartEnd"));
    if (end.isNull())
        return;
    // An open construct's marker has neither ID nor order in the chart to go by, so both come from
    // its entry. A closed one keeps its written ID, and its order shifts like an element's.
    if (const Open* open = openStart(&element)) {
        setChildNumber(end, QStringLiteral("ID"), open->id);
        setChildNumber(end, QStringLiteral("DisplayOrder"), open->order);
    } else if (const auto marker = static_cast<const repSubLSC&>(element).ChartEnd()) {
        setChildNumber(end, QStringLiteral("DisplayOrder"), writtenOrder(marker->DisplayOrder()));
    }
}

void OpenConstructsXml::WriteInstance(const repInstance& instance, QDomElement& written) const
{
    QDomElement list = written.firstChildElement(QStringLiteral("InstanceLocations"));
    if (list.isNull())
        return;
    // Locations and written nodes are matched by index below, so a list of another length is left
    // untouched.
    const std::vector<QDomElement> nodes = xml::ChildElements(list);
    if (static_cast<int>(nodes.size()) != instance.Locations())
        return;
    QDomDocument doc = list.ownerDocument();

    // The line's locations in their order, without those of open
    // constructs' end markers, which move to where the constructs end.
    std::vector<WrittenLocation> line;
    // Both lists run parallel to m_open. The -1 means that the line has no location of that end
    // marker, so a temperature of 0 is still carried over.
    std::vector<int> endTemperatures(m_open.size(), -1);
    std::vector<bool> hasStart(m_open.size(), false);
    for (int l = 1; l <= instance.Locations(); ++l) {
        const repInstLocation& location = *instance.LocationRef(l);
        const ILSCElement* element = location.LSCElemPtr();
        long long order = location.DisplayOrder();
        switch (location.LocationKind()) {
        case repInstLocation::kStart:
            // The line's start and end take the extreme orders, so that an inserted location falls
            // between them.
            order = LLONG_MIN;
            break;
        case repInstLocation::kEnd:
            order = LLONG_MAX;
            break;
        case repInstLocation::kElement:
            if (const Open* open = openEnd(element)) {
                // The location leaves the line here and only its temperature is kept; the end is
                // inserted again below at its written order. The pointer difference is the
                // construct's index in m_open.
                endTemperatures[static_cast<std::size_t>(open - m_open.data())] = location.Temperature();
                continue;
            }
            if (const Open* open = openStart(element))
                hasStart[static_cast<std::size_t>(open - m_open.data())] = true;
            [[fallthrough]];
        default:
            // An order of 0 or less is no place among the elements and is not shifted.
            if (order > 0)
                order = writtenOrder(static_cast<int>(order));
            break;
        }
        line.push_back({order, nodes[static_cast<std::size_t>(l - 1)]});
    }

    // A new location goes before the first one that comes after it.
    const auto insert = [&line](long long order, const QDomElement& node) {
        // Only a greater order stops the search, so a new location goes after those with an equal
        // order.
        const auto at = std::find_if(line.begin(), line.end(),
                                     [order](const WrittenLocation& w) { return w.order > order; });
        line.insert(at, WrittenLocation{order, node});
    };
    const auto newLocation = [&doc](int elementID, int temperature) {
        QDomElement node = doc.createElement(QStringLiteral("InstLocation"));
        xml::AppendNumber(doc, node, QStringLiteral("LocationKind"), repInstLocation::kElement);
        // Only a placeholder, but it must be there: setChildNumber changes an existing child, and
        // the last loop gives the real number.
        xml::AppendNumber(doc, node, QStringLiteral("Order"), 0);
        xml::AppendNumber(doc, node, QStringLiteral("Temperature"), temperature);
        xml::AppendNumber(doc, node, QStringLiteral("LSCElemID"), elementID);
        return node;
    };
    for (std::size_t i = 0; i < m_open.size(); ++i) {
        const Open& open = m_open[i];
        if (!open.construct->InstanceParticipates(instance))
            continue;
        // As a location made now would be.
        const int made = m_chart.IsInPreChart(open.construct->DisplayOrder())
            ? Temperature::Cold
            : ChartHooks::Get().EditingTemperature();
        // An else's start has no location: its if-then's lines carry the
        // if-then's start.
        if (!hasStart[i] && open.construct->ElemKind() != ElementKind::Else)
            insert(writtenOrder(open.construct->DisplayOrder()), newLocation(open.construct->ID(), made));
        // The end keeps the temperature its dropped location had, else takes that of a new
        // location.
        insert(open.order, newLocation(open.id, endTemperatures[i] >= 0 ? endTemperatures[i] : made));
    }

    while (list.hasChildNodes())
        list.removeChild(list.firstChild());
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Numbers run from 1 without gaps, whatever was dropped or inserted. The line's entries
        // still hold the nodes that were taken out of the list.
        setChildNumber(line[i].node, QStringLiteral("Order"), static_cast<int>(i) + 1);
        list.appendChild(line[i].node);
    }
}

} // namespace korrin
