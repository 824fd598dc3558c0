// A 64-bit FNV-1a hash of a run's simulation state after a step, over the raw bits of its fields,
// so that two runs that should be the same can be compared step by step. Drawing state stays out.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace Qor {

class Angle;
class GamePanel;

class StateHash {
public:
    // With a log, every value is also written to it as "name value\n", floats with their bits.
    explicit StateHash(std::string* log = nullptr) : log(log) {}

    template <class T> void Add(const char* name, T value) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        mix(bytes, sizeof(T));
        if (log) note(name, describe(value));
    }
    // The bytes of a name, as of a type.
    void AddText(const char* name, const char* text);
    // Both forms and which of them are held: a later += takes its road from them.
    void AddAngle(const char* name, const Angle& angle);

    uint64_t value = kOffsetBasis;

private:
    static constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325u;
    static constexpr uint64_t kPrime = 0x100000001B3u;

    void mix(const unsigned char* bytes, std::size_t count);
    void note(const char* name, const std::string& text);
    static std::string describe(float value);
    template <class T> static std::string describe(T value) { return std::to_string(value); }

    std::string* log;
};

// The panel's counters and inputs, the draw count and the next two outputs of a copy of rng; the
// scene's, the boss's and the player's fields; then every list's count and objects in order.
uint64_t HashState(const GamePanel& game, std::string* log = nullptr);

} // namespace Qor
