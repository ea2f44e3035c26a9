// The values of the model: whole numbers (booleans are 0 and 1) and symbolic
// enumeration constants. An enumeration constant that reads as a number is a
// number; a symbolic constant equals only itself and has no order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korrin::smvcheck {

class Value {
public:
    static Value Int(std::int64_t number) { return Value(number); }
    static Value Sym(std::string name) { return Value(std::move(name)); }

    bool IsInt() const { return !isSymbol_; }
    bool IsSym() const { return isSymbol_; }
    std::int64_t Number() const { return number_; }
    const std::string& Symbol() const { return symbol_; }

    // The value as the model and the answers write it.
    std::string Text() const;

    // Numbers by value, symbols by name; a number never equals a symbol.
    friend bool operator==(const Value& a, const Value& b)
    {
        return a.isSymbol_ == b.isSymbol_ && (a.isSymbol_ ? a.symbol_ == b.symbol_ : a.number_ == b.number_);
    }
    // A total order for containers only (numbers first, then symbols by
    // name); it is not the model's "<", which symbols do not have.
    friend bool operator<(const Value& a, const Value& b)
    {
        if (a.isSymbol_ != b.isSymbol_)
            return !a.isSymbol_;
        return a.isSymbol_ ? a.symbol_ < b.symbol_ : a.number_ < b.number_;
    }

private:
    explicit Value(std::int64_t number) : number_(number) {}
    explicit Value(std::string name) : isSymbol_(true), symbol_(std::move(name)) {}

    bool isSymbol_ = false;
    std::int64_t number_ = 0;
    std::string symbol_;
};

// Parses a whole number written in decimal with an optional leading minus;
// nothing else (no blanks, no plus sign). Numbers beyond kMaxMagnitude are
// refused.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// The largest magnitude of a number the model may hold: models keep small
// integers, and staying far below the 64-bit limit keeps sums exact.
inline constexpr std::int64_t kMaxMagnitude = std::int64_t(1) << 40;

} // namespace korrin::smvcheck
