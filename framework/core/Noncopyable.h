// Base of objects that own a handle, a device or a counted block: never copied.
#pragma once

namespace Vesk {

class Noncopyable {
protected:
    Noncopyable() = default;
    ~Noncopyable() = default;

public:
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;
};

} // namespace Vesk
