// Names and helpers shared by the explorer's source files: the captions of
// the application's and the specification's folders, the tags of their
// nodes, the explorer's questions and warnings, and the application model
// with its map.
#pragma once

#include "PromptService.h"
#include "core/Singletons.h"
#include "diagram/mgrObjectMapMgr.h"
#include "model/repRepository.h"

#include <QString>

namespace korrin::explorer {

inline const QString kTitle = QStringLiteral("Korrin");
inline const QString kLineBreak = QStringLiteral("\r\n");
inline const QString kApplication = QStringLiteral("Application");
inline const QString kClasses = QStringLiteral("Classes");
inline const QString kGuiObjects = QStringLiteral("GUI Objects");
inline const QString kIntObjects = QStringLiteral("Internal Objects");
inline const QString kTypes = QStringLiteral("Types");
inline const QString kFuncLibs = QStringLiteral("Function Libraries");
inline const QString kSpecification = QStringLiteral("Specification");
inline const QString kTagClass = QStringLiteral("Class");
inline const QString kTagGuiObject = QStringLiteral("GUI Object");
inline const QString kTagIntObject = QStringLiteral("Internal Object");
inline const QString kTagFuncLib = QStringLiteral("Func Lib");
inline const QString kTagType = QStringLiteral("Type");
inline const QString kTagHLSC = QStringLiteral("HLSC");
inline const QString kUseCases = QStringLiteral("Use Cases");
inline const QString kJumpStarts = QStringLiteral("Jump Starts");
inline const QString kAssumptions = QStringLiteral("Default Assumptions");
inline const QString kScenarioRecs = QStringLiteral("Scenario Recs");
inline const QString kTagUseCase = QStringLiteral("Use Case");
inline const QString kTagLSC = QStringLiteral("LSC");
inline const QString kTagJumpStart = QStringLiteral("Jump Start");
inline const QString kTagAssumption = QStringLiteral("Assumption");
inline const QString kTagScenarioRec = QStringLiteral("Scenario Rec");

// A Yes/No question; true for Yes.
// A design question followed by the item it is about ("LSC: Brew"), so the
// user sees what the answer acts on.
inline QString about(const QString& question, const QString& kind, const QString& name)
{
    return question + kLineBreak + kLineBreak + kind + QStringLiteral(": ") + name;
}

inline bool confirm(const QString& text)
{
    return Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::None, kTitle) == MsgResult::Yes;
}

inline void warn(const QString& text)
{
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Warning, kTitle);
}

// The repository's application model.
inline std::shared_ptr<repApplication> application()
{
    return Singletons::Get<repRepository>().Application();
}

// The object map draws again (an internal object changed).
inline void notifyMap()
{
    Singletons::Get<mgrObjectMapMgr>().NotifyMapUpdated();
}

} // namespace korrin::explorer
