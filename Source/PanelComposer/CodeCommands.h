// The command "Generate code": writes the panel's interface code into the
// project folder from the description being composed and the form as it
// now stands (EngineCode). Without a description file it first offers to
// save one; left without one, it asks before the code it generates (which
// then names no description file) replaces code generated before, and
// keeping that code writes nothing. Nothing is written when generation finds a problem; it is
// reported with the reason. Files whose text is already the generated one
// are left untouched, so a build sees no change.
#pragma once

#include "PanelComposer/EngineCode.h"

#include <QString>

#include <map>
#include <vector>

class QDir;

namespace korrin::panelcomposer {

class ComposerSession;
class DescriptionCommands;

class CodeCommands {
public:
    CodeCommands(ComposerSession& session, DescriptionCommands& descriptions);

    // True when the code was generated.
    bool GenerateCode();

    // The message the last generation left for the status line: the files
    // written, or that all were up to date; empty after a failure.
    QString LastResult() const { return m_lastResult; }

private:
    // Whether the generated `files` may be written: with a description file
    // always; without one only when they replace no code generated before
    // (`existing`, by name; empty where there was none), or when the user,
    // asked whether to keep that code, answers No.
    bool mayReplaceCodeGeneratedBefore(const std::vector<EngineCode::File>& files,
                                       const std::map<QString, QString>& existing, const QDir& folder) const;

    ComposerSession& m_session;
    DescriptionCommands& m_descriptions;
    QString m_lastResult;
};

} // namespace korrin::panelcomposer
