#include "repInstance.h"

#include "ChartHooks.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repCondition.h"
#include "repInstLocation.h"
#include "repLSC.h"
#include "repRepository.h"

#include "ChartXml.h"
#include "RecordMemory.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <utility>

namespace korrin {

repLSC* repInstance::LSC() const
{
    return m_LSC;
}

void repInstance::written() const
{
    if (repLSC* chart = m_LSC.get())
        chart->LineWritten();
}

void repInstance::SetLSC(repLSC* chart)
{
    // Counted on the chart the line leaves and on the one it joins.
    written();
    m_LSC = chart;
    written();
}

void repInstance::SetAppObjectID(const QString& v)
{
    m_AppObjectID = v;
    written();
    if (m_LSC)
        m_LSC->InstancesChanged();
}

void repInstance::SetSymbolic(bool v)
{
    m_Symbolic = v;
    written();
    if (m_LSC)
        m_LSC->InstancesChanged();
}

unsigned long long repInstance::nextStamp()
{
    // Drawn when a line is made or its locations or their index change,
    // never on a step's hot path: one count for every thread.
    static std::atomic<unsigned long long> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

repInstance::repInstance() = default;
repInstance::repInstance(CopyMemory::Blocks* blocks)
    : m_locations(CopyMemory::Allocator<std::shared_ptr<repInstLocation>>(blocks)),
      m_locationByElemID(CopyMemory::Allocator<LocationByElemID>(blocks))
{
}
repInstance::~repInstance()
{
    // The locations that know this line by address answer no line from now
    // on, as a weak link to it would.
    for (const auto& location : m_locations) {
        if (location && location->m_line == this)
            location->m_line = nullptr;
    }
}

void repInstance::letGoOf(repInstLocation& location)
{
    if (location.m_line == this)
        location.LinkInstance(*this);
}

const std::shared_ptr<repInstLocation>& repInstance::NoLocation()
{
    static const std::shared_ptr<repInstLocation> none;
    return none;
}

std::shared_ptr<IAppObject> repInstance::AppObject() const
{
    return m_AppObjectID.Object();
}

std::shared_ptr<repClass> repInstance::ObjectClass() const
{
    auto obj = AppObject();
    return obj ? obj->Class() : nullptr;
}

bool repInstance::IsExternal() const
{
    // The User, the environment and the clock are the repository's fixed
    // objects, found by their IDs before any object of the application:
    // always external, and of no class, so a symbolic instance of one stands
    // for no external class.
    if (m_AppObjectID.Fixed() != FixedObject::None)
        return !m_Symbolic;
    // Asked on every step: the kept object, without a shared pointer.
    const IAppObject* obj = m_AppObjectID.ObjectPtr();
    if (!obj)
        return false;
    if (m_Symbolic) {
        const auto cls = obj->Class();
        return cls && cls->IsExternal();
    }
    return obj->IsExternal();
}

bool repInstance::IsAbstract() const
{
    // Only an internal object contains others.
    const auto object = std::dynamic_pointer_cast<repInternalObject>(AppObject());
    return object && object->IntObjects() > 0;
}

bool repInstance::IsTotallyForbidden() const
{
    if (!m_Symbolic)
        return false;
    auto cls = ObjectClass();
    // A symbolic instance stands for its class by the class ID.
    const QString classID = cls ? cls->ID() : m_AppObjectID.Text();
    auto app = Singletons::Get<repRepository>().Application();
    auto bindable = [&](const std::shared_ptr<IAppObject>& object) {
        if (!object || !object->Class() || object->Class()->ID() != classID)
            return false;
        if (IsForbiddenObject(*object))
            return false;
        return !(m_LSC && m_LSC->GetInstanceByAppObjID(object->ID()));
    };
    for (int i = 1; i <= app->IntObjects(); ++i) {
        if (bindable(app->IntObject(i)))
            return false;
    }
    for (int i = 1; i <= app->GUIObjects(); ++i) {
        if (bindable(app->GUIObject(i)))
            return false;
    }
    return true;
}

bool repInstance::IsForbiddenObject(const IAppObject& obj) const
{
    for (const auto& forbidden : m_forbiddenObjects) {
        if (forbidden && forbidden->ID() == obj.ID())
            return true;
    }
    return false;
}

void repInstance::AddForbiddenObject(const std::shared_ptr<IAppObject>& obj)
{
    if (!obj || IsForbiddenObject(*obj))
        return;
    m_forbiddenObjects.push_back(obj);
    written();
    if (m_LSC)
        m_LSC->NotifyLSCUpdated();
}

std::shared_ptr<IAppObject> repInstance::ForbiddenObject(int index) const
{
    if (index < 1 || index > ForbiddenObjects())
        return nullptr;
    return m_forbiddenObjects[static_cast<std::size_t>(index - 1)];
}

void repInstance::InitSelf(repLSC& chart, const QString& appObjectID)
{
    setIDText(QString::number(chart.GetNewElemID()));
    m_AppObjectID = appObjectID;
    m_Position = chart.Instances() + 1;
    written();
    m_LSC = &chart;
    written();
    chart.InstancesChanged();
    CreateDefaultLocations();
}

void repInstance::CreateDefaultLocations()
{
    struct Default {
        int kind;
        int temperature;
    };
    static constexpr Default defaults[] = {
        {repInstLocation::kStart, korrin::Temperature::Hot},
        {repInstLocation::kPreChartEnd, korrin::Temperature::Cold},
        {repInstLocation::kEnd, korrin::Temperature::Cold},
    };
    for (const auto& location : m_locations)
        letGoOf(*location);
    m_locations.clear();
    m_largestElemID = -1;
    dropLocationIndex();
    for (const auto& d : defaults) {
        auto location = std::make_shared<repInstLocation>();
        location->LinkInstance(*this);
        location->SetLocationKind(d.kind);
        location->SetTemperature(d.temperature);
        m_locations.push_back(location);
    }
    renumberFrom(1);
    locationsChanged();
}

// Inline: the cuts look an element's location up on every step.
inline repInstance::LocationIndex::const_iterator repInstance::indexSlot(int elemID) const
{
    // Most lines hold a handful of locations: walked from the front, the
    // entry is found with fewer steps than a binary search takes; a long
    // line is searched by halves.
    constexpr std::size_t kWalked = 16;
    const auto end = m_locationByElemID.cend();
    if (m_locationByElemID.size() > kWalked)
        return std::lower_bound(m_locationByElemID.cbegin(), end, elemID,
                                [](const LocationByElemID& entry, int id) { return entry.first < id; });
    auto it = m_locationByElemID.cbegin();
    while (it != end && it->first < elemID)
        ++it;
    return it;
}

const std::shared_ptr<repInstLocation>& repInstance::ElementLocationRef(const ILSCElement& element) const
{
    return ElementLocationRef(element, element.ID());
}

const std::shared_ptr<repInstLocation>& repInstance::ElementLocationRef(const ILSCElement& element, int id) const
{
    // Mostly the index stands and its entry's location holds the element
    // asked about itself: answered here, without a call. The full lookup
    // starts the same way (with the index standing it reads the same entry,
    // answers nothing without one, and the entry's location when that holds
    // the element itself), so these answers are its own; anything else (no
    // index yet, another element or none at the entry) is left to it.
    if (m_locationsIndexed) {
        const auto it = indexSlot(id);
        if (it == m_locationByElemID.cend() || it->first != id)
            return NoLocation();
        const auto& location = m_locations[static_cast<std::size_t>(it->second)];
        if (location->LSCElemPtr() == &element)
            return location;
    }
    return lookUpElementLocation(element, id);
}

const std::shared_ptr<repInstLocation>& repInstance::lookUpElementLocation(const ILSCElement& element, int id) const
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_locationsIndexed)
            buildLocationIndex();
        const auto it = indexSlot(id);
        if (it == m_locationByElemID.cend() || it->first != id)
            return NoLocation();
        const auto& location = m_locations[static_cast<std::size_t>(it->second)];
        // The element asked about itself answers without asking its ID.
        const ILSCElement* found = location->LSCElemPtr();
        if (found == &element || (found && found->ID() == id))
            return location;
        // The location's element is gone: the index is built again, where
        // a later location of the same ID may answer.
        dropLocationIndex();
    }
    return NoLocation();
}

