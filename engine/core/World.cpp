/*
 * Runs the frame loop and keeps scenes, objects, components and routines in step with it.
 * Activity, enabled flags and play mode meet in RefreshComponent, which works out the callbacks a
 * component is owed, while flags on the component stop one from firing twice. Destroy only queues;
 * RunFrame frees what was queued after rendering. Callbacks may create, destroy or move things in
 * the middle of a pass, so loops go by index, walk copies or hold Refs, and emptied scene slots
 * stay null until Compact closes them at the end of the frame.
 */
#include "engine/core/World.h"

#include "engine/core/Assert.h"
#include "engine/core/ComponentWatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
// Top of a stack of worlds: each world remembers the one before it in m_Previous and puts it back
// when it ends.
World* s_Current = nullptr;
}

namespace detail {
// Records on the task what it waits for and which coroutine handle to resume; RunRoutines later
// tests the wait. The deadline is in scaled time: at time 10.0, a wait of 0.5 ends at 10.5. A null
// task is ignored.
void BeginWait(RoutineTask* task, std::coroutine_handle<> leaf, WaitKind kind, double seconds) {
    if (!task) return;
    World* w = World::Current();
    task->leaf = leaf;
    task->wait = kind;
    task->until = (w ? w->time() : 0.0) + seconds;
    task->waitFrame = w ? w->frameCount() : 0;
}

// Holds the awaited tasks weakly, so waiting for a routine does not keep its task alive.
void BeginWaitForRoutines(RoutineTask* task, std::coroutine_handle<> leaf,
                          std::vector<std::weak_ptr<RoutineTask>> routines, bool all) {
    if (!task) return;
    BeginWait(task, leaf, WaitKind::Routines, 0.0);
    task->awaited = std::move(routines);
    task->awaitAll = all;
}

void BeginWaitUntil(RoutineTask* task, std::coroutine_handle<> leaf, std::function<bool()> predicate) {
    if (!task) return;
    BeginWait(task, leaf, WaitKind::Until, 0.0);
    task->predicate = std::move(predicate);
}
} // namespace detail

World::World() : m_Previous(s_Current) { s_Current = this; }

