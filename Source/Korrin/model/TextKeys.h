// Hashing and comparing the short texts that key the lookups play-out makes
// on every step: object IDs, chart IDs (a copy's included), labels, values.
//
// TextKeyHash is FNV-1a over the UTF-16 code units: a few instructions a
// character, where the general string hash costs about a hundred a call.
// It takes no seed, so it is meant for the texts of the user's own model
// (IDs, labels), not for texts an outside party chooses to collide. SameText compares exactly what
// QString's == compares (the code units), the same storage answering at
// once.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace korrin {

inline bool SameText(const QString& a, const QString& b) noexcept
{
    const qsizetype size = a.size();
    if (size != b.size())
        return false;
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    if (size == 0 || pa == pb)
        return true;
    // IDs of one length mostly differ in their last code unit: told apart
    // there before the rest is compared.
    if (pa[size - 1] != pb[size - 1])
        return false;
    // Four code units at a time, in place: IDs are short, and most texts
    // compared differ near their end, where a call to memcmp would cost
    // more than the comparing.
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, pa + i, sizeof x);
        std::memcpy(&y, pb + i, sizeof y);
        if (x != y)
            return false;
    }
    for (; i < size; ++i) {
        if (pa[i] != pb[i])
            return false;
    }
    return true;
}

struct TextKeyHash {
    std::size_t operator()(const QString& text) const noexcept
    {
        std::uint64_t hash = 14695981039346656037ULL;
        const QChar* c = text.constData();
        for (qsizetype i = 0, n = text.size(); i < n; ++i) {
            hash ^= c[i].unicode();
            hash *= 1099511628211ULL;
        }
        return static_cast<std::size_t>(hash);
    }
};

struct TextKeyEqual {
    bool operator()(const QString& a, const QString& b) const noexcept { return SameText(a, b); }
};

// Whether `asked` is the very text `held` was taken from, told by its
// storage alone. The caches on the step path keep what they worked out of a
// text beside a share of that text: while the share is held, the storage
// cannot be freed and given to another text, and a text written while
// shared is copied first, so the same characters at the same place with the
// same length are the same, unchanged text.
inline bool SameHeldText(const QString& held, const QString& asked) noexcept
{
    return held.constData() == asked.constData() && held.size() == asked.size();
}

} // namespace korrin