void repInstance::buildLocationIndex() const
{
    m_locationByElemID.clear();
    m_locationByElemID.reserve(m_locations.size());
    for (std::size_t i = 0; i < m_locations.size(); ++i) {
        if (const ILSCElement* element = m_locations[i]->LSCElemPtr())
            m_locationByElemID.emplace_back(element->ID(), static_cast<int>(i));
    }
    orderLocationIndex();
}

void repInstance::orderLocationIndex() const
{
    // Ordered by ID, the first location of an ID first: the stable sort
    // keeps the line's order among equal IDs, and the others are dropped.
    // A line usually stands in ID order already, and is left as it is then.
    const auto byID = [](const LocationByElemID& a, const LocationByElemID& b) { return a.first < b.first; };
    if (!std::is_sorted(m_locationByElemID.begin(), m_locationByElemID.end(), byID))
        std::stable_sort(m_locationByElemID.begin(), m_locationByElemID.end(), byID);
    m_locationByElemID.erase(std::unique(m_locationByElemID.begin(), m_locationByElemID.end(),
                                         [](const LocationByElemID& a, const LocationByElemID& b) {
                                             return a.first == b.first;
                                         }),
                             m_locationByElemID.end());
    m_locationsIndexed = true;
    locationsChanged();
}

void repInstance::dropLocationIndex() const
{
    m_locationByElemID.clear();
    m_locationsIndexed = false;
    locationsChanged();
}

