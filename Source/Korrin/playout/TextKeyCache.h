// The numbers of texts looked up in a hash of texts, kept by the address of
// the text asked. A step asks the same few dozen texts (object IDs, labels,
// values) over and over, each held by the model at a fixed address: the
// cache answers those without hashing the text.
//
// Each place keeps a share of the text it answered for, so that its buffer
// cannot be freed and reused by another text while the place holds it: the
// same address and length mean the same unchanged text (a text written
// while it is shared is copied first). The owner empties the cache whenever
// the numbers are made again.
#pragma once

#include "model/TextKeys.h"

#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace korrin {

template <std::size_t Places>
class TextKeyCache {
public:
    // The number of `text` in `keys` (0 when `keys` lacks it); answered in
    // place when the text at that address was asked last.
    // The text answered last at its place is found inline; any other is
    // looked up out of line (keyAfresh), which keeps this part small enough
    // to be inlined where it is asked.
    int KeyOf(const QString& text, const TextKeyTable& keys)
    {
        if (!text.isEmpty()) {
            const Place& place = m_places[placeOf(text)];
            if (SameHeldText(place.text, text))
                return place.key;
        }
        return keyAfresh(text, keys);
    }

    void Clear() { m_places.fill(Place{}); }

private:
    static_assert(Places >= 2 && (Places & (Places - 1)) == 0, "a power of two");
    // The place of a text: its address spread by a multiplicative hash, so
    // that texts allocated at the same offset of different pages (which
    // share the address's low bits) do not take one place in turn.
    static std::size_t placeOf(const QString& text)
    {
        constexpr unsigned kShift = 64 - std::countr_zero(Places);
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(text.constData()));
        return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> kShift);
    }
    // KeyOf for a text not answered at its place: an empty text is looked
    // up alone (every empty text shares one address), any other is kept at
    // its place with its number.
    [[gnu::noinline]] int keyAfresh(const QString& text, const TextKeyTable& keys)
    {
        if (text.isEmpty())
            return keys.value(text, 0);
        Place& place = m_places[placeOf(text)];
        place.text = text;
        place.key = keys.value(text, 0);
        return place.key;
    }

    struct Place {
        QString text;
        int key = 0;
    };
    std::array<Place, Places> m_places;
};

} // namespace korrin
