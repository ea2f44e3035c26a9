// The uses the index of item references answers, each as one line, for
// comparing what two questions answer in a test's failure message.
#pragma once

#include "core/ItemHolders.h"

#include <QString>

#include <string>
#include <vector>

namespace korrin::test {

inline std::vector<std::string> IndexLines(const std::vector<AppItemUse>& uses)
{
    std::vector<std::string> lines;
    lines.reserve(uses.size());
    for (const AppItemUse& use : uses)
        lines.push_back(QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(use.user, use.chart)
                            .arg(use.holder)
                            .arg(int(use.ref.kind))
                            .arg(use.ref.item, use.ref.member)
                            .toStdString());
    return lines;
}

} // namespace korrin::test