bool repInstance::AddLocation(const std::shared_ptr<ILSCElement>& element)
{
    if (!element)
        return false;
    const int count = Locations();
    int insertAt = count + 1;
    // A growing chart (a played chart) appends a new element at its end:
    // its location goes before the line's end, and, its ID being above every
    // element ID the line has seen, no location of the line has it yet.
    const bool appended = m_LSC && m_LSC->Growing() && count >= 2 && element->ID() > largestElemID()
        && m_locations.back()->LocationKind() == repInstLocation::kEnd
        && element->DisplayOrder() < m_locations.back()->DisplayOrder()
        && element->DisplayOrder() >= m_locations[static_cast<std::size_t>(count - 2)]->DisplayOrder();
    if (appended)
        insertAt = count;
    for (int slot = 1; slot <= count && !appended; ++slot) {
        const auto& location = m_locations[static_cast<std::size_t>(slot - 1)];
        if (location->ElemID() == element->ID())
            return true;
        if (element->DisplayOrder() < location->DisplayOrder()) {
            insertAt = slot;
            break;
        }
    }
    // One location per element at most, so a chart whose element order
    // grows (the played charts) lets its lines grow with it.
    const int capacity = m_LSC ? std::max(kMaxLocations, m_LSC->ElementCapacity() + 3) : kMaxLocations;
    if (count >= capacity) {
        Prompts::Warning(QStringLiteral("The instance line cannot hold more than %1 locations.").arg(capacity),
                         QStringLiteral("Illegal Operation"));
        return false;
    }
    // A growing chart's line keeps its locations for as long as it lasts.
    auto location = m_LSC && m_LSC->Growing() ? RecordMemory::Make<repInstLocation>()
                                              : std::make_shared<repInstLocation>();
    location->LinkInstance(*this);
    location->SetLSCElem(element);
    location->SetLocationKind(repInstLocation::kElement);
    if (m_LSC && m_LSC->IsInPreChart(element->DisplayOrder()))
        location->SetTemperature(korrin::Temperature::Cold);
    else
        location->SetTemperature(ChartHooks::Get().EditingTemperature());
    m_locations.insert(m_locations.begin() + (insertAt - 1), location);
    renumberFrom(insertAt);
    // No location with a live element has the ID (it would have been found
    // above), so the new one answers for it; an entry left by a location
    // whose element is gone is worked out again. The entries of the
    // locations after it move one slot on; an appended location has only
    // the line's end after it, which no entry names unless it holds an
    // element.
    if (m_locationsIndexed) {
        const auto at = indexSlot(element->ID());
        const int inserted = insertAt - 1;
        if (at != m_locationByElemID.cend() && at->first == element->ID()) {
            dropLocationIndex();
        } else if (appended && m_locations.back()->LSCElemPtr()) {
            dropLocationIndex();
        } else {
            const auto entry = m_locationByElemID.emplace(at, element->ID(), inserted);
            if (!appended) {
                for (auto it = m_locationByElemID.begin(); it != m_locationByElemID.end(); ++it) {
                    if (it != entry && it->second >= inserted)
                        ++it->second;
                }
            }
        }
    }
    if (m_largestElemID >= 0)
        m_largestElemID = std::max(m_largestElemID, element->ID());
    locationsChanged();
    return true;
}

