/*
 * Finds what would keep a panel from working in Korrin and words each finding as a sentence:
 * object IDs out of range, form controls that share a binding, and GUI objects that share one. The
 * two binding checks turn their items into pairs of key and display text and leave the grouping to
 * sharedKeyLines. The checks change neither the description nor the form; AllLines joins their
 * results and Warn passes such a list to the user.
 */
#include "PanelComposer/PanelChecks.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"

#include "PromptService.h"
#include "application/XmlItemReader.h"

#include <map>
#include <utility>
#include <vector>

namespace korrin::panelcomposer::PanelChecks {

namespace {

using BindingKey = std::pair<QString, int>;

// A negative index means no control array: "Grid" with -1 reads "Grid", with 0 it reads "Grid(0)".
QString keyText(const BindingKey& key)
{
    return key.second < 0 ? key.first : QStringLiteral("%1(%2)").arg(key.first).arg(key.second);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
           + items.last();
}

// A line, made by `line` from the items listed and the key, for each key
// that two or more of `items` share, in the order the keys first come.
template <class Line>
QStringList sharedKeyLines(const std::vector<std::pair<BindingKey, QString>>& items, const Line& line)
{
    // The map sorts by key, so `order` keeps the sequence in which the keys were first met and the
    // messages follow the form or the description.
    std::map<BindingKey, QStringList> named;
    std::vector<BindingKey> order;
    for (const auto& [key, item] : items) {
        QStringList& names = named[key];
        // The list is empty just when operator[] has created it, which marks the first meeting of
        // the key.
        if (names.isEmpty())
            order.push_back(key);
        names << item;
    }
    QStringList lines;
    for (const BindingKey& key : order) {
        if (const QStringList& names = named.at(key); names.size() > 1)
            lines << line(listed(names), keyText(key));
    }
    return lines;
}

} // namespace

bool KorrinTakesObjectID(int id)
{
    return XmlItemReader::IsRepNumber(id);
}

QString ObjectIDLine(const QString& name, int id)
{
    if (KorrinTakesObjectID(id))
        return QString();
    return QStringLiteral("The GUI object \"%1\" has the ID %2: Korrin reads a description only when every GUI "
                          "object's ID lies from %3 to %4.")
        .arg(name)
        .arg(id)
        .arg(XmlItemReader::kMinRepNumber)
        .arg(XmlItemReader::kMaxRepNumber);
}

QStringList ObjectIDLines(const repApplication& app)
{
    QStringList lines;
    // GUI objects are numbered from 1, so the count itself is a valid index.
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        const auto object = app.GUIObject(i);
        if (const QString line = ObjectIDLine(object->Name(), object->ID()); !line.isEmpty())
            lines << line;
    }
    return lines;
}

QStringList ControlKeyLines(const DesignForm& form)
{
    std::vector<std::pair<BindingKey, QString>> controls;
    // The key is the engine name and index, while the message shows the ObjectName. Controls
    // "pushA" and "pushB", both bound as "Save" with index -1, give one line naming "pushA and
    // pushB" and the key "Save".
    for (const auto& control : form.Controls())
        controls.emplace_back(BindingKey{control->Name, control->Index}, control->ObjectName);
    return sharedKeyLines(controls, [](const QString& named, const QString& key) {
        return QStringLiteral("The controls %1 of the form are all bound as %2 (engName and engIndex): a GUI object "
                              "stands for one control, and the panel would report them as one.")
            .arg(named, key);
    });
}

QStringList BoundObjectLines(const repApplication& app)
{
    std::vector<std::pair<BindingKey, QString>> objects;
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        const auto object = app.GUIObject(i);
        // The ID goes into the text beside the name, so that objects of the same name can be told
        // apart in the message.
        objects.emplace_back(BindingKey{object->EngName(), object->EngCtrlIndx()},
                             QStringLiteral("\"%1\" (ID %2)").arg(object->Name()).arg(object->ID()));
    }
    return sharedKeyLines(objects, [](const QString& named, const QString& key) {
        return QStringLiteral("The GUI objects %1 are all bound to the control %2: only one of them stands for it in "
                              "the panel.")
            .arg(named, key);
    });
}

QStringList AllLines(const repApplication& app, const DesignForm* form)
{
    QStringList lines = ObjectIDLines(app);
    // `form` may be null; the check of its controls is then left out and the two on the
    // description still run.
    if (form)
        lines << ControlKeyLines(*form);
    lines << BoundObjectLines(app);
    return lines;
}

void Warn(const QStringList& lines)
{
    // An empty list raises no prompt, so the result of a check can be passed on without testing it
    // first.
    if (lines.isEmpty())
        return;
    Prompts::Warning(QStringLiteral("Check the panel before Korrin reads it:") + kLineBreak + lines.join(kLineBreak),
                     kComposerTitle);
}

} // namespace korrin::panelcomposer::PanelChecks
