// Hashing and comparing the short texts that key the lookups play-out makes
// on every step: object IDs, chart IDs (a copy's included), values.
//
// TextKeyHash is FNV-1a over the UTF-16 code units: a few instructions a
// character, where the general string hash costs about a hundred a call.
// It takes no seed, so it is meant for the model's own IDs, not for texts
// an outside party chooses to collide. SameText compares exactly what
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
    return size == 0 || pa == pb || std::memcmp(pa, pb, static_cast<std::size_t>(size) * sizeof(QChar)) == 0;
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

} // namespace korrin
