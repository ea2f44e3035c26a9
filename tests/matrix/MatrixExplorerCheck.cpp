// The matrix's check of the explorer against the work (MatrixChecks.h).
#include "MatrixChecks.h"

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repConfiguration.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repType.h"
#include "model/repAssumption.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repScenarioRec.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QTreeWidget>

#include <map>
#include <set>
#include <vector>

namespace korrin::test {

// Works in two directions: the work's items are gathered by key with the name and parent they
// should have, then the tree is walked and each node looked up among them, and last come the items
// no node stood for. Each difference is one line of text, so an empty list means that none was
// found.
QStringList ExplorerNotAsTheWork()
{
    QStringList out;
    // Without an explorer or its tree there is nothing to compare, and the answer is the same
    // empty list as for a full match.
    if (!Singletons::Exists<mgrBrowserMgr>())
        return out;
    const mgrBrowserMgr& explorer = Singletons::Get<mgrBrowserMgr>();
    const QTreeWidget* tree = explorer.TreeView();
    if (!tree)
        return out;
    // What the work holds that the explorer shows: each item's name and the
    // key of the node it stands under.
    struct Item {
        QString name;
        QString parent;
    };
    // Kept by ID, the same key KeyOf gives for a node. The map is ordered, so items not shown are
    // told in the order of their keys.
    std::map<QString, Item> items;
    const repApplication& app = *Singletons::Get<repRepository>().Application();
    // The lists of the work count from 1 up to and including their size, and an index that gives
    // no object is passed over.
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            items[cls->ID()] = {cls->strName(), QStringLiteral("Classes")};
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            items[obj->ID()] = {obj->strName(), QStringLiteral("GUI Objects")};
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i)) {
            // An owned internal object is expected under its owner's node, one without an owner
            // under the heading.
            const auto owner = obj->OwnerObject();
            items[obj->ID()] = {obj->strName(), owner ? owner->ID() : QStringLiteral("Internal Objects")};
        }
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            items[lib->ID()] = {lib->Name(), QStringLiteral("Function Libraries")};
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            items[type->ID()] = {type->Name(), QStringLiteral("Types")};
    const repSpecification& spec = *Singletons::Get<repRepository>().Specification();
    for (int i = 1; i <= spec.UseCases(); ++i)
        if (const auto useCase = spec.UseCase(i)) {
            items[useCase->ID()] = {useCase->Name(), QStringLiteral("Use Cases")};
            // A chart stands under its use case, so its parent is that use case's ID and not a
            // heading's key.
            for (int j = 1; j <= useCase->LSCs(); ++j)
                if (const auto chart = useCase->LSC(j))
                    items[chart->ID()] = {chart->Name(), useCase->ID()};
        }
    for (int i = 1; i <= spec.InitConfs(); ++i)
        if (const auto conf = spec.InitConf(i))
            items[conf->ID()] = {conf->Name(), QStringLiteral("Jump Starts")};
    for (int i = 1; i <= spec.Assumptions(); ++i)
        if (const auto assumption = spec.Assumption(i))
            items[assumption->ID()] = {assumption->Name(), QStringLiteral("Default Assumptions")};
    for (int i = 1; i <= spec.ScenarioRecs(); ++i)
        if (const auto record = spec.ScenarioRec(i))
            items[record->ID()] = {record->Name(), QStringLiteral("Scenario Recs")};

    // Every node of an item's kind names an item of the work by its name,
    // under its parent; a scenario recording and a high-level chart may be
    // nodes only.
    std::set<QString> shown;
    // A stack in place of recursion: the node pushed last is looked at first, so differences are
    // told from the bottom of the tree upwards.
    std::vector<const QTreeWidgetItem*> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending.push_back(tree->topLevelItem(i));
    while (!pending.empty()) {
        const QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        for (int i = 0; i < node->childCount(); ++i)
            pending.push_back(node->child(i));
        const QString key = mgrBrowserMgr::KeyOf(node);
        const int kind = repRepository::ElemType(key);
        // This excuses only a node the work has no item for. A scenario recording the work does
        // hold is in the map, so it must be shown, with its name and place right.
        const bool nodeOnly = kind == elem_type::kScenarioRecord || kind == elem_type::kHlscNode;
        const auto item = items.find(key);
        if (item == items.end()) {
            if (kind > 0 && !nodeOnly)
                out << QStringLiteral("the explorer shows \"%1\" (%2), which the work does not hold")
                           .arg(node->text(0), key);
            continue;
        }
        // Noted before name and parent are compared, so that a misnamed or misplaced item is told
        // as that and not as missing too.
        shown.insert(key);
        if (node->text(0) != item->second.name)
            out << QStringLiteral("the explorer shows \"%1\" where the work names %2 \"%3\"")
                       .arg(node->text(0), key, item->second.name);
        // A node at the top level has an empty parent key here, which differs from any heading an
        // item is expected under.
        const QString parent = node->parent() ? mgrBrowserMgr::KeyOf(node->parent()) : QString();
        if (parent != item->second.parent)
            out << QStringLiteral("the explorer shows \"%1\" under %2 where the work holds it in %3")
                       .arg(node->text(0), parent, item->second.parent);
    }
    for (const auto& [key, item] : items)
        if (!shown.count(key))
            out << QStringLiteral("the explorer does not show \"%1\" (%2) of the work").arg(item.name, key);
    return out;
}

} // namespace korrin::test