int repInstance::largestElemID() const
{
    if (m_largestElemID < 0) {
        m_largestElemID = 0;
        for (const auto& location : m_locations)
            m_largestElemID = std::max(m_largestElemID, location->ElemID());
    }
    return m_largestElemID;
}

void repInstance::DeleteLocation(const ILSCElement& element)
{
    // Only an element's location answers for it: the line's start, the
    // prechart's end and the line's end hold no element, and their ID 0 is
    // also the ID of a construct's end marker not yet placed (a loop still
    // recorded into).
    for (int slot = 2; slot <= Locations(); ++slot) {
        const repInstLocation& location = *m_locations[static_cast<std::size_t>(slot - 1)];
        if (location.LocationKind() == repInstLocation::kElement && location.ElemID() == element.ID()) {
            letGoOf(*m_locations[static_cast<std::size_t>(slot - 1)]);
            m_locations.erase(m_locations.begin() + (slot - 1));
            renumberFrom(slot);
            dropLocationIndex();
            return;
        }
    }
}

void repInstance::CompleteLoadingLocations(repLSC& chart)
{
    CompleteLoadingLocations(ElementsByID(chart));
}

void repInstance::CompleteLoadingLocations(const ElementsByID& elements)
{
    for (const auto& location : m_locations)
        location->CompleteLoading(elements);
    dropLocationIndex();
}

