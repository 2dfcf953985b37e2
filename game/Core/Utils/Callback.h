#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <utility>

namespace RizevOderer::Core {

/// A callback that remembers what it is bound to: two callbacks made by Bind for the same object and the
/// same method compare equal, so a listener added with one fresh callback is removed with another.
/// A callback made from a plain function object is equal to no other.
template <class... Args> class Callback {
  public:
    Callback() = default;
    template <class F> explicit Callback(F function) : m_Call(std::move(function)) {}

    template <class T> static Callback Bind(T* target, void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(MethodBytes), "member function pointer larger than expected");
        Callback c([target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
        c.m_Target = target;
        c.m_Kind = &KindOf<T>;
        std::memcpy(c.m_Method.data(), &method, sizeof(method));
        return c;
    }

    void operator()(Args... args) const {
        if (m_Call) m_Call(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(m_Call); }

    /// Same target object and same method; unbound callbacks are equal to none.
    bool operator==(const Callback& other) const {
        return m_Kind && m_Kind == other.m_Kind && m_Target == other.m_Target && m_Method == other.m_Method;
    }

  private:
    struct Probe {
        void Method();
    };
    using MethodBytes = std::array<unsigned char, sizeof(void (Probe::*)())>;
    /// One address per bound type, so that methods of different classes never compare equal.
    template <class T> static constexpr char KindOf = 0;

    std::function<void(Args...)> m_Call;
    const void* m_Target = nullptr;
    const char* m_Kind = nullptr;
    MethodBytes m_Method{};
};

} // namespace RizevOderer::Core
