// A named run of up to 1000 events in run order, and its file: the
// document element Run with ID, Name and RunEvents, written without
// declaration, attributes or whitespace between elements.
#pragma once

#include "XmlUtil.h"
#include "model/ItemNames.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ItemDigest;
class clsRunEvent;

class clsRun {
public:
    static constexpr int kCapacity = 1000;
    // The largest run file read: room for a full run whose every event is
    // as long as the longest event a peer may send (64 KiB).
    static constexpr xml::FileLimit kFileLimit{"run", qint64(64) * 1024 * 1024};

    // A run file loaded for LoadXML: its events are read one at a time
    // while LoadXML walks them, and reading stops at the first event past
    // the capacity.
    static xml::LoadResult OpenFile(const QString& path);

    int ID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    QString Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }

    // The number of events.
    int RunEvents() const { return static_cast<int>(m_events.size()); }
    // The event at position 1..RunEvents(); nullptr outside.
    std::shared_ptr<clsRunEvent> RunEvent(int index) const;
    // Replaces the event at a position (the count and the IDs stay); an
    // index outside 1..RunEvents() or no event is ignored.
    void SetRunEvent(int index, const std::shared_ptr<clsRunEvent>& event);
    bool IsFull() const { return RunEvents() >= kCapacity; }
    // Gives the event the next ID and appends it; false (nothing changed)
    // when the run is full or there is no event.
    bool AddRunEvent(const std::shared_ptr<clsRunEvent>& event);
    // 1 + the largest ID of the run's events; 1 for an empty run.
    int NextRunEventID() const;
    // Removes every event; ID and Name stay.
    void Clean()
    {
        m_events.clear();
        m_noted.clear();
    }
    // Keeps only the send events of external senders, in order, with
    // their IDs.
    void DeleteSystemReactions();

    // A new Run element (not attached) with all its children.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Adds every value SaveXML writes (clsRunEvent::Digest).
    void Digest(ItemDigest& digest) const;
    // Reads the first Run element of the document and appends its events
    // (renumbered from NextRunEventID). A document without Run, ID or
    // Name, with a number that is not a whole 16-bit number, an event that
    // does not read (clsRunEvent::LoadXML) or more events than the run can
    // still take is refused: error text, run unchanged.
    QString LoadXML(const QDomDocument& doc);

    // The whole run file as text: the Run element, then the record of what
    // each object and member it names means (model/ItemNames.h).
    QString FileText() const;
    // Why the run cannot be written so that it reads back: the first of its
    // name and its events' values that holds a character XML cannot carry
    // ("event 3: its value holds the character U+0001"); empty when it can.
    QString Unwritable() const;
    // Takes every event's objects, property and method again from the
    // loaded application (clsRunEvent::Rebind), all or none: an error
    // naming the first event and what the application lacks, the run
    // unchanged.
    // Each event's objects and members are first found by what they mean
    // (ItemNames): one whose number another item holds now follows its
    // item to its number now, and `moved`, when given, gains a line for
    // each ("the property Colour of GUI object Display, now 3 (event 2)");
    // one the application holds under no number, or under several, is an
    // error naming it.
    QString Rebind(QStringList* moved = nullptr);
    // What the last LoadXML followed to other numbers, and the lines of the
    // references it could not be sure of ("Event 3: property 2 of 2,
    // written for ..."), kept as read.
    bool FollowedOnRead() const { return m_followedOnRead; }
    const QStringList& UnsureOnRead() const { return m_unsureOnRead; }
    // What the events' objects and members mean, each once: the run file's
    // record of names.
    std::vector<ItemNames::Entry> NameEntries() const;
    // The numbers of what the events name as they stood when the run last
    // noted them (each event as it was added or read, and NoteNames): an
    // item whose number changed since, under the same words, moved,
    // whatever moved it (a rebind that followed it, or a merge that gave
    // the item itself another number). A line each, "the property Colour
    // of GUI object Display, now 3 (events 1, 2)"; NoteNames takes the
    // numbers as they are now.
    QStringList MovedSinceNoted() const;
    void NoteNames();

private:
    int m_id = 0;
    QString m_name;
    std::vector<std::shared_ptr<clsRunEvent>> m_events;
    bool m_followedOnRead = false;
    QStringList m_unsureOnRead;
    // The references noted, by the words of what they named.
    QHash<QString, QSet<AppItemRef>> m_noted;
    void note(const clsRunEvent& event);
};

} // namespace korrin
