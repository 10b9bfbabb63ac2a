/*
 * Supplies clip parts with a texture setter that never leaves them untextured, and a bounding test
 * against a camera rectangle.
 */
#include "orvCore/component/ani/SpriteEx.h"

#include <cmath>
#include <vector>

#include "engine/media/texture_store.h"

namespace cc {

SpriteEx* SpriteEx::create() {
    return make<SpriteEx>([](SpriteEx& s) { return s.init(); });
}

engine::Texture* SpriteEx::whiteTexture() {
    engine::TextureStore& store = engine::TextureStore::current();
    if (engine::Texture* texture = store.get(kWhiteTextureKey)) return texture;
    // Four opaque white pixels of four bytes each make the 16 bytes of 0xFF.
    return store.addRaw(kWhiteTextureKey, std::vector<uint8_t>(16, 0xFF), 2, 2, true);
}

void SpriteEx::setTextureWithCustomGLShader(engine::Texture* texture, const std::string& shaderName) {
    if (shaderName.empty()) setShaderState(nullptr);  // the standard textured program
    // Replaced before the comparison, so a second null finds the white texture already set and
    // changes nothing.
    if (!texture) texture = whiteTexture();
    if (texture == this->texture()) return;
    setTexture(texture);
}

bool SpriteEx::checkVisibility(const engine::Mat4& transform, engine::Size size, engine::Rect view) {
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    const engine::Vec3 centre = transform.transformPoint(engine::Vec3{halfW, halfH, 0});
    // Absolute values give the half extents of the turned box: a 100 x 40 sprite rotated by 90
    // degrees gets 20 across and 50 up.
    const float extentX = std::fabs(transform.m[0]) * halfW + std::fabs(transform.m[4]) * halfH;
    const float extentY = std::fabs(transform.m[1]) * halfW + std::fabs(transform.m[5]) * halfH;
    return centre.x >= view.minX() - extentX && centre.x <= view.maxX() + extentX &&
           centre.y >= view.minY() - extentY && centre.y <= view.maxY() + extentY;
}

}  // namespace cc
