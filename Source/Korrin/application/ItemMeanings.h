// What the work's references name, compared across a change of the
// application: another GUI application, an extension read into the model,
// an object made an instance of a class or no longer one, a library
// loaded. A chart, a jump start, a default assumption or a run names an
// item by its number (repApplication::Describe tells what a reference
// names now); a change that leaves the number in place but puts another
// item, or nothing, under it would move what they name without a word.
//
// The references are the work's index's (ChartHooks::ItemUses): the
// specification's charts, jump starts and default assumptions, the run and
// every holder that refuses a delete. A holder that lets go of what it
// holds (the explorer's clipboard) is left out: its paste checks what it
// names when it is pasted.
#pragma once

#include "core/ItemHolders.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IAppObject;
class repApplication;
class repClass;

class ItemMeanings {
public:
    struct Change {
        AppItemRef ref;
        // What the reference names now and what it would name after the
        // change ("GUI object Start", "property Level"; empty: nothing).
        QString before;
        QString after;
        // Who names it, as the user knows them, each once, in the index's
        // order ("LSC Brew", "Jump Start Morning", "Run Night").
        QStringList users;
    };
    // What `after` answers for a reference after the change.
    using After = std::function<QString(const AppItemRef&)>;
    // The references the work names that name an item in `now` and would
    // name another, or nothing, after the change; each once, in the order
    // the index holds them. `which`, when set, picks the references asked
    // about (the others keep their meaning by the change's nature).
    static std::vector<Change> Changes(const repApplication& now, const After& after,
                                       const std::function<bool(const AppItemRef&)>& which = {});

    // The references to the object's properties and methods that would
    // name another member, or none, were the object an instance of `cls`
    // (null: of no class, showing its own members).
    static std::vector<Change> ClassChanges(const repApplication& now, IAppObject& object,
                                            const std::shared_ptr<repClass>& cls);

    // A line for each change, the most `most` of them followed by how many
    // more there are: "ID1001 is GUI object Start now, GUI object On
    // <then> (LSC Brew, Jump Start Morning)."
    static QStringList Lines(const std::vector<Change>& changes, const QString& then, int most = 20);
};

} // namespace korrin
