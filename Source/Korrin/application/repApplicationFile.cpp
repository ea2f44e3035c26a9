// repApplication's reading of a GUI application's description file.
#include "application/repApplication.h"

#include "application/clsLayout.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repType.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QHash>

namespace korrin {

// Builds a whole new model from a parsed description and swaps it in only when everything was
// read. LoadFromXML checks the root element and lets a scratch model fill itself through
// readDescription. The sections are read in order of dependency, and each item's reader is handed
// the partly filled scratch model, where it can look up what was read before it. The first error
// text ends the read and travels back to the caller.
QString repApplication::LoadFromXML(const QDomDocument& doc)
{
    // Only a description is read: the sections are found anywhere in the
    // document, so another kind of file would be taken as an application
    // without objects.
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return QStringLiteral("The application description could not be read. The document is empty.");
    if (root.tagName() != QLatin1String("Application"))
        return QStringLiteral("The application description could not be read. The root element is \"%1\", not "
                              "\"Application\".")
            .arg(root.tagName());
    // Takes all partial results. On an error it is dropped with whatever it had read by then, and
    // this model has not been touched.
    repApplication fresh;
    const QString error = fresh.readDescription(doc);
    if (!error.isEmpty())
        return QStringLiteral("The application description could not be read. ") + error;
    TakeContent(fresh);
    return QString();
}

// Adds to the lists as it goes, clears nothing first and undoes nothing on an error, so it has to
// run on a model that can be thrown away.
QString repApplication::readDescription(const QDomDocument& doc)
{
    // Reads every child element of the first element named `section` as
    // one item; `readItem` returns an error text and sets the ID of the
    // item it read, which no other item of the section may hold: the
    // program finds items by their IDs.
    auto readSection = [&doc](const QString& section, int capacity, const QString& what,
                              const auto& readItem) -> QString {
        // A missing section is no error and gives no items. Only the first element of that name is
        // read.
        const QDomElement e = xml::FirstDescendant(doc, section);
        if (e.isNull())
            return QString();
        const std::vector<QDomElement> items = xml::ChildElements(e);
        // Checked before any item is read, so an overfull section is refused whole: 51 classes
        // against a limit of 50 give an error and no class is added.
        if (static_cast<int>(items.size()) > capacity)
            return QStringLiteral("%1 holds %2 items; the application holds at most %3 %4.")
                .arg(section)
                .arg(items.size())
                .arg(capacity)
                .arg(what);
        // Maps each ID to the position of its item. It starts empty for each section, so IDs are
        // compared within one section only.
        QHash<QString, int> held;
        int index = 0;
        for (const QDomElement& item : items) {
            // Counted before the read, so messages number the items from 1.
            ++index;
            QString id;
            // The error is tested before the ID is used, because a failed read may leave the ID
            // empty.
            const QString error = readItem(item, id);
            if (!error.isEmpty())
                return QStringLiteral("%1 item %2: %3").arg(section).arg(index).arg(error);
            // The ID compared is the one the item reports after reading, not the file's text. If
            // items 2 and 5 report the same ID, the message names item 5 and points to item 2.
            // Item 5 is already in its list by then, which does no harm because the error discards
            // the scratch model.
            if (const auto other = held.constFind(id); other != held.cend()) {
                // Named as the file writes it.
                const QString written = item.firstChildElement(QStringLiteral("ID")).text().trimmed();
                return QStringLiteral("%1 item %2: the ID %3 is held by item %4 too.")
                    .arg(section)
                    .arg(index)
                    .arg(written.isEmpty() ? id : written)
                    .arg(other.value());
            }
            held.insert(id, index);
        }
        return QString();
    };

    // Types first, then EngineVariant after them, then classes: properties
    // name their types and objects their classes.
    QString error = readSection(QStringLiteral("Types"), kMaxTypes - 1, QStringLiteral("types besides EngineVariant"),
                                [this](const QDomElement& item, QString& id) {
                                    QString e;
                                    if (const std::shared_ptr<repType> type = ReadType(item, e)) {
                                        id = type->ID();
                                        m_types.Add(type);
                                    }
                                    return e;
                                });
    if (!error.isEmpty())
        return error;
    // Takes the place kept free by the limit of kMaxTypes - 1 above: 99 types from the file and
    // this one make 100.
    m_types.Add(repType::BuiltInEngineVariant());

    error = readSection(QStringLiteral("Classes"), kMaxClasses, QStringLiteral("classes"),
                        [this](const QDomElement& item, QString& id) {
                            auto cls = std::make_shared<repClass>();
                            QString e = cls->LoadXML(item, *this);
                            id = cls->ID();
                            if (e.isEmpty())
                                m_classes.Add(cls);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    error = readSection(QStringLiteral("GUI_Objects"), kMaxGUIObjects, QStringLiteral("GUI objects"),
                        [this](const QDomElement& item, QString& id) {
                            auto object = std::make_shared<repGUIObject>();
                            QString e = object->LoadXML(item, *this);
                            id = object->ID();
                            if (e.isEmpty())
                                m_guiObjects.Add(object);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    error = readSection(QStringLiteral("Internal_Objects"), kMaxIntObjects, QStringLiteral("internal objects"),
                        [this](const QDomElement& item, QString& id) {
                            auto object = std::make_shared<repInternalObject>();
                            QString e = object->LoadXML(item, *this);
                            id = object->ID();
                            if (e.isEmpty())
                                m_intObjects.Add(object);
                            return e;
                        });
    if (!error.isEmpty())
        return error;

    if (!xml::FirstDescendant(doc, QStringLiteral("Implemented_Functions")).isNull()) {
        auto library = std::make_shared<repFuncLib>();
        library->SetName(repFuncLib::GuiAppName());
        // The library joins the model before its functions are read. The list, m_guiFuncLib and
        // the reader below share the one object, so functions added later show up in all of them.
        AddFuncLib(library);
        m_guiFuncLib = library;
        error = readSection(QStringLiteral("Implemented_Functions"), repFuncLib::kMaxFunctions,
                            QStringLiteral("functions in the library GUIApp"),
                            [this, &library](const QDomElement& item, QString& id) {
                                auto function = std::make_shared<repImpFunc>();
                                // A type name that is not found gives EngineVariant after a
                                // warning, so by itself the lookup does not end the read.
                                QString e = function->LoadXML(item, TypesByName(), ImpFuncElement::Rules{});
                                id = QString::number(function->ID());
                                if (e.isEmpty())
                                    library->AddImpFunc(function);
                                return e;
                            });
        if (!error.isEmpty())
            return error;
    }

    if (const QDomElement e = xml::FirstDescendant(doc, QStringLiteral("AppLayout")); !e.isNull()) {
        auto layout = std::make_shared<clsLayout>();
        const QString layoutError = layout->LoadXML(e);
        if (!layoutError.isEmpty())
            return QStringLiteral("AppLayout: ") + layoutError;
        // Set only after the layout was read without error; a description without AppLayout leaves
        // m_layout as it was.
        m_layout = std::move(layout);
    }
    return QString();
}

} // namespace korrin
