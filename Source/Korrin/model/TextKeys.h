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
#include <unordered_map>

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

// Numbers kept by text, looked up by TextKeyHash. Play-out asks these
// tables for short IDs and labels many times a step; the general string
// hash behind QHash costs far more for such texts on some processors (a
// masked vector load per call), while this one is a few instructions a
// character everywhere.
class TextKeyTable {
public:
    // The number kept for `text`, or `fallback` when none is.
    int value(const QString& text, int fallback = 0) const
    {
        const auto found = m_numbers.find(text);
        return found == m_numbers.end() ? fallback : found->second;
    }
    bool contains(const QString& text) const { return m_numbers.find(text) != m_numbers.end(); }
    // Keeps `number` for `text` unless the text has one already.
    void insert(const QString& text, int number) { m_numbers.emplace(text, number); }
    // The number of `text`, given the next number (from 1) when it is new.
    int NumberOrAdd(const QString& text)
    {
        return m_numbers.emplace(text, static_cast<int>(m_numbers.size()) + 1).first->second;
    }
    qsizetype size() const { return static_cast<qsizetype>(m_numbers.size()); }
    void clear() { m_numbers.clear(); }

private:
    std::unordered_map<QString, int, TextKeyHash, TextKeyEqual> m_numbers;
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
