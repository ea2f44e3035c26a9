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
// method is appended only when the object lacks its number, and the
// containment of internal objects follows their OwnerID without adding a
// child twice. Every item is read before anything is merged, so a file with
// a faulty item changes nothing.
#pragma once

#include "XmlUtil.h"

#include "core/ItemHolders.h"

#include <QString>

#include <functional>
#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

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

    repApplication& m_app;
};

} // namespace korrin
