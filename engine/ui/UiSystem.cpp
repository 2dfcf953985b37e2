/*
 * Runs the UI for one frame: lays out the canvases, turns touches and typing into calls on
 * widgets, then gathers geometry and hands it to the GL renderer. Pointer state lives in
 * m_Pointers from press to release, and keys go to the one field in m_Focused. SortedCanvases and
 * GraphicsOf feed hit-testing, drawing and label listing alike, so hits are found in the reverse
 * of the drawing order. Both refill shared lists, so a result lasts only until the next call.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGlRenderer.h"

#include <SDL.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A disabled handler does not count, so FindHandlerUp climbs past it to the next ancestor.
template <class Handler> bool HasHandler(const GameObject& go) {
    for (auto& c : go.components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

/// The object itself or its nearest ancestor with an enabled component implementing Handler.
template <class Handler> GameObject* FindHandlerUp(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

/// Calls `fn` on every enabled handler component of the object; refs guard against removal mid-way.
template <class Handler, class Fn> void Execute(GameObject* go, Fn fn) {
    if (!go) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.Get())
            if (c->isActiveAndEnabled()) fn(*dynamic_cast<Handler*>(c));
}

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool IsUnder(GameObject* child, GameObject* ancestor) {
    return child && ancestor && child->transform().IsChildOf(ancestor->transform());
}

} // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::Shutdown(World&) {
    m_Canvases.Clear();
    m_Order.Clear();
    m_Pointers.clear();
    m_Gl.reset();
}

const std::vector<Canvas*>& UiSystem::SortedCanvases(World& world) const {
    m_Order.Begin();
    m_Canvases.ForEach(world, [&](Canvas& c) {
        if (c.isRootCanvas()) m_Order.Add(c);
    });
    return m_Order.Finish();
}

const std::vector<Graphic*>& UiSystem::GraphicsOf(Canvas& canvas) const {
    // Kept between calls: a drawn frame asks this of every label, and the lists would be made anew each time.
    std::vector<Graphic*>& out = m_FoundGraphics;
    std::vector<Transform*>& stack = m_Walk;
    out.clear();
    stack.assign(1, &canvas.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->gameObject();
        if (!go.activeSelf()) continue;
        for (auto& c : go.components())
            if (Graphic* g = m_Graphics.Cast(c.get()); g && g->enabled()) out.push_back(g);
        const auto& kids = t->children();
        // Children go on in reverse so that they come off in order: for A and B, B is pushed
        // first, then A is popped with all its descendants before B. A parent comes before its
        // children and is drawn beneath them.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

void UiSystem::Layout(World& world) {
    // Hidden screens keep their places: their anchors only change through setters, which lay out their
    // own subtree. Only a new screen size moves them, so only then is every hidden subtree walked too.
    const bool resized = Screen::width() != m_LaidOutWidth || Screen::height() != m_LaidOutHeight;
    // The stored sizes start at -1, so the first layout counts as a resize and walks the hidden
    // subtrees too.
    m_LaidOutWidth = Screen::width();
    m_LaidOutHeight = Screen::height();
    for (Canvas* c : SortedCanvases(world)) {
        c->Refresh(Screen::width(), Screen::height());
        if (resized)
            c->rectTransform().SyncTree();
        else
            c->rectTransform().SyncChangedTree();
    }
}

// Layout comes first because hit tests read the rectangles. Touches come before typing, so a tap
// that focuses a field lets the same frame's characters reach it.
void UiSystem::BeginFrame(World& world) {
    Layout(world);
    if (InputSystem* input = world.GetSystem<InputSystem>()) {
        // A copy: handlers may run game code that touches the input system.
        std::vector<Touch> touches = input->allTouches();
        for (const Touch& t : touches)
            HandlePointer(t.fingerId, t.position, t.phase);
        for (char c : input->scriptedTyping()) {
            if (c == '\n')
                PressEnter();
            else if (c == '\b')
                PressBackspace();
            else
                TypeText(std::string(1, c));
        }
    }
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) {
    std::vector<Graphic*> hits;
    World* world = World::Current();
    if (!world) return hits;
    const std::vector<Canvas*>& canvases = SortedCanvases(*world);
    // Counts down and stops at the first screen canvas: with 5 canvases and firstScreen 2 it
    // visits 4, 3, 2. World canvases are never hit.
    for (size_t i = canvases.size(); i-- > m_Order.firstScreen();) {
        const std::vector<Graphic*>& gs = GraphicsOf(*canvases[i]);
        // Screen canvases are laid out in pixels, so the screen point is tested directly as a
        // world point at z 0.
        for (auto g = gs.rbegin(); g != gs.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->isActiveAndEnabled() &&
                (*g)->rectTransform().ContainsWorldPoint({screen.x, screen.y, 0.0f}))
                hits.push_back(*g);
    }
    return hits;
}

// Only the front hit counts: a raycast target without any handler still blocks unrelated widgets
// drawn beneath it.
Ref<GameObject> UiSystem::TopObject(Vector2 screen) {
    std::vector<Graphic*> hits = RaycastAll(screen);
    if (hits.empty()) return {};
    return Ref<GameObject>(&hits.front()->gameObject());
}

void UiSystem::HandlePointer(int id, Vector2 position, TouchPhase phase) {
    auto it = m_Pointers.find(id);
    if (phase == TouchPhase::Began) {
        if (it != m_Pointers.end()) {
            // A press without the release of the previous one: end that one first.
            PointerUp(it->second, true);
            m_Pointers.erase(it);
        }
        Pointer& p = m_Pointers[id];
        p.data.pointerId = id;
        p.data.position = p.data.pressPosition = position;
        PointerDown(p);
        return;
    }
    // Samples for a pointer that never began, or has already ended, are dropped.
    if (it == m_Pointers.end()) return;
    Pointer& p = it->second;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    // A stationary sample that still changed position counts as a move.
    if (phase == TouchPhase::Moved || (phase == TouchPhase::Stationary && !(p.data.delta == Vector2{}))) {
        PointerMove(p);
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        PointerUp(p, phase == TouchPhase::Canceled);
        m_Pointers.erase(id);
    }
}

// The targets are found once, at the press, and kept as refs because the objects may be destroyed
// before the release.
void UiSystem::PointerDown(Pointer& p) {
    p.down = true;
    p.data.pointerCurrentRaycast = TopObject(p.data.position);
    GameObject* hit = p.data.pointerCurrentRaycast.Get();
    GameObject* downTarget = FindHandlerUp<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandlerUp<IPointerClickHandler>(hit);
    // The pointer-down handler takes the press; a click handler takes it only when no pointer-down
    // handler was found.
    GameObject* press = downTarget ? downTarget : clickTarget;
    // A press anywhere but on the focused field ends its edit.
    if (InputField* f = m_Focused.Get())
        if (!IsUnder(hit, &f->gameObject())) f->DeactivateInputField();
    p.data.pointerPress = Ref<GameObject>(press);
    p.clickTarget = Ref<GameObject>(clickTarget);
    // downTarget holds the nearest drag handler, not the pointer-down one. OnDrag keeps going to
    // it even after the pointer has left it.
    p.downTarget = Ref<GameObject>(FindHandlerUp<IDragHandler>(hit));
    Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void UiSystem::PointerMove(Pointer& p) {
    // Any move marks the press as a drag; there is no distance threshold, and PointerUp still
    // allows a click after it.
    p.data.dragging = true;
    p.data.pointerCurrentRaycast = TopObject(p.data.position);
    GameObject* press = p.data.pointerPress.Get();
    bool inside = IsUnder(p.data.pointerCurrentRaycast.Get(), press);
    Execute<Selectable>(press, [&](Selectable& s) { s.SetPointerInside(inside); });
    Execute<IDragHandler>(p.downTarget.Get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void UiSystem::PointerUp(Pointer& p, bool canceled) {
    p.down = false;
    p.data.pointerCurrentRaycast = TopObject(p.data.position);
    GameObject* press = p.data.pointerPress.Get();
    // The release is reported on a cancel too, so a pressed widget can let go; only the click is
    // withheld.
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (!canceled) {
        GameObject* under = FindHandlerUp<IPointerClickHandler>(p.data.pointerCurrentRaycast.Get());
        // Read after the up handlers have run, so a target they destroyed comes back null.
        // Pressing one child of a click handler and releasing on another still clicks, as both
        // climb to the same object.
        GameObject* target = p.clickTarget.Get();
        if (target && under == target)
            Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    p.data.pointerPress.Reset();
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = m_Focused.Get();
    if (old == field) return;
    // The new field is stored before the old one is told to stop: if that ends in ClearFocus(old),
    // the check there no longer matches, and the new focus and text input stay.
    m_Focused = Ref<InputField>(field);
    if (old) old->DeactivateInputField();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void UiSystem::ClearFocus(InputField* field) {
    // A field that has already lost the focus must not clear its successor's.
    if (m_Focused.Get() != field) return;
    m_Focused.Reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void UiSystem::TypeText(const std::string& utf8) {
    if (InputField* f = m_Focused.Get()) f->InsertText(utf8);
}
void UiSystem::PressEnter() {
    if (InputField* f = m_Focused.Get()) f->Submit();
}
void UiSystem::PressBackspace() {
    if (InputField* f = m_Focused.Get()) f->Backspace();
}

bool UiSystem::HandleEvent(const SDL_Event& e) {
    InputField* f = m_Focused.Get();
    if (!f) return false;
    if (e.type == SDL_TEXTINPUT) {
        TypeText(e.text.text);
        return true;
    }
    if (e.type != SDL_KEYDOWN) return false;
    SDL_Keycode k = e.key.keysym.sym;
    bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    // Ctrl on most desktops, Cmd on a Mac.
    bool command = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        PressEnter();
        return true;
    case SDLK_BACKSPACE:
        f->Backspace();
        return true;
    case SDLK_DELETE:
        f->DeleteForward();
        return true;
    case SDLK_LEFT:
        f->MoveCaret(-1, shift);
        return true;
    case SDLK_RIGHT:
        f->MoveCaret(1, shift);
        return true;
    case SDLK_HOME:
    case SDLK_UP:
        f->MoveToStart(shift);
        return true;
    case SDLK_END:
    case SDLK_DOWN:
        f->MoveToEnd(shift);
        return true;
    default:
        break;
    }
    if (!command) return false;
    if (k == SDLK_a) {
        f->SelectAll();
        return true;
    }
    if (k == SDLK_c || k == SDLK_x) {
        std::string sel = f->selectedText();
        // Copying nothing uses up the key but leaves the clipboard as it was.
        if (sel.empty()) return true;
        SDL_SetClipboardText(sel.c_str());
        if (k == SDLK_x) f->DeleteForward();
        return true;
    }
    if (k == SDLK_v) {
        if (char* clip = SDL_GetClipboardText()) {
            TypeText(clip);
            SDL_free(clip);
        }
        return true;
    }
    return false;
}

const UiBatcher& UiSystem::Build(World& world) {
    // Game code may have moved or resized things since frame step 1.
    Layout(world);
    m_Batcher.Clear();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Maps pixels to clip space with the origin at the bottom left: at w = 800, x = 0 gives -1,
    // 400 gives 0 and 800 gives 1. Depth is flattened to 0.
    glm::mat4 pixels(1.0f);
    pixels[0][0] = 2.0f / w;
    pixels[1][1] = 2.0f / h;
    pixels[2][2] = 0.0f;
    pixels[3][0] = -1.0f;
    pixels[3][1] = -1.0f;
    Camera* camera = Camera::main();
    // Layout has just brought the order up to date; a copy, as the world labels are sorted here.
    std::vector<Canvas*> canvases = m_Order.sorted();
    glm::mat4 worldView(1.0f);
    Vector3 eye, forward;
    Quaternion facing;
    if (camera) {
        // The camera is the same for every label: asked once.
        Transform& cam = camera->transform();
        eye = cam.position();
        forward = cam.forward();
        facing = cam.rotation();
        worldView = camera->ProjectionMatrix(w / h) * camera->ViewMatrix();
        // World labels have no depth test: draw the far ones first so that near ones cover them. A
        // higher sorting order draws after every lower one, however near (the aiming arc's landing
        // mark over the runners' labels).
        m_Far.clear();
        for (size_t i = 0; i < m_Order.firstScreen(); ++i)
            m_Far.push_back({(canvases[i]->transform().position() - eye).SqrMagnitude(), canvases[i]});
        // Sorting orders 0, 0, 1 at squared distances 25, 100, 400 draw as 100, 25, 400. Full ties
        // keep their place from m_Order, so they do not swap between frames.
        std::stable_sort(m_Far.begin(), m_Far.end(), [](const Far& a, const Far& b) {
            if (a.canvas->sortingOrder != b.canvas->sortingOrder)
                return a.canvas->sortingOrder < b.canvas->sortingOrder;
            return a.sqrDistance > b.sqrDistance;
        });
        for (size_t i = 0; i < m_Far.size(); ++i)
            canvases[i] = m_Far[i].canvas;
    }
    for (Canvas* c : canvases) {
        float screenPerWorld = 1.0f;
        if (c->renderMode == RenderMode::WorldSpace) {
            if (!camera) continue;
            if (c->faceCamera) c->transform().SetRotation(facing);
            // Depth along the view direction, not the straight distance, is what perspective
            // divides by.
            float depth = Vector3::Dot(c->transform().position() - eye, forward);
            if (depth <= camera->nearClipPlane) continue;
            // The clamp keeps the tangent below finite and above zero.
            float fov = std::clamp(camera->fieldOfView, 1.0f, 179.0f) * 3.14159265f / 180.0f;
            // Pixels covered by one world unit at this depth: h = 1000, depth = 10 and a 90 degree
            // view give 1000 / (2 * 10 * 1) = 50.
            screenPerWorld = h / (2.0f * depth * std::tan(fov * 0.5f));
            m_Batcher.BeginView(worldView, true);
        } else {
            m_Batcher.BeginView(pixels);
        }
        // A bounded world label is scaled about its canvas's origin so that it keeps its place over
        // the runner while its drawn size stays inside the bounds.
        glm::mat4 bound(1.0f);
        float boundFactor = 1.0f;
        if (c->renderMode == RenderMode::WorldSpace) {
            // A canvas 200 wide, scaled by 0.01, at 50 pixels per unit is drawn 100 pixels wide.
            float drawn = c->rectTransform().rect().width * std::fabs(c->transform().lossyScale().x) * screenPerWorld;
            boundFactor = c->SizeBoundFactor(drawn, std::min(w, h));
            if (boundFactor != 1.0f) {
                Vector3 o = c->transform().position();
                glm::vec3 origin(o.x, o.y, o.z);
                // Reads right to left: move the origin to zero, scale, move back. With the origin
                // at x = 10 and a factor of 2, x = 11 becomes 12 and x = 10 stays.
                bound = glm::translate(glm::mat4(1.0f), origin) * glm::scale(glm::mat4(1.0f), glm::vec3(boundFactor)) *
                        glm::translate(glm::mat4(1.0f), -origin);
            }
        }
        // Populate must not lead to another GraphicsOf call, as that would refill the list being
        // walked.
        for (Graphic* g : GraphicsOf(*c)) {
            m_Batcher.SetMatrix(bound * g->transform().localToWorldMatrix());
            // The second argument is pixels per local unit of the graphic: 50 pixels per world
            // unit, no bound and a scale of 0.01 give 0.5.
            g->Populate(m_Batcher, screenPerWorld * boundFactor * std::fabs(g->transform().lossyScale().x));
        }
    }
    return m_Batcher;
}

void UiSystem::Render(World& world) {
    // Draw into the renderer's output, on the frames it drew; with no renderer, into whatever context is
    // current. Without a context there is nothing to draw into: layout and input do not need one.
    int width = Screen::width(), height = Screen::height();
    unsigned framebuffer = 0;
    if (RenderSystem* rs = world.GetSystem<RenderSystem>()) {
        // Compared before the counter is stored; a frame the renderer skipped returns below,
        // before Build does any work.
        bool drewThisFrame = rs->framesDrawn() != m_RendererFrames;
        m_RendererFrames = rs->framesDrawn();
        if (!rs->hasOutput() || !drewThisFrame || !rs->output()->MakeCurrent()) return;
        width = rs->output()->width();
        height = rs->output()->height();
        framebuffer = rs->output()->framebuffer();
    } else if (!UiGlRenderer::HasContext()) {
        return;
    }
    // Build fits the geometry to Screen's size while the viewport uses the output's size, so the
    // UI stretches when they differ.
    const UiBatcher& b = Build(world);
    if (!m_Gl) m_Gl = std::make_unique<UiGlRenderer>();
    m_Gl->Draw(b, framebuffer, width, height);
}

std::vector<std::pair<std::string, std::string>> UiSystem::LabelTexts(World& world) const {
    std::vector<std::pair<std::string, std::string>> out;
    std::map<std::string, int> seen;
    for (Canvas* c : SortedCanvases(world))
        for (Graphic* g : GraphicsOf(*c)) {
            auto* t = dynamic_cast<Text*>(g);
            if (!t || !t->isActiveAndEnabled()) continue;
            std::string key = PathOf(t->gameObject());
            // Counts the bare path, before the suffix is added, so a third label at the same path
            // gets #3.
            int n = ++seen[key];
            if (n > 1) key += "#" + std::to_string(n);
            out.emplace_back(key, t->text());
        }
    return out;
}

} // namespace engine
