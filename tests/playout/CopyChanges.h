// The copies opened and closed between two accounts of the live copies,
// and the messages shown meanwhile, as the play-out accounts of the record
// tests write them.
#pragma once

#include "TestSupport.h"

#include "core/Singletons.h"
#include "playout/mgrStatisticsMgr.h"

#include <QString>
#include <QTextStream>

#include <map>
#include <utility>

namespace korrin::test {

// The live copies: each copy's number and the text that names it.
using LiveCopies = std::map<int, QString>;

// Writes "  closed #N name" for each copy of `before` gone from `now` or
// named otherwise there, then "  opened #N name" for each copy of `now`
// new or named otherwise; `before` becomes `now`.
inline void WriteCopyChanges(QTextStream& out, LiveCopies& before, LiveCopies now)
{
    for (const auto& [id, name] : before) {
        const auto found = now.find(id);
        if (found == now.end() || found->second != name)
            out << "  closed #" << id << ' ' << name << '\n';
    }
    for (const auto& [id, name] : now) {
        const auto found = before.find(id);
        if (found == before.end() || found->second != name)
            out << "  opened #" << id << ' ' << name << '\n';
    }
    before = std::move(now);
}

// Writes "  opened N live": the copies opened since `opened` was last
// counted (in all, those opened and closed between two steps included),
// which it counts now.
inline void WriteOpenedSince(QTextStream& out, long long& opened)
{
    const long long now = Singletons::Get<mgrStatisticsMgr>().CopiesOpened();
    out << "  opened " << now - std::exchange(opened, now) << " live";
}

// Writes "  shown text" for each message the prompts recorded (a text's
// line breaks as " / "), then lets them go.
inline void WriteShown(QTextStream& out, ScriptedPrompts& prompts)
{
    for (const PromptRecord& r : prompts.Records())
        out << "  shown " << QString(r.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / ")) << '\n';
    prompts.Clear();
}

} // namespace korrin::test
