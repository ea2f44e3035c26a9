#include "repInstLocation.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include "ChartXml.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

namespace {

// IDs below this are checked for sharing by a set of bits while a chart's
// elements are read.
constexpr int kSeenIDs = 256;

} // namespace

ElementsByID::ElementsByID(const repLSC& chart) : m_chart(chart)
{
    const int count = chart.Elements();
    if (count <= kUniqueCheckLimit) {
        // Each element's ID is read once. The chart is in place when every
        // slot up to the count is held, in ascending ID order.
        int previous = 0;
        // The IDs below kSeenIDs seen so far, one bit each: an ID met twice
        // finds its bit set. An ID outside that range leaves the check to
        // the pairwise comparison below.
        std::array<std::uint64_t, kSeenIDs / 64> seen{};
        bool seenAll = true;
        bool seenTwice = false;
        for (int d = 1; d <= count; ++d) {
            const std::shared_ptr<ILSCElement>& element = chart.ElementRef(d);
            Read& read = m_reads[static_cast<std::size_t>(d)];
            if (!element) {
                read = Read{nullptr, 0};
                m_inPlace = false;
                continue;
            }
            read = Read{&element, element->ID()};
            if (d > 1 && read.id <= previous)
                m_inPlace = false;
            previous = read.id;
            if (read.id >= 0 && read.id < kSeenIDs) {
                const auto bit = static_cast<unsigned>(read.id);
                std::uint64_t& word = seen[bit / 64];
                const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
                seenTwice = seenTwice || (word & mask) != 0;
                word |= mask;
            } else {
                seenAll = false;
            }
        }
        m_read = count;
        if (m_inPlace)
            return;
        // Every held element's ID was marked: two elements share an ID
        // exactly when one found its bit set, which is the pairwise
        // comparison's answer.
        if (seenAll) {
            m_unique = !seenTwice;
            return;
        }
        // Out of ID order: the IDs are compared pairwise, so that a lookup
        // at a known display order can do without the table.
        for (int d = 2; d <= count && m_unique; ++d) {
            const Read& read = m_reads[static_cast<std::size_t>(d)];
            if (!read.element)
                continue;
            for (int e = 1; e < d; ++e) {
                const Read& earlier = m_reads[static_cast<std::size_t>(e)];
                if (earlier.element && earlier.id == read.id) {
                    m_unique = false;
                    break;
                }
            }
        }
        return;
    }
    int previous = 0;
    for (int d = 1; d <= count && m_inPlace; ++d) {
        const ILSCElement* element = chart.ElementPtr(d);
        m_inPlace = element && (d == 1 || element->ID() > previous);
        if (element)
            previous = element->ID();
    }
    // A larger chart out of ID order is not checked for shared IDs.
    m_unique = m_inPlace;
}

const std::shared_ptr<ILSCElement>& ElementsByID::findAt(int id, int hint) const
{
    // A chart whose IDs were read in advance was looked at the hint already.
    if (m_read == 0 && m_unique && hint >= 1 && hint <= m_chart.Elements()) {
        const ILSCElement* element = m_chart.ElementPtr(hint);
        if (element && element->ID() == id)
            return m_chart.ElementRef(hint);
    }
    return Find(id);
}

