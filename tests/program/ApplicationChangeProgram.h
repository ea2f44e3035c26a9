// The assembled program of the tests that change the application under a
// work: a chart of a new use case, File > Save Workspace As of the
// workspace, its extension and its specification, and File > Open GUI
// Application with its question answered. What the work's references hold,
// and a work that names an extension's items from every kind of reference,
// are defined beside the test that checks them after the application
// changes.
#pragma once

#include "ExplorerItemsProgram.h"

#include "application/repApplication.h"
#include "application/repInternalObject.h"
#include "model/repLSC.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin::test {

class ApplicationChangeThroughTheProgram : public ExplorerItemsProgram {
protected:
    // File > Save Workspace As: the workspace, the extension and the
    // specification under `name` in the test's folder.
    void saveWorkspaceAs(const QString& name)
    {
        prompts->Clear();
        prompts->EnqueueText(path(name + QStringLiteral(".ews")));
        prompts->Enqueue(MsgResult::Ok); // why the extension's dialog follows
        prompts->EnqueueText(path(name + QStringLiteral(".ext")));
        prompts->EnqueueText(path(name + QStringLiteral(".xml")));
        menu("mnuFileSaveWorkspaceAs");
        for (const char* suffix : {".ews", ".ext", ".xml"})
            ASSERT_TRUE(QFileInfo::exists(path(name + QLatin1String(suffix)))) << suffix;
    }
    // File > Open GUI Application of the plug-in, the question (if any)
    // answered `answer`.
    void openApplication(const QString& plugin, MsgResult answer)
    {
        prompts->Clear();
        prompts->EnqueueText(pluginPath(plugin));
        prompts->Enqueue(answer);
        menu("mnuFileOpenUserApp");
    }
    // The application's GUI object and internal object of that name, or
    // none.
    static std::shared_ptr<IAppObject> guiObjectNamed(const QString& name)
    {
        for (int i = 1; i <= app()->GUIObjects(); ++i)
            if (app()->GUIObject(i)->strName() == name)
                return app()->GUIObject(i);
        return nullptr;
    }
    static std::shared_ptr<repInternalObject> objectNamed(const QString& name)
    {
        for (int i = 1; i <= app()->IntObjects(); ++i)
            if (app()->IntObject(i)->strName() == name)
                return app()->IntObject(i);
        return nullptr;
    }

    // An item a reference of the work holds, every reference's item, and
    // a work that names an extension's items from every kind of
    // reference: defined beside the test that checks them.
    struct HeldItem;
    static std::vector<HeldItem> heldItems();
    static QStringList itemsMoved();
    static QStringList itemsShown();
    std::shared_ptr<repInternalObject> buildWork();
};

} // namespace korrin::test
