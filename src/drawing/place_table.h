#pragma once

// A table of values by place (x, y), for the look-ups numbering and the imports make for
// every point: open addressing in one array, so a look-up reads one slot or a few next to
// it, where a chained hash reaches two places and allocates a node per entry.

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace kvx::drawing {

template <class Value>
class PlaceTable {
public:
    // Room for `count` places without growing.
    void reserve(size_t count)
    {
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        if (capacity > slots_.size())
            rehash(capacity);
    }

    void clear()
    {
        slots_.clear();
        used_ = 0;
    }

    size_t size() const { return used_; }

    // The value at the place; nullptr when none is there. 0 and -0 are one place; a place
    // with a NaN equals nothing, not even itself, and is never found.
    const Value* find(double x, double y) const
    {
        if (slots_.empty() || std::isnan(x) || std::isnan(y))
            return nullptr;
        const Slot& s = slots_[slotOf(x + 0.0, y + 0.0)];
        return s.used ? &s.value : nullptr;
    }

    // The value at the place, made with its default when the place is new, and whether it was
    // new; {nullptr, false} for a place with a NaN, which is never kept.
    std::pair<Value*, bool> insert(double x, double y)
    {
        if (std::isnan(x) || std::isnan(y))
            return {nullptr, false};
        if ((used_ + 1) * 2 > slots_.size())
            rehash(slots_.empty() ? 16 : slots_.size() * 2);
        x += 0.0;
        y += 0.0;
        Slot& s = slots_[slotOf(x, y)];
        if (s.used)
            return {&s.value, false};
        s = Slot{x, y, Value{}, true};
        ++used_;
        return {&s.value, true};
    }

private:
    struct Slot {
        double x = 0;
        double y = 0;
        Value value{};
        bool used = false;
    };

    static size_t hash(double x, double y)
    {
        // Coordinates share their high bits and end in zeros: every bit is mixed in.
        std::uint64_t h = std::bit_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull;
        h ^= std::rotl(std::bit_cast<std::uint64_t>(y), 31);
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return size_t(h);
    }

    // Where the place is, or the free slot it would take.
    size_t slotOf(double x, double y) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash(x, y) & mask;; at = (at + 1) & mask) {
            const Slot& s = slots_[at];
            if (!s.used || (s.x == x && s.y == y))
                return at;
        }
    }

    void rehash(size_t capacity)
    {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
        for (Slot& s : old)
            if (s.used)
                slots_[slotOf(s.x, s.y)] = std::move(s);
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

} // namespace kvx::drawing