// Takes things down in order of dependence: objects first, while their OnDisable and OnDestroy can
// still reach scenes, routines and systems, then leftover coroutine frames, then the systems.
World::~World() {
    for (auto& s : m_Scenes) {
        // A copy, because DestroyObjectNow erases each root from m_Roots.
        std::vector<GameObject*> roots = s->m_Roots;
        for (GameObject* r : roots)
            DestroyObjectNow(*r);
    }
    m_Scenes.clear();
    for (auto& t : m_Routines)
        if (t->root) t->root.destroy();
    m_Routines.clear();
    // Every system is shut down before the first one is freed, so a Shutdown can still use the
    // others. Freeing then runs from the last added to the first.
    for (size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->Shutdown(*this);
    while (!m_Systems.empty())
        m_Systems.pop_back();
    BR_ASSERT(s_Current == this, "worlds end in the reverse order they began: a World made after this one still lives");
    s_Current = m_Previous;
}

World* World::Current() { return s_Current; }

// ---- Scenes -------------------------------------------------------------------------------

Scene& World::CreateScene(const std::string& name, const std::string& path) {
    // Handles count up from 1 and are not reused, so the handle of an unloaded scene does not find
    // a newer one.
    m_Scenes.push_back(std::make_unique<Scene>(*this, m_NextSceneHandle++, name, path));
    Scene& s = *m_Scenes.back();
    if (!m_ActiveScene) m_ActiveScene = &s;
    return s;
}

Scene* World::activeScene() const { return m_ActiveScene; }

bool World::SetActiveScene(Scene& scene) {
    if (!FindScene(scene.handle())) return false;
    m_ActiveScene = &scene;
    return true;
}

Scene* World::FindScene(int handle) const {
    for (auto& s : m_Scenes)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

Scene* World::FindSceneByName(const std::string& name) const {
    for (auto& s : m_Scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Falls back to the first scene that is not the keep-alive one, and creates "Untitled" when there
// is none, so the caller gets a scene in every case.
Scene& World::EnsureActiveScene() {
    if (!m_ActiveScene) {
        for (auto& s : m_Scenes)
            if (s.get() != m_DontDestroyScene) {
                m_ActiveScene = s.get();
                return *m_ActiveScene;
            }
        CreateScene("Untitled");
        m_ActiveScene = m_Scenes.back().get();
    }
    return *m_ActiveScene;
}

// Destroys what hangs under the scene's roots at this moment; objects moved to another scene
// earlier are no longer listed here and survive. The reference passed in dangles once the scene is
// erased.
void World::UnloadSceneNow(Scene& scene) {
    scene.m_Loaded = false;
    std::vector<GameObject*> roots = scene.m_Roots;
    for (GameObject* r : roots)
        DestroyObjectNow(*r);
    if (m_DontDestroyScene == &scene) m_DontDestroyScene = nullptr;
    // Must be read before the erase below frees the scene.
    bool wasActive = m_ActiveScene == &scene;
    m_Scenes.erase(std::remove_if(m_Scenes.begin(), m_Scenes.end(), [&](auto& s) { return s.get() == &scene; }),
                   m_Scenes.end());
    if (wasActive) {
        m_ActiveScene = nullptr;
        for (auto& s : m_Scenes)
            if (s.get() != m_DontDestroyScene) {
                m_ActiveScene = s.get();
                break;
            }
    }
}

Scene& World::dontDestroyOnLoadScene() {
    if (!m_DontDestroyScene) {
        // CreateScene makes a new scene active when none is. Putting the old value back, even
        // null, keeps the keep-alive scene from becoming the place where new objects land.
        Scene* previousActive = m_ActiveScene;
        m_DontDestroyScene = &CreateScene("DontDestroyOnLoad");
        m_ActiveScene = previousActive ? previousActive : nullptr;
    }
    return *m_DontDestroyScene;
}

void World::DontDestroyOnLoad(GameObject& go) {
    GameObject& root = go.transform().root().gameObject();
    if (&root != &go) Log::Warning("DontDestroyOnLoad only works for root objects; '" + root.name() + "' is kept");
    root.m_DontDestroyOnLoad = true;
    MoveToScene(root, dontDestroyOnLoadScene());
}

// Hands ownership of the object, and then of its descendants, from one scene's list to the
// other's. Only an object without a parent is also moved between the root lists.
void World::MoveToScene(GameObject& go, Scene& scene) {
    Scene* from = go.m_Scene;
    if (from != &scene && from) {
        if (!go.transform().parent()) {
            auto& roots = from->m_Roots;
            roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
            scene.m_Roots.push_back(&go);
        }
        auto& objs = from->m_Objects;
        size_t slot = go.m_SceneIndex;
        if (slot < objs.size() && objs[slot].get() == &go) {
            // The index is taken before the push, so it equals the new position: with 3 objects
            // already there, it becomes 3. The old slot is left null, which keeps the indices of
            // its neighbours valid until Compact.
            go.m_SceneIndex = scene.m_Objects.size();
            scene.m_Objects.push_back(std::move(objs[slot]));
            from->m_HasHoles = true;
        }
        go.m_Scene = &scene;
    }
    for (Transform* c : go.transform().children())
        if (c->gameObject().m_Scene != &scene) MoveToScene(c->gameObject(), scene);
}

// ---- Objects ------------------------------------------------------------------------------

GameObject* World::CreateGameObject(const std::string& name, Scene* scene) {
    Scene& s = scene ? *scene : EnsureActiveScene();
    auto go = std::make_unique<GameObject>(GameObject::CreationKey{}, name);
    GameObject* raw = go.get();
    raw->m_Scene = &s;
    raw->m_Transform->m_CreationOrder = m_NextCreationOrder++;
    raw->m_SceneIndex = s.m_Objects.size();
    s.m_Objects.push_back(std::move(go));
    s.m_Roots.push_back(raw);
    if (m_BatchDepth > 0) {
        raw->m_InBatch = true;
        m_BatchObjects.push_back(raw);
    }
    return raw;
}

size_t World::objectCount() const {
    size_t n = 0;
    for (auto& s : m_Scenes)
        n += s->AllObjects().size();
    return n;
}

// Queues the object for ProcessDestroys, so it keeps working until the end of the frame. The
// pending flag makes a second call do nothing, and null is ignored.
void World::Destroy(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->m_DestroyPending) return;
        go->m_DestroyPending = true;
        m_PendingDestroy.push_back(Ref<Object>(obj));
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->m_IsTransform) {
            Log::Error("Destroying the Transform of '" + c->gameObject().name() + "' is not allowed");
            return;
        }
        if (c->m_DestroyPending) return;
        c->m_DestroyPending = true;
        m_PendingDestroy.push_back(Ref<Object>(obj));
    }
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->m_IsTransform) {
            Log::Error("Destroying the Transform of '" + c->gameObject().name() + "' is not allowed");
            return;
        }
        DestroyComponentNow(*c);
    }
}

