// Clipping nodes, wave grids, render textures and particle system nodes.
#include "engine/scene/effects.h"

#include <cmath>

#include "engine/assets/assets.h"
#include "engine/base/log.h"

namespace engine {

void ClippingNode::setStencil(std::unique_ptr<Node> stencil) {
    // The move empties the parameter, so the raw pointer is read back from the owner. The previous
    // stencil is destroyed here, and passing null clears both members.
    ownedStencil_ = std::move(stencil);
    stencil_ = ownedStencil_.get();
}

Vec2 GridNode::displace(Vec2 p) const {
    if (!waves_.active) return p;
    constexpr double kPi = 3.14159265358979323846;
    // The phase is in radians: time 0.125 with waves 2 gives pi/2, so a point at y = 0 shifts in x
    // by the full amplitude. Both sines below read `p`, not `out`, so neither shift feeds the
    // other.
    const double phase = waves_.time * kPi * waves_.waves * 2;
    Vec2 out = p;
    if (waves_.vertical) out.x += static_cast<float>(std::sin(phase + p.y * 0.01) * waves_.amplitude);
    if (waves_.horizontal) out.y += static_cast<float>(std::sin(phase + p.x * 0.01) * waves_.amplitude);
    return out;
}

namespace {
RenderTexture::NodePainter& painter() {
    // Built on first call, so a painter can be installed even during static initialisation.
    static RenderTexture::NodePainter p;
    return p;
}
}  // namespace

void RenderTexture::setPainter(NodePainter p) { painter() = std::move(p); }

RenderTexture::RenderTexture(int width, int height) : image_(std::make_shared<Image>()) {
    setAnchorPoint({0.5f, 0.5f});
    // Clamped before the cast to size_t below, where a negative width would wrap to a huge pixel
    // count.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    image_->width = width;
    image_->height = height;
    image_->pixels.assign(static_cast<size_t>(width) * height, 0u);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

void RenderTexture::begin() {
    if (drawing_) warn("RenderTexture::begin while already drawing");
    drawing_ = true;
}

// Fills with premultiplied ARGB, alpha in the top byte: red 1 at alpha 0.5 gives A = 128 and red
// 255 * 128 / 255 = 128, hence 0x80800000.
void RenderTexture::clear(float r, float g, float b, float a) {
    auto c8 = [](float v) { return static_cast<uint32_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); };
    const uint32_t A = c8(a);
    const uint32_t px = (A << 24) | ((c8(r) * A / 255) << 16) | ((c8(g) * A / 255) << 8) | (c8(b) * A / 255);
    std::fill(image_->pixels.begin(), image_->pixels.end(), px);
    ++revision_;
}

void RenderTexture::drawNode(Node* n) {
    if (!drawing_) warn("RenderTexture::drawNode outside begin/end");
    // Being outside begin/end only warns; the node is still painted. The revision goes up even
    // when nothing could be drawn.
    if (n && painter()) painter()(*image_, n);
    ++revision_;
}

void RenderTexture::end() {
    if (!drawing_) warn("RenderTexture::end without begin");
    drawing_ = false;
}

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleConfig> config, std::string file)
    : emitter_(config ? config : std::make_shared<ParticleConfig>()), file_(std::move(file)),
      positionType_(config ? config->positionType : PositionType::Free) {
    setAnchorPoint({0.5f, 0.5f});
    // The callback holds a bare `this`, so it must not run after this object is gone.
    scheduleUpdate([this](double dt) { step(dt); }, "particles");
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plist) {
    return std::make_unique<ParticleSystem>(assets().particle(plist), plist);
}

void ParticleSystem::resetSystem() {
    restarted_ = true;
    emitter_.resetSystem();
}

void ParticleSystem::stopSystem() { emitter_.stopSystem(); }

void ParticleSystem::step(double dt) {
    // Stays at the default Vec2 for a position type other than Free (world place) or Relative
    // (place in the parent).
    Vec2 origin;
    if (positionType_ == PositionType::Free) origin = convertToWorldSpace({0, 0});
    else if (positionType_ == PositionType::Relative) origin = position();
    emitter_.update(static_cast<float>(dt), origin);
}

}  // namespace engine
