#pragma once
#include "engine/core/Coroutine.h"

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Routine;

/// Wait this many seconds of scaled game time (at least until the next frame).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Wait until the next frame's routine pass.
struct NextFrame {};
/// Wait until `predicate` holds: asked at once (no wait when it already holds), then once in every
/// routine pass. An empty predicate holds.
class WaitUntil {
  public:
    // GCC 12 mishandles temporaries inside a `co_await` operand: a std::function made there by
    // aggregate initialisation is destroyed twice (hence a constructor), and a lambda made there
    // is copied bit by bit (hence the check: such a lambda must be trivially copyable).
    template <class Predicate>
    requires std::is_invocable_r_v<bool, Predicate&>
    explicit WaitUntil(Predicate&& predicate) : m_Predicate(std::forward<Predicate>(predicate)) {
        static_assert(std::is_lvalue_reference_v<Predicate> ||
                          std::is_trivially_copyable_v<std::remove_cvref_t<Predicate>>,
                      "WaitUntil: capture by reference ([&], [this]) or name the lambda before co_await");
    }
    std::function<bool()>& predicate() { return m_Predicate; }

  private:
    std::function<bool()> m_Predicate;
};

namespace detail {

struct Anchor;

enum class WaitKind { None, Frame, Seconds, Routines, Until };

/// One started routine with its nested calls; owned by the scheduler.
struct RoutineTask {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    /// The routines waited on, and whether all of them or any one must end.
    std::vector<std::weak_ptr<RoutineTask>> awaited;
    bool awaitAll = true;
    std::function<bool()> predicate;
    const Component* host = nullptr;
    /// Empties when the host dies: a routine must never resume after that.
    std::shared_ptr<Anchor> hostAnchor;
    std::string name;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    long long waitFrame = 0;
    long long order = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

/// True once the routine has ended or been stopped (or was never started).
inline bool Ended(const std::weak_ptr<RoutineTask>& task) {
    auto t = task.lock();
    return !t || t->done || t->stopped;
}

/// Whether the routines awaited by a WaitForAll / WaitForAny are over: all (or any) ended; none is over.
inline bool Over(const std::vector<std::weak_ptr<RoutineTask>>& routines, bool all) {
    if (routines.empty()) return true;
    for (auto& r : routines)
        if (Ended(r) != all) return !all;
    return all;
}

} // namespace detail

/// Handle to a started routine: wait on it, stop it, or ask whether it is still running.
/// Move-only: one owner decides when to stop it; others wait on it through `co_await`.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : m_Task(std::move(task)) {
        if (auto t = m_Task.lock()) m_Id = t->order;
    }
    RoutineHandle(RoutineHandle&& o) noexcept : m_Task(std::move(o.m_Task)), m_Id(std::exchange(o.m_Id, 0)) {}
    RoutineHandle& operator=(RoutineHandle&& o) noexcept {
        m_Task = std::move(o.m_Task);
        m_Id = std::exchange(o.m_Id, 0);
        return *this;
    }
    RoutineHandle(const RoutineHandle&) = delete;
    RoutineHandle& operator=(const RoutineHandle&) = delete;
    ~RoutineHandle() = default;

    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const { return !detail::Ended(m_Task); }
    explicit operator bool() const { return IsRunning(); }
    /// Names the routine, also after it ended: unique among the routines of its world; 0 for none.
    long long id() const { return m_Id; }
    const std::weak_ptr<detail::RoutineTask>& task() const { return m_Task; }

  private:
    std::weak_ptr<detail::RoutineTask> m_Task;
    long long m_Id = 0;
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

/// Several routines to wait on: WaitForAll (every one has ended or been stopped) or WaitForAny
/// (one has). Either is over at once when it names no routine.
template <bool All> class WaitForRoutines {
  public:
    template <class... Handles>
    requires(std::same_as<Handles, RoutineHandle>&&...) explicit WaitForRoutines(const Handles&... handles)
        : m_Routines{handles.task()...} {}
    explicit WaitForRoutines(std::span<const RoutineHandle> handles) {
        for (const RoutineHandle& h : handles)
            m_Routines.push_back(h.task());
    }
    std::vector<std::weak_ptr<detail::RoutineTask>>& routines() { return m_Routines; }

  private:
    std::vector<std::weak_ptr<detail::RoutineTask>> m_Routines;
};
using WaitForAll = WaitForRoutines<true>;
using WaitForAny = WaitForRoutines<false>;

namespace detail {
/// Suspends the task at `leaf` until the wait of `kind` is over.
void BeginWait(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double seconds);
/// The same for routines (all or any of them) or a predicate.
void BeginWaitForRoutines(RoutineTask* task, std::coroutine_handle<> leaf,
                          std::vector<std::weak_ptr<RoutineTask>> routines, bool all);
void BeginWaitUntil(RoutineTask* task, std::coroutine_handle<> leaf, std::function<bool()> predicate);
} // namespace detail

/// Awaiters: `co_await WaitForSeconds{t}`, `co_await NextFrame{}`, `co_await WaitUntil{pred}`,
/// `co_await handle`, `co_await WaitForAll{a, b}`, `co_await WaitForAny{a, b}`, `co_await Child()`.
struct WaitForSecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().task, h, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};
inline WaitForSecondsAwaiter operator co_await(WaitForSeconds w) { return {w.seconds}; }

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::BeginWait(h.promise().task, h, detail::WaitKind::Frame, 0.0);
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter operator co_await(NextFrame) { return {}; }

struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) { detail::BeginWaitUntil(h.promise().task, h, std::move(predicate)); }
    void await_resume() const noexcept {}
};
inline WaitUntilAwaiter operator co_await(WaitUntil w) { return {std::move(w.predicate())}; }

struct RoutinesAwaiter {
    std::vector<std::weak_ptr<detail::RoutineTask>> routines;
    bool all;
    bool await_ready() const noexcept { return detail::Over(routines, all); }
    void await_suspend(Routine::Handle h) {
        detail::BeginWaitForRoutines(h.promise().task, h, std::move(routines), all);
    }
    void await_resume() const noexcept {}
};
inline RoutinesAwaiter operator co_await(const RoutineHandle& handle) { return {{handle.task()}, true}; }
template <bool All> RoutinesAwaiter operator co_await(WaitForRoutines<All> w) { return {std::move(w.routines()), All}; }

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
