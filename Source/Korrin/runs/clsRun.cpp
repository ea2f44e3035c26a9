/*
 * Keeps a run's events in order and converts them to and from the run file. Positions count from 1
 * while the vector counts from 0, so each access subtracts 1. LoadXML and Rebind do all work that
 * can fail on local copies and change the run only at the end, which is what leaves it unchanged
 * on an error. Beside the events, m_noted remembers which numbers stood behind each name when an
 * event was added or replaced; MovedSinceNoted compares the events with it, and NoteNames starts
 * the memory afresh.
 */
#include "clsRun.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "clsRunEvent.h"
#include "core/ItemDigest.h"
#include "core/Singletons.h"
#include "model/ItemNames.h"
#include "model/repRepository.h"
#include "application/repApplication.h"

#include <QDomDocument>
#include <QHash>
#include <QSet>
#include <QDomElement>

#include <algorithm>
#include <limits>

namespace korrin {

std::shared_ptr<clsRunEvent> clsRun::RunEvent(int index) const
{
    if (index < 1 || index > RunEvents())
        return nullptr;
    return m_events[static_cast<size_t>(index - 1)];
}

void clsRun::SetRunEvent(int index, const std::shared_ptr<clsRunEvent>& event)
{
    if (!event || index < 1 || index > RunEvents())
        return;
    m_events[static_cast<size_t>(index - 1)] = event;
    // Adds the new event's references; those of the replaced event stay noted until NoteNames or
    // Clean. The event keeps the ID it brings.
    note(*event);
}

bool clsRun::AddRunEvent(const std::shared_ptr<clsRunEvent>& event)
{
    if (!event || IsFull())
        return false;
    // Set on the shared object itself, so the caller sees the new ID through its own pointer.
    event->SetID(NextRunEventID());
    m_events.push_back(event);
    note(*event);
    return true;
}

int clsRun::NextRunEventID() const
{
    // The largest ID is searched for, since the last event need not hold it: IDs 4, 9, 2 give 10.
    // Nothing is stored, so the gaps DeleteSystemReactions leaves are not filled, but removing the
    // event with the largest ID makes that number available again.
    int largest = 0;
    for (const auto& e : m_events)
        largest = std::max(largest, e->ID());
    return largest + 1;
}

void clsRun::DeleteSystemReactions()
{
    // An event without a sender is removed too; the null test has to stand before IsExternal.
    std::erase_if(m_events, [](const std::shared_ptr<clsRunEvent>& e) {
        return e->Event() != MessageEvent::Send || !e->FromObj() || !e->FromObj()->IsExternal();
    });
}

void clsRun::Digest(ItemDigest& digest) const
{
    digest.Add(m_id);
    digest.Add(m_name);
    // The count goes in ahead of the events, so the number of events is itself part of the digest,
    // even when it is 0.
    digest.Add(static_cast<long long>(m_events.size()));
    for (const auto& e : m_events)
        e->Digest(digest);
}

QDomElement clsRun::SaveXML(QDomDocument& doc) const
{
    QDomElement run = doc.createElement(QStringLiteral("Run"));
    // ID and Name have to come before RunEvents: LoadXML takes the first element of each name and
    // refuses the run when that one lies inside an event.
    xml::AppendNumber(doc, run, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, run, QStringLiteral("Name"), m_name);
    QDomElement events = doc.createElement(QStringLiteral("RunEvents"));
    run.appendChild(events);
    for (const auto& e : m_events)
        events.appendChild(e->SaveXML(doc));
    return run;
}

QString clsRun::LoadXML(const QDomDocument& doc)
{
    const QDomElement run = doc.documentElement().tagName() == QLatin1String("Run")
                                ? doc.documentElement()
                                : xml::FirstDescendant(doc, QStringLiteral("Run"));
    if (run.isNull())
        return QStringLiteral("The file holds no run.");
    // The run's own ID stands before RunEvents, whose events hold IDs too.
    const QDomElement idElement = xml::FirstDescendant(run, QStringLiteral("ID"));
    const QDomElement nameElement = xml::FirstDescendant(run, QStringLiteral("Name"));
    // The parent test catches a run without an ID of its own, where the search would otherwise
    // deliver the ID of its first event.
    if (idElement.isNull() || nameElement.isNull() || idElement.parentNode() != run
        || nameElement.parentNode() != run)
        return QStringLiteral("The run has no ID or no name.");
    bool ok = false;
    const int id = idElement.text().trimmed().toInt(&ok, 10);
    // The number is read as an int and then held to 16 bits: 32767 is taken, 32768 refused.
    if (!ok || id < std::numeric_limits<qint16>::min() || id > std::numeric_limits<qint16>::max())
        return QStringLiteral("The run's ID \"%1\" is not a number.").arg(idElement.text());

    std::vector<std::shared_ptr<clsRunEvent>> read;
    // What the file records its numbers meant: a number whose item holds
    // another number now follows it as each event is read.
    const ItemNames::Following following =
        ItemNames::Follow(ItemNames::Read(ItemNames::SectionOf(run)), *Singletons::Get<repRepository>().Application());
    QStringList unsure;
    bool followed = false;
    if (const QDomElement events = xml::FirstDescendant(run, QStringLiteral("RunEvents")); !events.isNull()) {
        // The new events are appended to those already held. With 990 in the run the room is 10
        // and the eleventh element is refused; room equals kCapacity only for an empty run, which
        // decides the wording of the error.
        const int room = kCapacity - RunEvents();
        // Reading stops at the first event the run has no room for.
        QHash<int, int> ids;
        const QString error = xml::ForEachChildElement(events, [&](const QDomElement& element) {
            const int position = static_cast<int>(read.size()) + 1;
            QDomElement child = element;
            if (!following.empty()) {
                // A copied QDomElement still refers to the same node, so a deep clone is needed to
                // keep Rewrite from changing the caller's document. The rewriting comes before the
                // event's LoadXML, which thus sees the current numbers.
                child = element.cloneNode(true).toElement();
                if (ItemNames::Rewrite(child, following, QStringLiteral("Event %1").arg(position), unsure))
                    followed = true;
            }
            if (position > room)
                return room == kCapacity
                           ? QStringLiteral("The run holds more than %1 events, the most a run holds.").arg(kCapacity)
                           : QStringLiteral("The file holds more than the %1 events the run has room for.").arg(room);
            auto event = std::make_shared<clsRunEvent>();
            if (const QString problem = event->LoadXML(child); !problem.isEmpty())
                return QStringLiteral("Event %1: %2").arg(position).arg(problem);
            // The run's window finds an event by its ID.
            if (const auto other = ids.constFind(event->ID()); other != ids.cend())
                return QStringLiteral("Event %1: the ID %2 is held by event %3 too.")
                    .arg(position)
                    .arg(event->ID())
                    .arg(other.value());
            // Maps an ID to the position that holds it, for the error text: IDs 1, 2, 1 are
            // refused at event 3, naming event 1.
            ids.insert(event->ID(), position);
            read.push_back(event);
            return QString();
        });
        if (!error.isEmpty())
            return error;
    }

    m_id = id;
    m_name = nameElement.text();
    // Cannot fail, as the room was checked above. Each event gets a new ID, so the file's IDs are
    // not kept: if the run's largest ID is 7, the first event read becomes 8.
    for (const auto& event : read)
        AddRunEvent(event);
    m_unsureOnRead = unsure;
    m_followedOnRead = followed;
    return QString();
}

namespace {

// The key of m_noted. Noting and comparing both have to build it here, or the same item would not
// be found again.
QString wordsOf(const ItemNames::Entry& entry)
{
    return entry.of.isEmpty() ? entry.name : entry.name + QStringLiteral(" of ") + entry.of;
}

} // namespace

void clsRun::note(const clsRunEvent& event)
{
    std::vector<ItemNames::Entry> entries;
    event.NameEntries(entries);
    // A set, because the same words may stand for several numbers, and MovedSinceNoted passes over
    // such words.
    for (const ItemNames::Entry& entry : entries)
        m_noted[wordsOf(entry)].insert(entry.ref);
}

void clsRun::NoteNames()
{
    // Without this the old number would stay beside the new one, and the item would be passed over
    // as ambiguous from then on.
    m_noted.clear();
    for (const auto& e : m_events)
        note(*e);
}

QStringList clsRun::MovedSinceNoted() const
{
    // A line for each item, with the events that name it, in event order.
    QStringList lines;
    QHash<QString, QStringList> events;
    for (int i = 1; i <= RunEvents(); ++i) {
        std::vector<ItemNames::Entry> entries;
        RunEvent(i)->NameEntries(entries);
        for (const ItemNames::Entry& entry : entries) {
            const QString words = wordsOf(entry);
            const auto noted = m_noted.constFind(words);
            // Words several numbers held tell nothing of a move.
            if (noted == m_noted.constEnd() || noted->size() != 1 || noted->contains(entry.ref))
                continue;
            // If the words were noted with number 2 alone and the event now names 5, the line ends
            // in "now 5".
            const QString line = QStringLiteral("the %1, now %2")
                                     .arg(words, entry.ref.kind == AppItemKind::Item ? entry.ref.item : entry.ref.member);
            if (!events.contains(line))
                lines << line;
            // The hash has no order of its own, so lines keeps the order of first appearance. An
            // event that names the item twice is listed once.
            QStringList& named = events[line];
            if (!named.contains(QString::number(i)))
                named << QString::number(i);
        }
    }
    for (QString& line : lines) {
        // The lookup has to come before the line is extended, since the hash is keyed by the line
        // without its event numbers.
        const QStringList& named = events[line];
        line += (named.size() == 1 ? QStringLiteral(" (event %1)") : QStringLiteral(" (events %1)"))
                    .arg(named.join(QStringLiteral(", ")));
    }
    return lines;
}

std::vector<ItemNames::Entry> clsRun::NameEntries() const
{
    std::vector<ItemNames::Entry> entries;
    for (const auto& e : m_events)
        e->NameEntries(entries);
    // Each reference once, in the order of the events.
    std::vector<ItemNames::Entry> once;
    QSet<AppItemRef> seen;
    for (auto& entry : entries)
        if (!seen.contains(entry.ref)) {
            // Recorded before the move below, which may leave the entry's strings empty. The first
            // entry of a reference is the one kept.
            seen.insert(entry.ref);
            once.push_back(std::move(entry));
        }
    return once;
}

QString clsRun::FileText() const
{
    QDomDocument doc;
    QDomElement run = SaveXML(doc);
    if (const QDomElement names = ItemNames::Write(doc, NameEntries()); !names.isNull())
        run.appendChild(names);
    doc.appendChild(run);
    return xml::DocumentText(doc);
}

xml::LoadResult clsRun::OpenFile(const QString& path)
{
    return xml::LoadFile(path, kFileLimit, {QStringLiteral("RunEvents")});
}

QString clsRun::Unwritable() const
{
    if (const QString c = xml::UnwritableCharacter(m_name); !c.isEmpty())
        return QStringLiteral("the run's name holds the character %1").arg(c);
    for (int i = 1; i <= RunEvents(); ++i) {
        if (const QString problem = RunEvent(i)->Unwritable(); !problem.isEmpty())
            return QStringLiteral("event %1: %2").arg(i).arg(problem);
    }
    return QString();
}

QString clsRun::Rebind(QStringList* moved)
{
    // What each event's objects and members mean, found in the application
    // now: an item another number holds now is followed there.
    const ItemNames::Following following =
        ItemNames::Follow(NameEntries(), *Singletons::Get<repRepository>().Application());
    std::vector<clsRunEvent> rebound;
    rebound.reserve(m_events.size());
    QStringList followed;
    for (int i = 1; i <= RunEvents(); ++i) {
        // A copy of the event, not of the pointer: an error at event 5 must leave events 1 to 4 as
        // they were.
        clsRunEvent copy = *RunEvent(i);
        QStringList lines;
        if (const QString problem = copy.Rebind(following, &lines); !problem.isEmpty())
            return QStringLiteral("event %1 (%2): %3").arg(i).arg(RunEvent(i)->ListLine(), problem);
        for (const QString& line : lines) {
            const QString named = line + QStringLiteral(" (event %1)").arg(i);
            followed << named;
        }
        rebound.push_back(std::move(copy));
    }
    // Assigned into the existing objects, so pointers held elsewhere see the rebound event. The
    // names are not noted again, so MovedSinceNoted can still tell what moved.
    for (int i = 1; i <= RunEvents(); ++i)
        *m_events[static_cast<size_t>(i - 1)] = std::move(rebound[static_cast<size_t>(i - 1)]);
    if (moved)
        *moved << followed;
    return QString();
}

} // namespace korrin
