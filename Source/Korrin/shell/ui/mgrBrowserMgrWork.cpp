// The explorer follows the work: after every change, however it came (a
// command, a dialog opened from the Internal Objects Map or a tool window,
// play-in, play-out), the nodes that show the work's items read as the
// work now does: each item's name on its node, a node for each item and
// none for an item that is gone. A notice that changed nothing shown
// changes no node.
#include "mgrBrowserMgr.h"
#include "shell/ui/ExplorerNames.h"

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

#include <QSet>

namespace korrin {

std::vector<mgrBrowserMgr::WorkNode> mgrBrowserMgr::WorkNodes(const repApplication& app, const repSpecification& spec)
{
    std::vector<WorkNode> nodes;
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            nodes.push_back({explorer::kClasses, cls->ID(), cls->strName(), imgClass, explorer::kTagClass});
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            nodes.push_back({explorer::kGuiObjects, obj->ID(), obj->strName(), imgGUIObject, explorer::kTagGuiObject});
    // An internal object stands under the object that owns it.
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i)) {
            const auto owner = obj->OwnerObject();
            nodes.push_back({owner ? owner->ID() : explorer::kIntObjects, obj->ID(), obj->strName(), imgInternalObject,
                             explorer::kTagIntObject});
        }
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            nodes.push_back({explorer::kFuncLibs, lib->ID(), lib->Name(), imgImplementedFuncs, explorer::kTagFuncLib});
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            nodes.push_back({explorer::kTypes, type->ID(), type->Name(), imgAppType, explorer::kTagType});
    for (int i = 1; i <= spec.UseCases(); ++i) {
        const auto useCase = spec.UseCase(i);
        if (!useCase)
            continue;
        nodes.push_back({explorer::kUseCases, useCase->ID(), useCase->Name(), imgUseCase, explorer::kTagUseCase});
        for (int j = 1; j <= useCase->LSCs(); ++j)
            if (const auto lsc = useCase->LSC(j))
                nodes.push_back({useCase->ID(), lsc->ID(), lsc->Name(), imgLSC, explorer::kTagLSC});
    }
    for (int i = 1; i <= spec.InitConfs(); ++i)
        if (const auto conf = spec.InitConf(i))
            nodes.push_back({explorer::kJumpStarts, conf->ID(), conf->Name(), imgJumpStart, explorer::kTagJumpStart});
    for (int i = 1; i <= spec.Assumptions(); ++i)
        if (const auto assumption = spec.Assumption(i))
            nodes.push_back({explorer::kAssumptions, assumption->ID(), assumption->Name(), imgAssumption,
                             explorer::kTagAssumption});
    for (int i = 1; i <= spec.ScenarioRecs(); ++i)
        if (const auto record = spec.ScenarioRec(i))
            nodes.push_back({explorer::kScenarioRecs, record->ID(), record->Name(), imgScenarioRecording,
                             explorer::kTagScenarioRec});
    return nodes;
}

bool mgrBrowserMgr::ShowsWorkItem(const QString& key)
{
    switch (repRepository::ElemType(key)) {
    case elem_type::kGuiObject:
    case elem_type::kInternalObject:
    case elem_type::kClass:
    case elem_type::kJumpStart:
    case elem_type::kUseCase:
    case elem_type::kChart:
    case elem_type::kFunctionLibrary:
    case elem_type::kType:
    case elem_type::kAssumption:
        return true;
    default:
        // The roots and folders, and the nodes that may be nodes only (a
        // high-level chart, a scenario recording the explorer added).
        return false;
    }
}

void mgrBrowserMgr::ShowWork()
{
    if (!m_tree)
        return;
    auto& repository = Singletons::Get<repRepository>();
    const std::vector<WorkNode> nodes = WorkNodes(*repository.Application(), *repository.Specification());
    QSet<QString> shown;
    shown.reserve(static_cast<qsizetype>(nodes.size()));
    // The parents first: the work lists an owner before what it owns but
    // for internal objects, whose owners may come later.
    std::vector<const WorkNode*> later;
    auto place = [this](const WorkNode& item) {
        QTreeWidgetItem* node = Node(item.key);
        if (!node) {
            if (!Node(item.parentKey))
                return false;
            AddNode(item.parentKey, item.key, item.text, item.image, item.tag);
            return true;
        }
        if (node->text(0) != item.text)
            node->setText(0, item.text);
        if (node->parent() && KeyOf(node->parent()) != item.parentKey)
            MoveNode(item.key, item.parentKey);
        return true;
    };
    for (const WorkNode& item : nodes) {
        shown.insert(item.key);
        if (!place(item))
            later.push_back(&item);
    }
    for (const WorkNode* item : later)
        place(*item);
    // Nodes of items the work no longer holds go, the explorer's own
    // reference moving up as a delete moves it.
    QStringList gone;
    for (auto it = m_nodes.cbegin(); it != m_nodes.cend(); ++it)
        if (ShowsWorkItem(it.key()) && !shown.contains(it.key()))
            gone << it.key();
    for (const QString& key : gone) {
        QTreeWidgetItem* node = Node(key);
        if (!node)
            continue; // went with a node above it
        for (QTreeWidgetItem* up = SelectedNode(); up; up = up->parent())
            if (up == node) {
                selectAfterRemoval(key);
                break;
            }
        RemoveNode(key);
    }
    if (!SelectedNode())
        m_selectedKey = explorer::kApplication;
}

} // namespace korrin
