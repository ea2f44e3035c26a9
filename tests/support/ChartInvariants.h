// What holds of every chart after every editing step, as the loader reads a
// chart back: an element's owner is the construct its place lies in.
#pragma once

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repLSC.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

#include <memory>
#include <string>
#include <vector>

namespace korrin::test {

// Empty when every element of the chart's main order has for owner the
// construct its place lies in, and an end marker ends the innermost
// construct open at its place; else what differs. A construct whose end
// marker is not in the chart yet (play-in records into it) holds the
// elements after its start that stand inside it, as its file writes it.
inline std::string OwnersFollowPlaces(const repLSC& chart)
{
    const auto standsInside = [](const ILSCElement& element, const repSubLSC& construct) {
        std::shared_ptr<repSubLSC> owner = element.OwnerSubLSC();
        if (owner && element.ElemKind() == ElementKind::SubChartEnd)
            owner = owner->OwnerSubLSC();
        for (int hops = 0; owner && hops < 64; ++hops, owner = owner->OwnerSubLSC())
            if (owner.get() == &construct)
                return true;
        return false;
    };
    const auto isOpen = [&chart](const repSubLSC& construct) {
        const auto end = construct.ChartEnd();
        return !end || chart.ElementPtr(end->DisplayOrder()) != end.get();
    };
    std::vector<std::shared_ptr<repSubLSC>> open;
    std::string out;
    for (int d = 1; d <= chart.Elements(); ++d) {
        const auto e = chart.Element(d);
        if (!e) {
            out += "display order " + std::to_string(d) + " is empty\n";
            continue;
        }
        while (!open.empty() && isOpen(*open.back()) && !standsInside(*e, *open.back()))
            open.pop_back();
        const std::shared_ptr<repSubLSC> expected = open.empty() ? nullptr : open.back();
        const auto owner = e->OwnerSubLSC();
        const std::string where = " at " + std::to_string(d);
        if (e->ElemKind() == ElementKind::SubChartEnd) {
            if (!expected || owner != expected)
                out += "the end marker" + where + " does not end the construct open there\n";
            else
                open.pop_back();
            continue;
        }
        if (owner != expected)
            out += "element " + std::to_string(e->ID()) + " (kind " + std::to_string(e->Kind()) + ")" + where
                + " is owned by " + (owner ? std::to_string(owner->ID()) : std::string("none")) + ", its place lies in "
                + (expected ? std::to_string(expected->ID()) : std::string("none")) + "\n";
        if (const auto construct = std::dynamic_pointer_cast<repSubLSC>(e))
            open.push_back(construct);
    }
    return out;
}

} // namespace korrin::test
