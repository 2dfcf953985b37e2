#pragma once
#include "engine/core/Rect.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

/// Packs small images (sprites, glyphs) into a few shared textures so that most of the UI draws from
/// one texture in one batch. Shelf packing; a full page opens another.
class UiAtlas {
  public:
    struct Slot {
        std::shared_ptr<Texture> texture;
        /// Pixels inside the page, bottom row first.
        int x = 0, y = 0, width = 0, height = 0;
        /// The same area in 0..1 texture coordinates.
        Rect uv;
    };

    explicit UiAtlas(int pageSize = 1024);
    ~UiAtlas();
    /// Reserves a width x height area (with a transparent gutter around it); empty when it can never fit.
    std::optional<Slot> Allocate(int width, int height);
    int pageCount() const { return static_cast<int>(m_Pages.size()); }

    /// The atlas the UI's own sprites and glyphs share.
    static UiAtlas& Shared();

  private:
    struct Page {
        std::shared_ptr<Texture> texture;
        int shelfY = 0;
        int shelfHeight = 0;
        int cursorX = 0;
    };
    std::optional<Slot> TryPage(Page& page, int width, int height);

    int m_PageSize;
    std::vector<Page> m_Pages;
};

} // namespace engine
