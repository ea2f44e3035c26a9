/*
 * Keeps references to application items pointing at the same things when the application's numbers
 * change between saving a file and reading it. On saving, Of puts each numbered reference into
 * words (kind, name and, for a member, its owner) and Write stores them as a section of the file.
 * On reading, a ReadScope takes that section through SectionOf and Read, and Follow compares the
 * words with what the application holds now, sorting each changed entry into moved, unsure or
 * dangling. While the scope is open, the static Followed hands readers a rewritten copy of each
 * element, made by Rewrite through ItemIndex::FollowUses. The open scope is one shared pointer, so
 * scopes must close in the reverse order of their opening.
 */
#include "model/ItemNames.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ItemIndex.h"
#include "model/repRepository.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSet>

namespace korrin {

namespace {

// ItemIndex::PlainElements lists the same two names and the entry's children, so a change here has
// to be made there too, and files already saved carry the old names.
const QString kSection = QStringLiteral("ItemNames");
const QString kEntry = QStringLiteral("ItemName");

// Members are numbered within an owner, so they need both an item and a number to be found. A
// library's function also has a number but does not count here, as no entry is kept for it.
bool isMember(AppItemKind kind)
{
    return kind == AppItemKind::Property || kind == AppItemKind::Method;
}

// A reference as a file may write it (blanks, a member's "02"), as the
// entries key it.
AppItemRef keyOf(const AppItemRef& ref)
{
    // The member stays empty for every other kind, so that stray text there cannot make two keys
    // of one item.
    AppItemRef key{ref.kind, ref.item.trimmed(), QString()};
    if (isMember(ref.kind)) {
        // "02" and " 2 " both become "2", the form Follow gets from QString::number. Text that is
        // no number is kept trimmed, so it still matches itself.
        const std::optional<int> number = xml::ParseInt(ref.member.trimmed());
        key.member = number ? QString::number(*number) : ref.member.trimmed();
    }
    return key;
}

// The IDs of the objects, classes and types the application holds, by
// Describe's words.
QHash<QString, QStringList> itemsByWords(const repApplication& app)
{
    // The words must be spelled exactly as Describe spells them, since Follow looks up recorded
    // names here. The kind in front keeps a GUI object Lamp apart from a class Lamp. Two classes
    // both named Lamp share one key with two IDs, which Follow then takes as unsure.
    QHash<QString, QStringList> items;
    const auto add = [&items](const QString& words, const QString& id) {
        QStringList& ids = items[words];
        if (!ids.contains(id))
            ids << id;
    };
    for (int i = 1; i <= app.GUIObjects(); ++i)
        add(QStringLiteral("GUI object ") + app.GUIObject(i)->strName(), app.GUIObject(i)->ID());
    for (int i = 1; i <= app.IntObjects(); ++i)
        add(QStringLiteral("internal object ") + app.IntObject(i)->strName(), app.IntObject(i)->ID());
    for (int i = 1; i <= app.Classes(); ++i)
        add(QStringLiteral("class ") + app.Class(i)->strName(), app.Class(i)->ID());
    for (int i = 1; i <= app.AppTypes(); ++i)
        add(QStringLiteral("type ") + app.AppType(i)->Name(), app.AppType(i)->ID());
    return items;
}

std::shared_ptr<IAppObject> ownerOf(const repApplication& app, const QString& id)
{
    // Objects are tried before classes. A type has no members and is not looked for, so the result
    // can be null and callers must test it.
    if (auto object = app.GetAppObjectByID(id))
        return object;
    return app.GetClassByID(id);
}

QString recorded(const ItemNames::Entry& entry)
{
    // For a member named "method Press" of "class Button" this gives "method Press of class
    // Button"; an item has no owner and gives its name alone.
    return entry.of.isEmpty() ? entry.name : entry.name + QStringLiteral(" of ") + entry.of;
}

ItemNames::ReadScope*& openScope()
{
    // Returned by reference so that a ReadScope can set and restore it. It is null while no scope
    // is open, and it is one for the whole program, so scopes and the readers they serve belong on
    // one thread.
    static ItemNames::ReadScope* open = nullptr;
    return open;
}

} // namespace

QString ItemNames::ObjectWords(const IAppObject& object)
{
    // These prefixes must stay the same as those in itemsByWords, or the words of one would not be
    // found in the other. An object of none of the three kinds gives an empty string.
    if (dynamic_cast<const repGUIObject*>(&object))
        return QStringLiteral("GUI object ") + object.strName();
    if (dynamic_cast<const repInternalObject*>(&object))
        return QStringLiteral("internal object ") + object.strName();
    if (dynamic_cast<const repClass*>(&object))
        return QStringLiteral("class ") + object.strName();
    return QString();
}

std::vector<ItemNames::Entry> ItemNames::Of(const std::vector<AppItemRef>& refs, const repApplication& app)
{
    std::vector<Entry> entries;
    QSet<AppItemRef> seen;
    for (const AppItemRef& ref : refs) {
        // Follow can look up objects, classes, types and their members, so an entry for a library
        // or its function would have nothing to be matched with.
        if (ref.kind == AppItemKind::Library || ref.kind == AppItemKind::Function)
            continue;
        const AppItemRef key = keyOf(ref);
        if (key.item.isEmpty() || seen.contains(key))
            continue;
        // Marked before the tests below, so that a reference that yields no entry is not described
        // again each time it recurs.
        seen.insert(key);
        // The test is for the item itself; a property or method of a fixed object goes on and gets
        // its entry.
        if (ref.kind == AppItemKind::Item && repRepository::FixedObjectOf(key.item) != FixedObject::None)
            continue;
        Entry entry{key, app.Describe(key), QString()};
        // A reference that names nothing now has no words to record. Without an entry Follow
        // leaves it alone, and it stays as it was written.
        if (entry.name.isEmpty())
            continue;
        if (isMember(key.kind)) {
            entry.of = app.Describe(AppItemRef{AppItemKind::Item, key.item, QString()});
            // The owner's words are what Follow searches by when the owner has taken another ID,
            // so a member without them is left out.
            if (entry.of.isEmpty())
                continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

QDomElement ItemNames::Write(QDomDocument& doc, const std::vector<Entry>& entries)
{
    // A null element tells the caller there is no section to add, which keeps an empty one out of
    // the file.
    if (entries.empty())
        return QDomElement();
    QDomElement section = doc.createElement(kSection);
    for (const Entry& entry : entries) {
        QDomElement e = doc.createElement(kEntry);
        xml::AppendText(doc, e, QStringLiteral("ID"), entry.ref.item);
        // Number and Of are written for members alone, and Read relies on that: the presence of
        // Number is what marks an entry as a member.
        if (isMember(entry.ref.kind))
            xml::AppendText(doc, e, QStringLiteral("Number"), entry.ref.member);
        xml::AppendText(doc, e, QStringLiteral("Name"), entry.name);
        if (isMember(entry.ref.kind))
            xml::AppendText(doc, e, QStringLiteral("Of"), entry.of);
        section.appendChild(e);
    }
    return section;
}

// Looks among the direct children of the root. The result is null for a file without the record,
// and ReadScope then follows nothing.
QDomElement ItemNames::SectionOf(const QDomElement& root)
{
    return root.isNull() ? QDomElement() : root.firstChildElement(kSection);
}

std::vector<ItemNames::Entry> ItemNames::Read(const QDomElement& section)
{
    std::vector<Entry> entries;
    for (QDomElement e = section.firstChildElement(kEntry); !e.isNull(); e = e.nextSiblingElement(kEntry)) {
        Entry entry;
        entry.ref.item = e.firstChildElement(QStringLiteral("ID")).text().trimmed();
        entry.name = e.firstChildElement(QStringLiteral("Name")).text();
        // Without an ID there is no reference to match, and without a name nothing to compare, so
        // such an entry is passed over and the rest are still read.
        if (entry.ref.item.isEmpty() || entry.name.isEmpty())
            continue;
        const QDomElement number = e.firstChildElement(QStringLiteral("Number"));
        if (!number.isNull()) {
            // The kind is not stored, so it is taken from the words: "method Press" with a Number
            // is a method, and any other name with a Number is a property. Changing how methods
            // are described would turn entries of saved files into properties.
            entry.ref.kind = entry.name.startsWith(QStringLiteral("method ")) ? AppItemKind::Method
                                                                              : AppItemKind::Property;
            entry.ref.member = number.text();
            entry.of = e.firstChildElement(QStringLiteral("Of")).text();
        }
        // Done after the kind is set, because keyOf drops the member of a reference that is not a
        // property or method. The result is in the form To and Unsure look up.
        entry.ref = keyOf(entry.ref);
        entries.push_back(std::move(entry));
    }
    return entries;
}

ItemNames::Following ItemNames::Follow(const std::vector<Entry>& entries, const repApplication& app)
{
    Following following;
    // Built once, when a number no longer names what it was written for.
    std::optional<QHash<QString, QStringList>> items;
    const auto holding = [&](const QString& words) -> QStringList {
        if (!items)
            items = itemsByWords(app);
        return items->value(words);
    };
    for (const Entry& entry : entries) {
        const AppItemRef& ref = entry.ref;
        const bool member = isMember(ref.kind);
        const QString now = app.Describe(ref);
        const QString ownerNow = member ? app.Describe(AppItemRef{AppItemKind::Item, ref.item, QString()}) : QString();
        // For a member both halves must agree. Property 3 of ID2001 may still be called the same
        // while ID2001 has become another class, and then the match is accidental and the search
        // below goes on.
        if (now == entry.name && (!member || ownerNow == entry.of))
            continue;
        // Where the words are now: an item's IDs, or a member's numbers on
        // the objects or classes of its owner's words (the owner of the
        // file's ID when no item holds those words any more).
        QStringList found;
        if (!member) {
            // If the file wrote ID2001 for "class Lamp" and class Lamp is ID2005 now, this gives
            // ID2005 alone, and the reference moves there.
            found = holding(entry.name);
        } else {
            QStringList owners = holding(entry.of);
            // An owner that was renamed is not found by its words, so the ID in the file is tried
            // instead, provided that something holds it.
            if (owners.isEmpty() && !ownerNow.isEmpty())
                owners << ref.item;
            for (const QString& ownerID : owners) {
                const std::shared_ptr<IAppObject> owner = ownerOf(app, ownerID);
                if (!owner)
                    continue;
                // The loop counts positions from 1, while the number a reference carries is the
                // member's own ID, which may differ from its position.
                const int count = ref.kind == AppItemKind::Property ? owner->AppProperties() : owner->AppMethods();
                for (int i = 1; i <= count; ++i) {
                    const int number = ref.kind == AppItemKind::Property ? owner->AppProperty(i)->ID()
                                                                         : owner->AppMethod(i)->ID();
                    // What is gathered is numbers, not owners: if two classes of the same words
                    // both have the property as number 3, found holds one "3" and the answer is
                    // still clear. The owner's ID is not answered here, as it is a reference of
                    // its own.
                    if (repApplication::DescribeMember(*owner, ref.kind, number) == entry.name
                        && !found.contains(QString::number(number)))
                        found << QString::number(number);
                }
            }
        }
        if (found.size() == 1) {
            const QString to = found.first();
            // A member can keep its number while its owner moves or is renamed. Property 3, found
            // again as 3, needs no rewriting and is no cause for doubt, so it goes into neither
            // table.
            if (to != (member ? ref.member : ref.item)) {
                following.m_to.insert(ref, to);
                following.m_words.insert(ref, recorded(entry));
            }
            continue;
        }
        if (found.isEmpty() && now.isEmpty())
            continue; // names nothing now: it dangles, as a reference read that names nothing
        // Two cases are left: the words are gone and something else holds the number, or several
        // candidates hold the words. Choosing one could silently point the reference at the wrong
        // item, so the reason is kept for the user and the number stays as written.
        following.m_unsure.insert(
            ref, found.isEmpty()
                     ? QStringLiteral("written for the %1; the %2 holds the number now").arg(recorded(entry), now)
                     : QStringLiteral("written for the %1, whose name %2 items hold now")
                           .arg(recorded(entry))
                           .arg(found.size()));
    }
    return following;
}

std::optional<QString> ItemNames::Following::To(const AppItemRef& ref) const
{
    if (m_to.isEmpty())
        return std::nullopt;
    // The text of the file is brought to key form first, so a reference written "02" finds the
    // entry for "2". No value means that the reference is to be left as it stands.
    const auto to = m_to.constFind(keyOf(ref));
    return to == m_to.constEnd() ? std::nullopt : std::optional<QString>(to.value());
}

QString ItemNames::Following::Unsure(const AppItemRef& ref) const
{
    return m_unsure.isEmpty() ? QString() : m_unsure.value(keyOf(ref));
}

QString ItemNames::Following::Moved(const AppItemRef& ref) const
{
    const AppItemRef key = keyOf(ref);
    const auto to = m_to.constFind(key);
    // Reads, for example, "the class Lamp, now ID2005"; empty when the reference did not move.
    return to == m_to.constEnd() ? QString()
                                 : QStringLiteral("the %1, now %2").arg(m_words.value(key), to.value());
}

// Returns whether at least one reference was rewritten, and adds to unsure without clearing it, so
// one list can gather the doubts of many elements. The element is changed in place, and QDom
// handles share their node, so a caller that must keep the original has to pass a copy.
bool ItemNames::Rewrite(QDomElement& element, const Following& following, const QString& user, QStringList& unsure)
{
    bool rewritten = false;
    ItemIndex::FollowUses(
        element,
        [&](const AppItemUse& use) -> std::optional<QString> {
            if (std::optional<QString> to = following.To(use.ref)) {
                rewritten = true;
                return to;
            }
            if (const QString why = following.Unsure(use.ref); !why.isEmpty()) {
                const QString line = use.user + QStringLiteral(": ") + ItemIndex::Label(use.ref) + QStringLiteral(", ")
                                     + why;
                // A chart may name the same item many times; the user, the reference and the
                // reason make the same line each time, and it is reported once.
                if (!unsure.contains(line))
                    unsure << line;
            }
            return std::nullopt;
        },
        user);
    return rewritten;
}

// The outer scope is saved in the initialiser, before the body replaces it with this one.
ItemNames::ReadScope::ReadScope(const QDomElement& root, const repApplication& app) : m_previous(openScope())
{
    const QDomElement section = SectionOf(root);
    if (!section.isNull())
        m_following = Follow(Read(section), app);
    // Set last, so that Followed finds the scope with its table complete. With nested scopes the
    // innermost one alone answers.
    openScope() = this;
}

ItemNames::ReadScope::~ReadScope()
{
    // Gives the outer scope its place back, or null when there was none. Closing an outer scope
    // before an inner one would leave the pointer on a scope that is gone.
    openScope() = m_previous;
}

QDomElement ItemNames::ReadScope::Followed(const QDomElement& element)
{
    ReadScope* scope = openScope();
    // With nothing to follow the caller gets its own element back, uncopied, so files without a
    // record cost no cloning.
    if (!scope || scope->m_following.empty() || element.isNull())
        return element;
    // A deep copy, so that the document being read keeps the numbers it was written with. The copy
    // has no parent or siblings, so a reader must take what it needs from inside the element.
    QDomElement copy = element.cloneNode(true).toElement();
    // The moved mark is set and not cleared here, so one rewritten element is enough to mark the
    // whole reading.
    if (Rewrite(copy, scope->m_following, QString(), scope->m_unsure))
        scope->m_moved = true;
    return copy;
}

} // namespace korrin
