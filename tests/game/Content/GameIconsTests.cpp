/*
 * Makes each game icon by name and counts the solid pixels in its part of the texture, to catch
 * icons that are missing, nearly blank or completely filled.
 */
#include "engine/render/Texture.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Sprite.h"
#include "game/Content/GameIcons.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GameIcons, EachIconIsRegisteredAndHasInkInsideItsSlot) {
    GameIcons::Register();
    for (const char* name : {"IconBolt", "IconShield", "IconGrenade", "IconTriple", "IconFinger", "Burst"}) {
        auto s = engine::ProceduralSprites::Make(name);
        ASSERT_TRUE(s && s->texture) << name;
        // uv is a fraction of the texture, so this is the slot's corner in pixels. Rounding
        // matters: a product just below a whole number would be cut to the pixel before.
        int x0 = static_cast<int>(std::lround(s->uv.x * s->texture->width()));
        int y0 = static_cast<int>(std::lround(s->uv.y * s->texture->height()));
        int size = static_cast<int>(s->width);
        EXPECT_EQ(size, 96) << name;
        int ink = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ink += s->texture->GetPixel(x0 + x, y0 + y).a > 0.5f;
        // Of 9216 pixels, more than 921 must be solid, but not all of them.
        EXPECT_GT(ink, size * size / 10) << name;
        EXPECT_LT(ink, size * size) << name;
    }
}

} // namespace
