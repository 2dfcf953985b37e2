/*
 * Hands out rectangles from square texture pages, left to right along shelves that stack upwards.
 * Allocate tries the pages in order and opens a new one when none has room; TryPage advances the
 * cursor of the page it is given.
 */
#include "engine/ui/UiAtlas.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {
// Keeps bilinear filtering of one slot from bleeding into its neighbours.
constexpr int k_Gutter = 2;
} // namespace

UiAtlas::UiAtlas(int pageSize) : m_PageSize(pageSize) {}
UiAtlas::~UiAtlas() = default;

UiAtlas& UiAtlas::Shared() {
    static UiAtlas s_Atlas;
    return s_Atlas;
}

std::optional<UiAtlas::Slot> UiAtlas::TryPage(Page& p, int w, int h) {
    int gw = w + 2 * k_Gutter, gh = h + 2 * k_Gutter;
    // A full row closes the shelf and starts the next at its top. With 1024-pixel pages, 100 x 50
    // slots take 104 x 54 each: nine fit, and the tenth (936 + 104 > 1024) goes to the shelf at y
    // = 54.
    if (p.cursorX + gw > m_PageSize) {
        p.shelfY += p.shelfHeight;
        p.shelfHeight = 0;
        p.cursorX = 0;
    }
    if (p.shelfY + gh > m_PageSize) return std::nullopt;
    Slot s;
    s.texture = p.texture;
    s.x = p.cursorX + k_Gutter;
    s.y = p.shelfY + k_Gutter;
    s.width = w;
    s.height = h;
    float inv = 1.0f / static_cast<float>(m_PageSize);
    s.uv = {s.x * inv, s.y * inv, w * inv, h * inv};
    p.cursorX += gw;
    if (gh > p.shelfHeight) p.shelfHeight = gh;
    return s;
}

std::optional<UiAtlas::Slot> UiAtlas::Allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width + 2 * k_Gutter > m_PageSize || height + 2 * k_Gutter > m_PageSize)
        return std::nullopt;
    for (Page& p : m_Pages)
        if (auto s = TryPage(p, width, height)) return s;
    Page page;
    page.texture = std::make_shared<Texture>(m_PageSize, m_PageSize);
    page.texture->SetName("UiAtlas" + std::to_string(m_Pages.size()));
    page.texture->repeat = false;
    m_Pages.push_back(page);
    // The size check above guarantees that an empty page has room.
    return TryPage(m_Pages.back(), width, height);
}

} // namespace engine