// Destroys an object with all its descendants at once. The order is mark, disable, OnDestroy,
// unlink, free: callbacks run while the whole tree still stands, and nothing is freed until the
// last of them has returned.
void World::DestroyObjectNow(GameObject& root) {
    // A callback that destroys this object, or one of its descendants, again ends here.
    if (root.m_Dying) return;
    std::vector<GameObject*> tree;
    std::vector<const GameObject*> all;
    root.CollectChildren(all, true);
    for (const GameObject* o : all)
        tree.push_back(const_cast<GameObject*>(o));
    // The whole tree is marked before the first callback, because RefreshComponent checks m_Dying
    // and would otherwise wake or enable parts of it again.
    for (GameObject* o : tree) {
        o->m_Dying = true;
        o->m_DestroyPending = true;
    }
    // First every object stops (disable callbacks, routines), then every object hears OnDestroy.
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            if (c->m_EnableCalled) {
                // Cleared before the call, so a refresh set off from inside OnDisable does not
                // call it a second time.
                c->m_EnableCalled = false;
                c->OnDisable();
            }
            StopRoutinesOf(*c);
        }
    }
    // No new routine can start here: StartRoutine refuses objects that are dying.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->m_Components.size(); ++i) {
            Component* c = o->m_Components[i].get();
            // OnDestroy pairs with Awake: a component that was never awoken, for example on an
            // object that was never active, does not hear it.
            if (c->m_Awoken) c->OnDestroy();
        }
    // Unlink the tree from its parent and scene, then free it children first.
    Scene* scene = root.m_Scene;
    if (Transform* parent = root.transform().parent()) {
        parent->gameObject().TouchStructure();
        root.transform().DetachFromParent();
    } else if (scene) {
        auto& roots = scene->m_Roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    }
    // The whole tree goes: cut its inner links first so that no transform searches a sibling list.
    for (GameObject* o : tree) {
        o->m_Transform->m_Children.clear();
        if (o != &root) o->m_Transform->m_Parent = nullptr;
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        // The lists hold plain pointers, so the components must leave them before the reset below
        // frees them.
        for (auto& c : o->m_Components)
            RemoveFromLists(*c);
        if (Scene* s = o->m_Scene) {
            size_t slot = o->m_SceneIndex;
            if (slot < s->m_Objects.size() && s->m_Objects[slot].get() == o) {
                s->m_HasHoles = true;
                // Frees the object but keeps the slot, since erasing it would shift the
                // m_SceneIndex of every later object in the scene.
                s->m_Objects[slot].reset();
            }
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (c.m_EnableCalled) {
        c.m_EnableCalled = false;
        c.OnDisable();
    }
    StopRoutinesOf(c);
    if (c.m_Awoken) c.OnDestroy();
    // Stopped a second time because OnDestroy may have started a new routine: unlike a dying
    // object, one that only loses a component still accepts them.
    StopRoutinesOf(c);
    RemoveFromLists(c);
    auto& comps = go.m_Components;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == &c) {
            // Move it out first so that look-ups during its destructor no longer find it.
            std::unique_ptr<Component> dying = std::move(*it);
            comps.erase(it);
            go.TouchStructure();
            dying.reset();
            break;
        }
}

