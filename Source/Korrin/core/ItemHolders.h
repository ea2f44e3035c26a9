// Who holds references to application items: the one list every holder of
// such references joins, so that the application model's deletes and new
// numbers see all of them (the index that reads them is
// model/ItemIndex.h).
//
// A reference names an item as the files write it: an object, a class or
// a type by its repository ID; a library by its name; a property or a
// method by its number with the ID of the object or class it is named on
// (for an object based on a class, the object's ID: the class's member);
// a function by its number with its library's name.
//
// A holder hands the index each element it holds as its own writer writes
// it, so that a new kind of reference is found where it is written. A
// holder that can say cheaply what its references are read from gives a
// digest of it (core/ItemDigest.h): while the digest reads the same, the
// index keeps what it read last time and the holder writes nothing. A
// holder that can let go of what it holds (the explorer's clipboard)
// gives a release: a delete then goes on, the holder lets go, and the user
// is told once. The users of every other holder refuse the delete.
//
// The specification joins when its chart hooks are installed; the run
// manager, the clipboard and play-out's execution configuration join at
// start-up (ProgramWiring::Connect) and leave at its end.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <vector>

class QDomElement;

namespace korrin {

class ItemDigest;

enum class AppItemKind {
    // An object, a class or a type, by its repository ID.
    Item,
    Property,
    Method,
    Library,
    Function,
};

struct AppItemRef {
    AppItemKind kind = AppItemKind::Item;
    // The ID of the item, or of the object or class that names the member;
    // the library's name for a library or a function.
    QString item;
    // The number of a property, method or function as written; empty for
    // an item or a library.
    QString member;
    friend bool operator==(const AppItemRef&, const AppItemRef&) = default;
};

// A reference as the key of a hash.
inline size_t qHash(const AppItemRef& ref, size_t seed = 0) noexcept
{
    return qHashMulti(seed, int(ref.kind), ref.item, ref.member);
}

// One reference and where it stands.
struct AppItemUse {
    AppItemRef ref;
    // As the user knows it: "LSC Brew", "Default Assumption: Warm", "Jump
    // Start JumpStart3", "Run Night", "LSC Brew on the clipboard".
    QString user;
    // The name of the chart of the specification it stands in; empty for
    // any other user.
    QString chart;
    // The holder it was found in (ItemHolders::Add).
    int holder = 0;
};

class ItemHolders {
public:
    // Hands `take` an element as its writer writes it, and the words that
    // follow each user found in it ("on the clipboard"; empty for the
    // work's own).
    using Take = std::function<void(const QDomElement& written, const QString& where)>;
    struct Holder {
        // For messages and tests: "specification", "clipboard" ...
        QString name;
        std::function<void(const Take& take)> write;
        // Adds to the digest every value that what `write` hands over names
        // an item by, or that decides what it names, with the accessors its
        // writers use. Unset: the holder writes at every question.
        std::function<void(ItemDigest& digest)> digest;
        // Lets go of what it holds and answers the sentence that tells the
        // user so. Unset: the holder's users refuse a delete.
        std::function<QString()> release;
    };

    // Joins the list; the number the holder leaves by.
    static int Add(Holder holder);
    static void Remove(int id);
    // The holder kept in `slot` (0: none) joins in place of the one there.
    static void Join(int& slot, Holder holder);
    // The holder kept in `slot` leaves; `slot` is 0 then.
    static void Leave(int& slot);
    // The holders, in the order they joined, with their numbers.
    static std::vector<std::pair<int, const Holder*>> All();
    // The holder with the number, or null.
    static const Holder* Find(int id);
};

} // namespace korrin
