/*
 * Works out which references held by the work would change meaning under a change of the
 * application, and words the result for the user. Changes walks the uses the index gives, asks the
 * model what each reference names now and the caller's function what it would name afterwards, and
 * gathers the users of those that differ. ClassChanges supplies that function for a change of
 * class by trying the class on the object itself. Lines turns the result into text.
 */
#include "application/ItemMeanings.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "model/ChartHooks.h"
#include "model/ItemIndex.h"

#include <QHash>

namespace korrin {

std::vector<ItemMeanings::Change> ItemMeanings::Changes(const repApplication& now, const After& after,
                                                      const std::function<bool(const AppItemRef&)>& which)
{
    std::vector<Change> changes;
    const auto& uses = ChartHooks::Get().ItemUses;
    if (!uses)
        return changes;
    // Each reference is compared once: its change's position, or -1 for a
    // reference that keeps its meaning.
    QHash<AppItemRef, int> seen;
    // The filters come before the lookup in `seen`, so a reference left out is never described.
    for (const AppItemUse& use : uses()) {
        if (const ItemHolders::Holder* holder = ItemHolders::Find(use.holder); holder && holder->release)
            continue;
        if (which && !which(use.ref))
            continue;
        if (const auto known = seen.constFind(use.ref); known != seen.cend()) {
            if (known.value() >= 0) {
                // Found by position, not by a kept pointer, since a later push_back may move the
                // elements.
                QStringList& users = changes[static_cast<std::size_t>(known.value())].users;
                if (!users.contains(use.user))
                    users << use.user;
            }
            continue;
        }
        Change change{use.ref, now.Describe(use.ref), QString(), {}};
        // A reference that names nothing now (a file opened before its
        // application, told at its open) is not moved by the change.
        if (!change.before.isEmpty())
            change.after = after(use.ref);
        if (change.before.isEmpty() || change.after == change.before) {
            seen.insert(use.ref, -1);
            continue;
        }
        // The size before the push_back is the position the new change will take.
        seen.insert(use.ref, static_cast<int>(changes.size()));
        change.users << use.user;
        changes.push_back(std::move(change));
    }
    return changes;
}

std::vector<ItemMeanings::Change> ItemMeanings::ClassChanges(const repApplication& now, IAppObject& object,
                                                           const std::shared_ptr<repClass>& cls)
{
    const QString id = object.ID();
    return Changes(
        now,
        [&object, &cls, &now](const AppItemRef& ref) {
            // The object shows the class's members (or its own) for the
            // question only; its class is put back at once.
            const std::shared_ptr<repClass> had = object.Class();
            // Describe runs on the live model, so the class must really be set while it answers.
            // Changes has already taken the `before` text by then, under the class the object had.
            object.SetClass(cls);
            QString after = now.Describe(ref);
            object.SetClass(had);
            return after;
        },
        [&id](const AppItemRef& ref) {
            return (ref.kind == AppItemKind::Property || ref.kind == AppItemKind::Method) && ref.item == id;
        });
}

QStringList ItemMeanings::Lines(const std::vector<Change>& changes, const QString& then, int most)
{
    QStringList lines;
    for (const Change& change : changes) {
        // With 23 changes and `most` 20, twenty lines are followed by "... and 3 more."; exactly
        // 20 changes get no such line.
        if (lines.size() == most) {
            lines << QStringLiteral("... and %1 more.").arg(static_cast<int>(changes.size()) - most);
            break;
        }
        // One arg call fills all five places, so a "%1" inside a name is not taken for a
        // placeholder.
        lines << QStringLiteral("%1 is %2 now, %3 %4 (%5).")
                     .arg(ItemIndex::Label(change.ref), change.before,
                          change.after.isEmpty() ? QStringLiteral("nothing") : change.after, then,
                          change.users.join(QStringLiteral(", ")));
    }
    return lines;
}

} // namespace korrin
