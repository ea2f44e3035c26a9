// The references to constructs an element was read with that named no
// construct of its chart: an element's owner (OwnerSubLSC), an else's
// if-then (PrevBrotherLSC) and a forbidden element's scope
// (ForbiddenSubchartID), each as the file wrote it. The readers keep them
// for the specification's check, which refuses them, or gives an owner the
// program itself could have left dangling the construct around the element
// (SpecificationCheck::GiveOwnersBack). An element not read from a file
// has none.
#pragma once

#include "XmlUtil.h"

#include <QDomElement>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace korrin {

struct UnresolvedConstructRefs {
    std::optional<QString> owner;
    std::optional<QString> ifThen;
    std::optional<QString> scope;
    bool Any() const { return owner || ifThen || scope; }
    // What an element holds: nothing (one pointer, as every copy play-out
    // makes of an element carries it) unless a reference named nothing.
    static std::shared_ptr<UnresolvedConstructRefs> Held(UnresolvedConstructRefs refs)
    {
        return refs.Any() ? std::make_shared<UnresolvedConstructRefs>(std::move(refs)) : nullptr;
    }
};

// The text of the first descendant `name` of `element` when it is there and
// `resolved` is false: the reference as read, kept because it named nothing.
inline std::optional<QString> UnresolvedRefText(const QDomElement& element, const QString& name, bool resolved)
{
    if (resolved)
        return std::nullopt;
    // Looked up as the readers look the reference up.
    const QDomElement e = xml::FirstDescendant(element, name);
    if (e.isNull())
        return std::nullopt;
    return xml::TextOf(e);
}

} // namespace korrin
