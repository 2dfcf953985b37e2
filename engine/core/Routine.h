#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
class Routine;

/// Wait this many seconds of scaled game time (at least until the next frame).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Wait until the next frame's routine pass.
struct NextFrame {};

namespace detail {

enum class WaitKind { None, Frame, Seconds, Task };

/// One started routine with its nested calls; owned by the scheduler.
struct RoutineTask {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    std::weak_ptr<RoutineTask> awaited;
    const Component* host = nullptr;
    std::string name;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long long waitFrame = 0;
    long long order = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

} // namespace detail

/// Handle to a started routine: wait on it, stop it, or ask whether it is still running.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : m_Task(std::move(task)) {}
    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const {
        auto t = m_Task.lock();
        return t && !t->done && !t->stopped;
    }
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<detail::RoutineTask>& task() const { return m_Task; }

  private:
    std::weak_ptr<detail::RoutineTask> m_Task;
};

/// Return type of a routine body. It starts only when handed to StartCoroutine or awaited.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(m_Handle, {}); }
    Handle handle() const { return m_Handle; }

  private:
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

namespace detail {
void BeginWait(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               std::weak_ptr<RoutineTask> awaited);
} // namespace detail

/// Awaiters: `co_await WaitForSeconds{t}`, `co_await NextFrame{}`, `co_await handle`, `co_await Child()`.
struct WaitForSecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().task, h, detail::WaitKind::Seconds, seconds, {});
    }
    void await_resume() const noexcept {}
};
inline WaitForSecondsAwaiter operator co_await(WaitForSeconds w) { return {w.seconds}; }

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().task, h, detail::WaitKind::Frame, 0.0, {});
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter operator co_await(NextFrame) { return {}; }

struct HandleAwaiter {
    std::weak_ptr<detail::RoutineTask> target;
    bool await_ready() const noexcept {
        auto t = target.lock();
        return !t || t->done || t->stopped;
    }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().task, h, detail::WaitKind::Task, 0.0, target);
    }
    void await_resume() const noexcept {}
};
inline HandleAwaiter operator co_await(const RoutineHandle& handle) { return {handle.task()}; }

/// A nested routine runs at once, inside the caller's routine, to its end.
struct NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) {
        auto h = child.handle();
        h.promise().task = parent.promise().task;
        h.promise().continuation = parent;
        if (h.promise().task) h.promise().task->leaf = h;
        return h;
    }
    void await_resume() const noexcept {}
};
inline NestedAwaiter operator co_await(Routine&& r) { return {std::move(r)}; }

inline std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->leaf = p.continuation;
        return p.continuation;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

} // namespace engine