// Repeats until the queue stays empty, since OnDisable and OnDestroy may queue more. The Refs
// matter when one entry frees another: with a parent and its child both queued, the child's Ref is
// null by its turn and is skipped.
void World::ProcessDestroys() {
    while (!m_PendingDestroy.empty()) {
        std::vector<Ref<Object>> list = std::move(m_PendingDestroy);
        m_PendingDestroy.clear();
        for (auto& r : list) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

std::vector<Component*> World::AllComponents(bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : m_Components.items())
        if (c && !c->gameObject().m_Dying && (includeInactive || c->gameObject().activeInHierarchy())) out.push_back(c);
    return out;
}

// ---- Lifecycle ----------------------------------------------------------------------------

void World::Watch(ComponentWatcher& watcher) {
    // Adding a watcher twice has no effect, so it is told of a component once.
    if (std::find(m_Watchers.begin(), m_Watchers.end(), &watcher) == m_Watchers.end()) m_Watchers.push_back(&watcher);
}

void World::Unwatch(ComponentWatcher& watcher) {
    m_Watchers.erase(std::remove(m_Watchers.begin(), m_Watchers.end(), &watcher), m_Watchers.end());
}

// Watchers hear of the component before its Awake runs, because RefreshComponent comes last.
void World::OnComponentAttached(Component& c) {
    c.m_CreationOrder = m_NextCreationOrder++;
    AddToLists(c);
    // By index: a watcher may watch or unwatch while it is told.
    for (size_t i = 0; i < m_Watchers.size(); ++i)
        m_Watchers[i]->ComponentAttached(c);
    GameObject& go = c.gameObject();
    // An older object that gains a component joins the open batch too. From then until the batch
    // ends, RefreshComponent leaves all its components alone.
    if (m_BatchDepth > 0 && !go.m_InBatch) {
        go.m_InBatch = true;
        m_BatchObjects.push_back(&go);
    }
    RefreshComponent(c);
}

// Only components that override a per-frame callback enter its list, so RunFrame does not visit
// the others.
void World::AddToLists(Component& c) {
    m_Components.Add(c);
    if (c.Overrides(Callback::FixedUpdate)) m_FixedUpdates.Add(c);
    if (c.Overrides(Callback::Update)) m_Updates.Add(c);
    if (c.Overrides(Callback::LateUpdate)) m_LateUpdates.Add(c);
}

void World::RemoveFromLists(Component& c) {
    m_Components.Remove(c);
    m_FixedUpdates.Remove(c);
    m_Updates.Remove(c);
    m_LateUpdates.Remove(c);
}

// Compares what a component should be with what its flags say it has been told, and makes up the
// difference. Awake comes once, when the object is first active, even if the component is
// disabled; OnEnable and OnDisable alternate; Start is only queued here. Calling it again without
// a change does nothing.
void World::RefreshComponent(Component& c) {
    GameObject& go = c.gameObject();
    if (go.m_InBatch || go.m_Dying || c.m_IsTransform) return;
    bool active = go.activeInHierarchy();
    bool mayRun = active && (m_Playing || c.RunsInEditMode());
    if (mayRun && !c.m_Awoken) {
        // Set before the call, so a refresh from inside Awake, such as one that toggles the
        // enabled flag, does not awake it again.
        c.m_Awoken = true;
        c.Awake();
        if (go.m_Dying) return;
        // Awake is game code and may have deactivated the object or switched play mode, so both
        // are worked out anew.
        active = go.activeInHierarchy();
        mayRun = active && (m_Playing || c.RunsInEditMode());
    }
    bool shouldEnable = mayRun && c.m_Enabled && c.m_Awoken && !c.m_DestroyPending;
    if (shouldEnable && !c.m_EnableCalled) {
        // Set first, so that if OnEnable disables the component, the nested refresh sees it as
        // enabled and calls OnDisable.
        c.m_EnableCalled = true;
        c.OnEnable();
        if (!c.m_Started && !c.m_StartQueued) {
            c.m_StartQueued = true;
            m_StartQueue.push_back(Ref<Component>(&c));
        }
    } else if (!shouldEnable && c.m_EnableCalled) {
        c.m_EnableCalled = false;
        c.OnDisable();
    }
    // Routines depend on the object, not on the enabled flag: disabling a component lets its
    // routines run on, while deactivating its object stops them.
    if (!active) StopRoutinesOf(c);
}

// Refreshes an object's own components before its children. Callbacks may destroy the object or
// change its children, so a Ref guards the loop and the children are copied as Refs before the
// descent.
void World::RefreshTree(GameObject& go) {
    Ref<GameObject> keep(&go);
    for (size_t i = 0; i < go.m_Components.size() && keep; ++i)
        RefreshComponent(*go.m_Components[i]);
    if (!keep) return;
    std::vector<Ref<GameObject>> children;
    for (Transform* c : go.transform().children())
        children.emplace_back(&c->gameObject());
    for (auto& c : children)
        if (c) RefreshTree(*c);
}

void World::OnActiveChanged(GameObject& go) { RefreshTree(go); }

void World::OnEnabledChanged(Component& c) { RefreshComponent(c); }

// Runs after the parent link has changed, with wasActive holding the activity from before. It
// repairs the root lists, moves the subtree into the new parent's scene, and refreshes it only if
// its activity changed.
void World::OnReparented(GameObject& go, bool wasActive) {
    Transform* parent = go.transform().parent();
    Scene* scene = go.m_Scene;
    if (parent) {
        if (scene) {
            auto& roots = scene->m_Roots;
            roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
        }
        Scene* target = parent->gameObject().m_Scene;
        if (target && target != scene) {
            // Move the subtree; it is no longer a root anywhere.
            go.m_Scene = scene;
            // With the link cut for a moment, MoveToScene treats the object as a root and carries
            // it from the old root list to the target's. It is then taken off that list and the
            // link is restored.
            Transform* keepParent = go.m_Transform->m_Parent;
            go.m_Transform->m_Parent = nullptr;
            if (scene) scene->m_Roots.push_back(&go);
            MoveToScene(go, *target);
            auto& roots = target->m_Roots;
            roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
            go.m_Transform->m_Parent = keepParent;
        }
    } else if (scene) {
        // Looks first so that the object is not listed as a root twice.
        if (std::find(scene->m_Roots.begin(), scene->m_Roots.end(), &go) == scene->m_Roots.end())
            scene->m_Roots.push_back(&go);
    }
    if (wasActive != go.activeInHierarchy()) RefreshTree(go);
}

void World::EndBatch() {
    // Batches nest: closing an inner one takes the depth from 2 to 1 and returns, and only the
    // outermost wakes the objects.
    if (--m_BatchDepth > 0) return;
    std::vector<Ref<GameObject>> list = std::move(m_BatchObjects);
    m_BatchObjects.clear();
    // Every flag is cleared before the first callback, so an Awake that activates or enables
    // something on a later object takes effect at once. The loop below then finds that part done
    // and does not repeat it.
    for (auto& r : list)
        if (r) r->m_InBatch = false;
    for (auto& r : list) {
        if (!r) continue;
        GameObject& go = *r;
        for (size_t i = 0; i < go.m_Components.size() && r; ++i)
            RefreshComponent(*go.m_Components[i]);
    }
}

// ---- The frame ----------------------------------------------------------------------------

void World::AtEndOfFrame(std::function<void()> action) { m_EndOfFrame.push_back(std::move(action)); }

// Takes the queue away first, so a component enabled by one of these Start calls waits for the
// next frame's RunStarts.
void World::RunStarts() {
    std::vector<Ref<Component>> queue = std::move(m_StartQueue);
    m_StartQueue.clear();
    for (auto& r : queue) {
        Component* c = r.Get();
        if (!c) continue;
        // Cleared even if Start is not called this time, since RefreshComponent does not queue a
        // component that is still marked as queued.
        c->m_StartQueued = false;
        if (c->m_Started) continue;
        if (!c->m_EnableCalled) continue; // queued again when it is next enabled
        c->m_Started = true;
        c->Start();
    }
}

// Start runs before a component's first FixedUpdate, Update or LateUpdate, as those loops skip
// components that have not started. Routines resume between Update and LateUpdate, and destruction
// waits until rendering is done.
void World::RunFrame(float dt) {
    // Written as a negated test so that NaN becomes 0 as well as negative values.
    if (!(dt >= 0.0f)) dt = 0.0f;
    // Limits the catch-up after a stall: with the default maximum, a frame of 2 s counts as about
    // 0.33 s, in unscaled time too.
    if (dt > m_MaxDeltaTime) dt = m_MaxDeltaTime;
    ++m_FrameCount;
    m_UnscaledDeltaTime = dt;
    m_UnscaledTime += dt;
    m_DeltaTime = dt * m_TimeScale;
    m_Time += m_DeltaTime;

    // Systems by index: a hook may add one (a scene loaded at the end of a frame brings the first collider).
    for (size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->BeginFrame(*this);
    RunStarts();

    if (m_Playing) {
        m_Accumulator += m_DeltaTime;
        // Spends scaled time in whole steps and carries the rest over: a 0.05 s frame at a 0.02 s
        // step runs two steps and keeps 0.01 s. The tolerance lets a sum just short of a step
        // still count, which can leave a tiny negative rest, set to 0 below. Without the check for
        // a positive step, a step of 0 would loop forever.
        while (m_Accumulator + 1e-7 >= m_FixedDeltaTime && m_FixedDeltaTime > 0.0f) {
            m_Accumulator -= m_FixedDeltaTime;
            if (m_Accumulator < 0.0) m_Accumulator = 0.0;
            m_FixedTime += m_FixedDeltaTime;
            m_InFixedStep = true;
            // The size is read on each turn because FixedUpdate may attach components. A component
            // added here is reached but not called, as its Start has not run yet.
            for (size_t i = 0; i < m_FixedUpdates.size(); ++i) {
                Component* c = m_FixedUpdates[i];
                if (c && c->m_EnableCalled && c->m_Started) c->FixedUpdate();
            }
            // All systems finish the step before any of them dispatches its events, so event
            // handlers see every system at the same point in time.
            for (size_t i = 0; i < m_Systems.size(); ++i)
                m_Systems[i]->FixedStep(*this, m_FixedDeltaTime);
            for (size_t i = 0; i < m_Systems.size(); ++i)
                m_Systems[i]->DispatchStepEvents(*this);
            m_InFixedStep = false;
        }
    }

    for (size_t i = 0; i < m_Updates.size(); ++i) {
        Component* c = m_Updates[i];
        // The play mode is checked again because SetPlaying does not refresh components: one
        // enabled while playing still counts as enabled after the switch to editing.
        if (c && c->m_EnableCalled && c->m_Started && (m_Playing || c->RunsInEditMode())) c->Update();
    }
    RunRoutines();
    for (size_t i = 0; i < m_LateUpdates.size(); ++i) {
        Component* c = m_LateUpdates[i];
        if (c && c->m_EnableCalled && c->m_Started && (m_Playing || c->RunsInEditMode())) c->LateUpdate();
    }
    for (size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->Render(*this);

    ProcessDestroys();
    // Actions may queue further actions or destroy objects, and both are dealt with in this frame.
    // An action that queues itself again on every run would therefore keep the frame from ending.
    while (!m_EndOfFrame.empty()) {
        auto actions = std::move(m_EndOfFrame);
        m_EndOfFrame.clear();
        for (auto& a : actions)
            a();
        ProcessDestroys();
    }
    for (size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->EndFrame(*this);
    Compact();
}

// Closes the gaps and renumbers what follows: the slots A, null, C become A, C, and C's
// m_SceneIndex goes from 2 to 1. RunFrame calls it last because it would shift entries under a
// loop that goes by index.
void World::Compact() {
    m_Components.Compact();
    m_FixedUpdates.Compact();
    m_Updates.Compact();
    m_LateUpdates.Compact();
    for (auto& s : m_Scenes) {
        if (!s->m_HasHoles) continue;
        auto& objs = s->m_Objects;
        objs.erase(std::remove(objs.begin(), objs.end(), nullptr), objs.end());
        for (size_t i = 0; i < objs.size(); ++i)
            objs[i]->m_SceneIndex = i;
        s->m_HasHoles = false;
    }
}

// ---- Notifications ------------------------------------------------------------------------

void World::NotifyFocus(bool hasFocus) {
    // Stored before the broadcast, so a callback that asks hasFocus() gets the new value;
    // NotifyPause does the same.
    m_HasFocus = hasFocus;
    BroadcastApplicationState(Callback::ApplicationFocus, [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void World::NotifyPause(bool paused) {
    m_Paused = paused;
    BroadcastApplicationState(Callback::ApplicationPause, [paused](Component& c) { c.OnApplicationPause(paused); });
}

// Systems are told first, then awoken components on active objects. Disabled components are
// included, since the enabled flag is not checked.
void World::BroadcastApplicationState(Callback callback, const std::function<void(Component&)>& notify) {
    for (size_t i = 0; i < m_Systems.size(); ++i)
        m_Systems[i]->ApplicationStateChanged(*this);
    // Refs, because a callback may destroy other components at once.
    std::vector<Ref<Component>> list;
    for (Component* c : AllComponents(false))
        if (c->m_Awoken && c->Overrides(callback)) list.emplace_back(c);
    for (auto& r : list)
        if (r) notify(*r);
}

// ---- Routines -----------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& host, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    // Only the object's activity counts, so a disabled component on an active object can still
    // start a routine.
    if (!host.gameObject().activeInHierarchy() || host.gameObject().m_Dying) {
        Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" + host.gameObject().name() +
                   "' is inactive!");
        return {};
    }
    auto task = std::make_shared<detail::RoutineTask>();
    // Release hands the coroutine frame to the task, and from here the world must destroy it
    // through root.
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->root = h;
    task->leaf = h;
    task->host = &host;
    task->hostAnchor = host.anchor();
    task->name = std::move(name);
    task->order = m_NextRoutineOrder++;
    // Listed before its first run, so StopRoutinesOf can find it if the routine's own code
    // destroys or deactivates its host.
    m_Routines.push_back(task);
    // Runs the routine at once up to its first wait, so it may already be over when the handle is
    // returned.
    Resume(task);
    return RoutineHandle(task);
}

void World::Resume(const std::shared_ptr<detail::RoutineTask>& task) {
    // A host stops its routines before it goes, and a stopped or finished routine is never resumed.
    BR_ASSERT(task->hostAnchor && task->hostAnchor->target,
              "routine '" + task->name + "' resumed after its host component died");
    BR_ASSERT(task->root && !task->running, "routine '" + task->name + "' resumed while running or after it ended");
    task->running = true;
    // The old wait is cleared before resuming, because the coroutine records its next wait during
    // the resume and clearing afterwards would erase it.
    task->wait = detail::WaitKind::None;
    task->awaited.clear();
    task->predicate = nullptr;
    std::coroutine_handle<> leaf = task->leaf;
    leaf.resume();
    task->running = false;
    // A routine that was stopped from within its own code is destroyed only here, once it has
    // suspended, because a coroutine frame must not be destroyed while it executes.
    if ((task->stopped || task->done) && task->root) {
        task->root.destroy();
        task->root = {};
    }
}

// Destroys a suspended routine's frame at once, but only marks a running one and leaves the frame
// to Resume. The task stays in m_Routines until RunRoutines sweeps it out.
void World::StopRoutine(const RoutineHandle& handle) {
    auto task = handle.task().lock();
    if (!task || task->done || task->stopped) return;
    task->stopped = true;
    if (!task->running && task->root) {
        task->root.destroy();
        task->root = {};
    }
}

void World::StopRoutinesOf(const Component& host) {
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        auto task = m_Routines[i];
        if (task->host == &host && !task->done && !task->stopped) StopRoutine(RoutineHandle(task));
    }
}

size_t World::runningRoutineCount() const {
    size_t n = 0;
    for (auto& t : m_Routines)
        if (!t->done && !t->stopped) ++n;
    return n;
}

void World::RunRoutines() {
    for (size_t i = 0; i < m_Routines.size(); ++i) {
        auto task = m_Routines[i];
        if (task->done || task->stopped || task->running) continue;
        // A wait begun in frame 7 is first tested in frame 8, so a routine started or resumed
        // during this pass does not run twice in one frame.
        if (m_FrameCount <= task->waitFrame) continue;
        bool ready = false;
        switch (task->wait) {
        case detail::WaitKind::Frame:
            ready = true;
            break;
        // A small tolerance so that 5 frames of 0.02 s satisfy a 0.1 s wait despite float sums.
        case detail::WaitKind::Seconds:
            // Compared with scaled time, so these waits stand still while the time scale is 0.
            ready = m_Time + 1e-6 >= task->until;
            break;
        case detail::WaitKind::Routines:
            ready = detail::Over(task->awaited, task->awaitAll);
            break;
        case detail::WaitKind::Until:
            ready = task->predicate();
            break;
        case detail::WaitKind::None:
            ready = false;
            break;
        }
        // A predicate is game code: it may have stopped this very routine (or destroyed its host).
        if (ready && !task->stopped && !task->done) Resume(task);
    }
    // The list shrinks only after the loop, which keeps its indices valid. A task still running is
    // kept, as Resume has yet to free its frame.
    m_Routines.erase(std::remove_if(m_Routines.begin(), m_Routines.end(),
                                    [](auto& t) { return (t->done || t->stopped) && !t->running; }),
                     m_Routines.end());
}

} // namespace engine