QString repInstance::LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app)
{
    const QString what = QStringLiteral("instance");
    QString error;
    QString id;
    QString appObjectID;
    int position = 0;
    if (!chartxml::RequiredText(element, QStringLiteral("ID"), what, &id, &error)
        || !chartxml::RequiredText(element, QStringLiteral("AppObjID"), what, &appObjectID, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Position"), what, &position, &error))
        return error;
    const bool symbolic = xml::DescendantBool(element, QStringLiteral("Symbolic"), false);
    // The quantification, the binding and the locations stand among the
    // instance's own children: a walk for the ones a file leaves out would
    // cross every location.
    const int quantification = xml::ChildInt(element, QStringLiteral("Quantification"), kUniversal);

    auto self = weak_from_this().lock();
    std::shared_ptr<repCondition> binding;
    const QDomElement bindingElement = element.firstChildElement(QStringLiteral("Condition"));
    if (!bindingElement.isNull()) {
        binding = std::make_shared<repCondition>();
        error = binding->LoadXML(bindingElement, lsc, app);
        if (!error.isEmpty())
            return QStringLiteral("Instance %1: %2").arg(id, error);
        binding->AddInstance(self);
    }
    LocationList locations;
    const QDomElement list = element.firstChildElement(QStringLiteral("InstanceLocations"));
    if (!list.isNull()) {
        for (const QDomElement& child : xml::ChildElements(list)) {
            auto location = std::make_shared<repInstLocation>();
            error = location->LoadXML(child, self);
            if (!error.isEmpty())
                return QStringLiteral("Instance %1: %2").arg(id, error);
            locations.push_back(location);
        }
    }
    if (static_cast<int>(locations.size()) > kMaxLocations)
        return QStringLiteral("Instance %1 has more than %2 locations.").arg(id).arg(kMaxLocations);

    setIDText(id);
    m_AppObjectID = appObjectID;
    m_Position = position;
    m_Symbolic = symbolic;
    m_Quantification = quantification;
    m_BindingCondition = binding;
    written();
    m_LSC = &lsc;
    written();
    lsc.InstancesChanged();
    for (const auto& location : m_locations)
        letGoOf(*location);
    m_locations = std::move(locations);
    m_largestElemID = -1;
    dropLocationIndex();
    return QString();
}

QDomElement repInstance::SaveXML(QDomDocument& doc) const
{
    QDomElement instance = doc.createElement(QStringLiteral("Instance"));
    xml::AppendText(doc, instance, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, instance, QStringLiteral("AppObjID"), m_AppObjectID.Text());
    xml::AppendNumber(doc, instance, QStringLiteral("Position"), m_Position);
    xml::AppendBool(doc, instance, QStringLiteral("Symbolic"), m_Symbolic);
    if (m_Symbolic)
        xml::AppendNumber(doc, instance, QStringLiteral("Quantification"), m_Quantification);
    if (m_Symbolic && m_BindingCondition)
        instance.appendChild(m_BindingCondition->SaveXML(doc));
    QDomElement list = xml::AppendText(doc, instance, QStringLiteral("InstanceLocations"), QString());
    for (const auto& location : m_locations)
        list.appendChild(location->SaveXML(doc));
    return instance;
}

std::shared_ptr<repInstance> repInstance::Clone(repLSC& target) const
{
    auto copy = CloneLine(target);
    copy->m_copiedFrom = nullptr;
    copy->copyLocations(*this, nullptr);
    return copy;
}

std::shared_ptr<repInstance> repInstance::CloneLine(repLSC& target) const
{
    auto copy = CopyMemory::Make<repInstance>(target.PartBlocks(), target.PartBlocks());
    // The ID's number goes with its text, as setIDText made it.
    copy->m_ID = m_ID;
    copy->m_number = m_number;
    copy->m_AppObjectID = m_AppObjectID;
    copy->m_Position = m_Position;
    copy->m_Symbolic = m_Symbolic;
    target.LinkPart(copy->m_LSC);
    copy->m_Quantification = m_Quantification;
    if (m_BindingCondition) {
        copy->m_BindingCondition = m_BindingCondition->CloneCondition(target);
        copy->m_BindingCondition->AddInstance(copy);
    }
    for (const auto& object : m_forbiddenObjects)
        copy->AddForbiddenObject(object);
    copy->m_copiedFrom = this;
    return copy;
}

void repInstance::CompleteCopiedLocations(const ElementsByID& elements)
{
    if (const repInstance* source = std::exchange(m_copiedFrom, nullptr))
        copyLocations(*source, &elements);
}

// Inline: a chart's copy makes every location of its lines here.
inline void repInstance::copyLocation(const repInstance& source, std::size_t i, repInstLocation* room,
                                      std::size_t& made, const ElementsByID* elements, bool& ordered)
{
    const repInstLocation& from = *source.m_locations[i];
    const ILSCElement* sourceElement = from.LSCElemPtr();
    auto* location =
        new (room) repInstLocation(from, *this, sourceElement ? sourceElement->ID() : from.m_LSCElemID);
    ++made;
    if (!elements || location->m_LocationKind != repInstLocation::kElement)
        return;
    // The element is looked for first where the source's location has it;
    // the element found has the ID looked for.
    const int id = location->m_LSCElemID;
    const auto& element = elements->Find(id, sourceElement ? sourceElement->DisplayOrder() : 0);
    if (!element)
        return;
    location->SetLSCElem(element);
    ordered = ordered && (m_locationByElemID.empty() || m_locationByElemID.back().first < id);
    m_locationByElemID.emplace_back(id, static_cast<int>(i));
}

void repInstance::CompleteCopiedLocations(repInstance* const* lines, std::size_t count, const ElementsByID& elements)
{
    // The lines waiting for their locations whose lists take their room
    // from the same blocks (the copy's): all their locations are made in
    // one block of those. Any other line is given its own.
    struct Pending {
        repInstance* line;
        const repInstance* source;
        std::size_t size;
        // The line's index entries came in ascending ID order, so need no
        // ordering.
        bool ordered;
    };
    constexpr std::size_t kMost = 32;
    std::array<Pending, kMost> pending;
    std::size_t waiting = 0;
    CopyMemory::Blocks* memory = nullptr;
    std::size_t total = 0;
    for (std::size_t n = 0; n < count; ++n) {
        repInstance* line = lines[n];
        if (!line || !line->m_copiedFrom)
            continue;
        if (waiting == 0)
            memory = line->m_locations.get_allocator().Memory();
        if (waiting == kMost || line->m_locations.get_allocator().Memory() != memory) {
            line->CompleteCopiedLocations(elements);
            continue;
        }
        const repInstance* source = std::exchange(line->m_copiedFrom, nullptr);
        const std::size_t size = source->m_locations.size();
        pending[waiting++] = Pending{line, source, size, true};
        total += size;
        line->m_locationByElemID.clear();
        line->m_locationByElemID.reserve(size);
        line->m_locations.reserve(size);
    }
    // Each line's locations follow the last line's in the block.
    std::shared_ptr<repInstLocation[]> block;
    if (total) {
        block = CopyMemory::MakeArrayFilled<repInstLocation>(
            memory, total, [&](repInstLocation* items, std::size_t& made) {
                for (std::size_t n = 0; n < waiting; ++n) {
                    Pending& each = pending[n];
                    repInstance& line = *each.line;
                    bool ordered = true;
                    for (std::size_t i = 0; i < each.size; ++i)
                        line.copyLocation(*each.source, i, items + made, made, &elements, ordered);
                    each.ordered = ordered;
                }
            });
    }
    repInstLocation* next = block.get();
    for (std::size_t n = 0; n < waiting; ++n) {
        Pending& each = pending[n];
        for (std::size_t i = 0; i < each.size; ++i)
            each.line->m_locations.emplace_back(block, next++);
        // Entries in strictly ascending ID order are what the ordering
        // would leave.
        if (each.ordered)
            each.line->m_locationsIndexed = true;
        else
            each.line->orderLocationIndex();
        each.line->locationsChanged();
    }
}

void repInstance::copyLocations(const repInstance& source, const ElementsByID* elements)
{
    // A chart is copied for every live copy of it, so its lines' locations
    // are made in one block (from the blocks the line's lists take their
    // room from): each location is a share of the block.
    const std::size_t count = source.m_locations.size();
    if (elements) {
        m_locationByElemID.clear();
        m_locationByElemID.reserve(count);
    }
    // The index's entries are taken as the locations are made and
    // resolved. A line usually meets its elements in ascending ID order:
    // entries taken so need no ordering.
    bool ordered = true;
    if (count) {
        auto block = CopyMemory::MakeArrayFilled<repInstLocation>(
            m_locations.get_allocator().Memory(), count, [&](repInstLocation* items, std::size_t& made) {
                for (std::size_t i = 0; i < count; ++i)
                    copyLocation(source, i, items + i, made, elements, ordered);
            });
        m_locations.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            m_locations.emplace_back(block, &block[i]);
    }
    if (elements) {
        // Entries in strictly ascending ID order are what the ordering
        // would leave.
        if (ordered)
            m_locationsIndexed = true;
        else
            orderLocationIndex();
    }
    locationsChanged();
}

void repInstance::renumberFrom(int slot)
{
    for (int i = std::max(slot, 1); i <= Locations(); ++i)
        m_locations[static_cast<std::size_t>(i - 1)]->SetOrder(i);
}

int repInstance::GrpKind() const
{
    return korrin::GrpKind::Instance;
}

bool repInstance::SupportMenuOption(int option) const
{
    if (option == MenuOption::Delete)
        return true;
    if (option == MenuOption::SymbolicAndExact)
        return ObjectClass() != nullptr;
    return false;
}

void repInstance::SetIsSymbolic(bool symbolic)
{
    if (symbolic) {
        ChartHooks::Get().SymbolizeInstance(*this);
        return;
    }
    m_BindingCondition.reset();
    ClearForbiddenObjects();
    m_Symbolic = false;
    written();
    if (m_LSC)
        m_LSC->InstancesChanged();
}

void repInstance::SymbolizeFinished(bool symbolicSuccess)
{
    m_Symbolic = symbolicSuccess;
    written();
    if (m_LSC)
        m_LSC->InstancesChanged();
}

} // namespace korrin