const std::shared_ptr<ILSCElement>& ElementsByID::Find(int id) const
{
    if (m_inPlace) {
        // Every slot up to the count is held, in ascending ID order.
        int low = 1;
        int high = m_chart.Elements();
        while (low <= high) {
            const int middle = low + (high - low) / 2;
            const int at = m_read ? m_reads[static_cast<std::size_t>(middle)].id : m_chart.ElementPtr(middle)->ID();
            if (at == id)
                return m_chart.ElementRef(middle);
            if (at < id)
                low = middle + 1;
            else
                high = middle - 1;
        }
        return m_chart.ElementRef(0);
    }
    if (!m_tableMade) {
        const int count = m_chart.Elements();
        m_table.reserve(static_cast<std::size_t>(count));
        for (int d = 1; d <= count; ++d) {
            if (const ILSCElement* element = m_chart.ElementPtr(d))
                m_table.emplace_back(element->ID(), d);
        }
        // The first of an ID in display order stays: the stable sort keeps
        // display order among equal IDs.
        std::stable_sort(m_table.begin(), m_table.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        m_table.erase(std::unique(m_table.begin(), m_table.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      m_table.end());
        m_tableMade = true;
    }
    const auto it = std::lower_bound(m_table.cbegin(), m_table.cend(), id,
                                     [](const auto& entry, int key) { return entry.first < key; });
    return m_chart.ElementRef(it != m_table.cend() && it->first == id ? it->second : 0);
}

std::shared_ptr<repInstance> repInstLocation::Instance() const
{
    if (m_line)
        return m_line->shared_from_this();
    return m_Instance.lock();
}

void repInstLocation::LinkInstance(repInstance& line)
{
    m_Instance.LinkTo(line);
    m_line = nullptr;
}

repLSC* repInstLocation::chart() const
{
    const repInstance* instance = InstancePtr();
    return instance ? instance->LSC() : nullptr;
}

void repInstLocation::temperatureWritten() const
{
    if (repLSC* lsc = chart())
        lsc->LocationTemperatureWritten();
    else
        ++s_temperatureWritesApart;
}

void repInstLocation::SetTemperature(int v)
{
    m_Temperature = v;
    temperatureWritten();
}

int repInstLocation::DisplayOrder() const
{
    switch (m_LocationKind) {
    case kStart:
        return kStartDisplayOrder;
    case kEnd: {
        // After every element the chart can hold: a played chart grows past
        // a thousand elements.
        repLSC* lsc = chart();
        return lsc ? std::max(kEndDisplayOrder, lsc->ElementCapacity() + 1) : kEndDisplayOrder;
    }
    // Read in place: the chart holds its prechart and the construct its
    // end, and the element is only asked its order.
    case kPreChartEnd: {
        repLSC* lsc = chart();
        const repSubLSC* prechart = lsc ? lsc->PreChartPtr() : nullptr;
        const repSubChartEnd* end = prechart ? prechart->ChartEndPtr() : nullptr;
        return end ? end->DisplayOrder() : 1;
    }
    default: {
        const ILSCElement* element = LSCElemPtr();
        return element ? element->DisplayOrder() : -1;
    }
    }
}

int repInstLocation::ElemID() const
{
    auto element = LSCElem();
    return element ? element->ID() : m_LSCElemID;
}

void repInstLocation::CompleteLoading(repLSC& chart)
{
    if (m_LocationKind == kElement)
        SetLSCElem(chart.GetElemByID(m_LSCElemID));
}

const ILSCElement* repInstLocation::CompleteLoading(const ElementsByID& elements, int hint)
{
    if (m_LocationKind != kElement)
        return LSCElemPtr();
    // The element found is held by the chart, so alive.
    const auto& element = hint > 0 ? elements.Find(m_LSCElemID, hint) : elements.Find(m_LSCElemID);
    SetLSCElem(element);
    return element.get();
}

QString repInstLocation::LoadXML(const QDomElement& element, const std::shared_ptr<repInstance>& instance)
{
    const QString what = QStringLiteral("instance location");
    QString error;
    int kind = 0;
    int order = 0;
    int temperature = 0;
    int elemID = 0;
    if (!chartxml::RequiredInt(element, QStringLiteral("LocationKind"), what, &kind, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Order"), what, &order, &error)
        || !chartxml::RequiredInt(element, QStringLiteral("Temperature"), what, &temperature, &error))
        return error;
    if (kind == kElement && !chartxml::RequiredShort(element, QStringLiteral("LSCElemID"), what, &elemID, &error))
        return error;
    SetInstance(instance);
    m_LocationKind = kind;
    m_Order = order;
    m_Temperature = temperature;
    temperatureWritten();
    m_LSCElemID = elemID;
    SetLSCElem(nullptr);
    return QString();
}

QDomElement repInstLocation::SaveXML(QDomDocument& doc) const
{
    QDomElement location = doc.createElement(QStringLiteral("InstLocation"));
    xml::AppendNumber(doc, location, QStringLiteral("LocationKind"), m_LocationKind);
    xml::AppendNumber(doc, location, QStringLiteral("Order"), m_Order);
    xml::AppendNumber(doc, location, QStringLiteral("Temperature"), m_Temperature);
    if (m_LocationKind == kElement)
        xml::AppendNumber(doc, location, QStringLiteral("LSCElemID"), ElemID());
    return location;
}

repInstLocation::repInstLocation(const repInstLocation& source, repInstance& line)
    : repInstLocation(source, line, source.ElemID())
{
}


int repInstLocation::GrpKind() const
{
    return korrin::GrpKind::InstanceLocation;
}

int repInstLocation::ID() const
{
    const repInstance* instance = InstancePtr();
    const int instanceID = instance ? instance->ID() : 0;
    return instanceID * 100 + m_Order;
}

bool repInstLocation::SupportMenuOption(int option) const
{
    if (option != MenuOption::ColdAndHot || m_LocationKind == kEnd)
        return false;
    repLSC* lsc = chart();
    return !(lsc && lsc->IsInPreChart(DisplayOrder()));
}

} // namespace korrin
