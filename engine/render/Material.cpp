/*
 * Copies a material's settings and exposes them to field visitors. Copy builds a fresh object
 * through CopyPropertiesFrom and then sets the name, which that method leaves alone.
 */
#include "engine/render/Material.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/Texture.h"

namespace engine {

template <> struct EnumNames<Shading> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Lit", static_cast<int>(Shading::Lit)},
                {"Unlit", static_cast<int>(Shading::Unlit)},
                {"Water", static_cast<int>(Shading::Water)}};
    }
};

std::shared_ptr<Material> Material::Copy() const {
    auto m = std::make_shared<Material>();
    m->CopyPropertiesFrom(*this);
    m->SetName(name());
    return m;
}

// A new setting has to be added here as well as in Fields, or copies will silently keep the
// target's old value for it.
void Material::CopyPropertiesFrom(const Material& o) {
    color = o.color;
    mainTexture = o.mainTexture;
    textureScale = o.textureScale;
    textureOffset = o.textureOffset;
    shading = o.shading;
    transparent = o.transparent;
    emission = o.emission;
    doubleSided = o.doubleSided;
}

void Material::Fields(FieldVisitor& v) {
    BR_FIELD(v, color);
    BR_FIELD(v, mainTexture);
    BR_FIELD(v, textureScale);
    BR_FIELD(v, textureOffset);
    BR_FIELD(v, shading);
    BR_FIELD(v, transparent);
    BR_FIELD(v, emission);
    BR_FIELD(v, doubleSided);
}

} // namespace engine
