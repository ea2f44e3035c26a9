// Reads and writes the application-extension file (root
// "Application_Extension"): what the user added to the application model
// of the GUI application: classes, internal objects, properties and
// methods of GUI objects, the external flag and class of GUI objects, user
// types and the loaded function libraries. Holds no state but the
// application model it is handed.
//
// Reading merges the file into that application model. It is
// safe to repeat: items already in the model are matched (types by name,
// classes and objects by ID and name, libraries by descriptor file), a
// property or method the object holds under its number and name is not
// appended again (nothing of the file or the model is dropped: see Moves),
// and the containment of internal objects follows their OwnerID without
// adding a child twice. Every item is read before anything is merged, so a
// file with a faulty item changes nothing.
#pragma once

#include "XmlUtil.h"

#include "core/ItemHolders.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repApplication;
class repClass;
class repGUIObject;
class repInternalObject;
class repType;

class utlExtensionHandler {
public:
    explicit utlExtensionHandler(repApplication& app) : m_app(app) {}

    // The largest extension file read: as much as the application model
    // holds, many times over.
    static constexpr xml::FileLimit kFileLimit{"application extension", qint64(8) * 1024 * 1024};

    // Merges the document's sections into the application model. A document
    // whose root element is not "Application_Extension" is refused. Returns
    // an error text naming the faulty item (or the root element), empty on
    // success; on error the model is unchanged.
    QString LoadFromXML(const QDomDocument& doc);
    // What reading the document would do, worked out without changing the
    // model, so that a door can refuse before it ends anything: `refusal`
    // is LoadFromXML's error text (empty when the reader takes the file),
    // and `after` what a reference of the work would name once the file is
    // merged and the work has followed the work's items that take new
    // numbers (repApplication::Describe's words). The merge keeps the name
    // of every item the model holds; it moves what a member's number names
    // only where it gives an object another class, or takes its class away.
    // `workMoves`: whether the merge gives items of the work new numbers
    // (Moves::FollowWork), so that what the work names must follow them.
    struct Trial {
        QString refusal;
        std::function<QString(const AppItemRef&)> after;
        bool workMoves = false;
    };
    Trial Try(const QDomDocument& doc) const;
    // What the last LoadFromXML moved so that nothing of the model or of
    // the file is lost, in two directions:
    //
    // - The file's side (items, members, Follow): what a reference as the
    //   file and its companions (the specification saved with it, a run
    //   recorded on it) name it -> what it names now. A file's item takes
    //   another number only where the model's item on its number is the
    //   GUI application's own (its description, which no save changes): a
    //   type, class or internal object then takes a free number, a member a
    //   number the object never gave, above those the file's object gave. A
    //   type the file gives merges into the model's type of its name, and a
    //   member into the object's member of its name, keeping the model's
    //   number.
    //
    // - The work's side (workItems, workMembers, FollowWork): what a
    //   reference the program held before the merge (the open
    //   specification, a held run) named -> what it names now. A file keeps
    //   the numbers it gave, so that a save of the merged model into the file
    //   read renumbers none of its own items: where the file gives a type,
    //   class, internal object or member the number of a user-made item of
    //   the model of another name, the model's item takes a free number
    //   (with its members and the objects inside it), and the file's item
    //   takes the number the file gives it. The same name on the same number
    //   is the same item.
    //
    // Each move is told in one warning, a line each.
    struct Moves {
        // The file's ID of a type, class or internal object, and the ID
        // that names it now.
        QHash<QString, QString> items;
        // A member as the file's companions name it (the object's ID as
        // the file gives it, the member's number), and its number now.
        QHash<AppItemRef, int> members;
        // The model's ID of a type, class or internal object before the
        // merge, and the ID that names it now.
        QHash<QString, QString> workItems;
        // A member as the work named it before the merge (the object's ID
        // then, the member's number), and its number now.
        QHash<AppItemRef, int> workMembers;
        QStringList lines;
        // A member of a class that took a new number, named on each object
        // based on the class.
        struct ClassMember {
            const IAppObject* owner = nullptr;
            AppItemKind kind = AppItemKind::Property;
            int from = 0;
            int to = 0;
            bool work = false;
        };
        std::vector<ClassMember> classMembers;
        // Whether nothing of the file's side moved.
        bool empty() const { return items.isEmpty() && members.isEmpty(); }
        // Whether nothing of the work's side moved.
        bool workEmpty() const { return workItems.isEmpty() && workMembers.isEmpty(); }
        // What the reference's text, as the file read names it, becomes
        // (an item's ID, a member's number); nullopt when it stays.
        std::optional<QString> Follow(const AppItemRef& ref) const;
        // What the reference's text, as the work named it before the merge,
        // becomes; nullopt when it stays.
        std::optional<QString> FollowWork(const AppItemRef& ref) const;
    };
    const Moves& Moved() const { return m_moves; }
    // A new "Application_Extension" element of `doc` with the five sections;
    // the caller makes it the root and saves the document.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    struct Staged;

    static QString readSections(const QDomDocument& doc, const repApplication& app, Staged& staged);
    static QString rootRefusal(const QDomDocument& doc);
    void MergeType(repApplication& app, const std::shared_ptr<repType>& type);
    void MergeClass(repApplication& app, const std::shared_ptr<repClass>& cls);
    // False when the model has no GUI object with that ID.
    bool MergeGUIObject(repApplication& app, const std::shared_ptr<repGUIObject>& object);
    void MergeIntObject(repApplication& app, const std::shared_ptr<repInternalObject>& object);
    static void mergeFuncLib(repApplication& app, const QString& descriptor);
    static void placeInOwners(repApplication& app);
    void appendUserMembers(repApplication& app, IAppObject& target, const IAppObject& source);
    // Gives the model's items that yield their numbers to the file's the
    // numbers the reading chose.
    void moveWorkItems(repApplication& app, const Staged& staged);
    void followClassMembers(const repApplication& app, const Staged& staged,
                            const std::vector<const IAppObject*>& before);

    repApplication& m_app;
    Moves m_moves;
};

} // namespace korrin
