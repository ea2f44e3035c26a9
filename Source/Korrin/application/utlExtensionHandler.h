// Reads and writes the application-extension file (root
// "Application_Extension"): what the user added to the application model
// of the GUI application: classes, internal objects, properties and
// methods of GUI objects, the external flag and class of GUI objects, user
// types and the loaded function libraries. Holds no state but the
// application model it is handed.
//
// Reading merges the file into that application model. It is
// safe to repeat: items already in the model are matched (types by name,
// classes and objects by ID, libraries by descriptor file), a property or
// method the object holds under its number and name is not appended again
// (nothing of the file or the model is dropped: see Moves), and the
// containment of internal objects follows their OwnerID without adding a
// child twice. Every item is read before anything is merged, so a file with
// a faulty item changes nothing.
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
    // and `after` what a reference would name once the file is merged
    // (repApplication::Describe's words). The merge keeps the number and
    // name of every item the model holds; it moves what a member's number
    // names only where it gives an object another class, or takes its
    // class away.
    struct Trial {
        QString refusal;
        std::function<QString(const AppItemRef&)> after;
    };
    Trial Try(const QDomDocument& doc) const;
    // What the last LoadFromXML moved so that nothing of the model or of
    // the file is lost. A type, class or internal object of the user's on
    // the ID of the model's item of another name takes a free number, and
    // a member on the number of the object's member of another name takes
    // a number the object never gave, above those the file's object gave;
    // a type the file gives merges into the model's type of its name, and
    // a member into the object's member of its name. Each move is told in
    // one warning, a line each. What the file's own companions (the
    // specification saved with it) name follows with Follow.
    struct Moves {
        // The file's ID of a type, class or internal object, and the ID
        // that names it now.
        QHash<QString, QString> items;
        // A member as the file's companions name it (the object's ID as
        // the file gives it, the member's number), and its number now.
        QHash<AppItemRef, int> members;
        QStringList lines;
        // A member of a class that took a new number, named on each object
        // based on the class.
        struct ClassMember {
            const IAppObject* owner = nullptr;
            AppItemKind kind = AppItemKind::Property;
            int from = 0;
            int to = 0;
        };
        std::vector<ClassMember> classMembers;
        bool empty() const { return items.isEmpty() && members.isEmpty(); }
        // What the reference's text becomes (an item's ID, a member's
        // number); nullopt when it stays.
        std::optional<QString> Follow(const AppItemRef& ref) const;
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
    void followClassMembers(const repApplication& app, const Staged& staged);

    repApplication& m_app;
    Moves m_moves;
};

} // namespace korrin
