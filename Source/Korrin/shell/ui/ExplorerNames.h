// Names and message helpers shared by the explorer's source files: the
// captions of the specification's folders, the tags of its nodes, and the
// explorer's questions and warnings.
#pragma once

#include "PromptService.h"

#include <QString>

namespace korrin::explorer {

inline const QString kTitle = QStringLiteral("Korrin");
inline const QString kLineBreak = QStringLiteral("\r\n");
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

} // namespace korrin::explorer
