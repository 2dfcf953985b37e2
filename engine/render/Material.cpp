#include "engine/render/Material.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/Texture.h"

namespace engine {

template <>
struct EnumNames<Shading> {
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
    v.Field("color", color);
    v.Field("mainTexture", mainTexture);
    v.Field("textureScale", textureScale);
    v.Field("textureOffset", textureOffset);
    v.Field("shading", shading);
    v.Field("transparent", transparent);
    v.Field("emission", emission);
    v.Field("doubleSided", doubleSided);
}

} // namespace engine
