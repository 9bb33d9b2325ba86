// Nodes with special drawing: clipping by a stencil, a wave grid, an off-screen render texture and
// particle systems. They hold state and geometry; the renderer draws them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/particle_config.h"
#include "engine/base/image.h"
#include "engine/scene/node.h"
#include "engine/scene/particle_emitter.h"

namespace engine {

// Draws its children only where the stencil's alpha exceeds the threshold (or, inverted, only
// where it does not). The stencil is drawn with this node's transform; it may be owned here, or be
// a node that lives elsewhere in the tree (one node can be both stencil and content).
class ClippingNode : public Node {
public:
    static std::unique_ptr<ClippingNode> create() { return std::make_unique<ClippingNode>(); }
    const char* className() const override { return "ClippingNode"; }
    void setStencil(std::unique_ptr<Node> stencil);
    void setStencilRef(Node* stencil) { ownedStencil_.reset(); stencil_ = stencil; }
    Node* stencil() const { return stencil_; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool v) { inverted_ = v; }
    float alphaThreshold() const { return threshold_; }
    void setAlphaThreshold(float t) { threshold_ = t; }

private:
    std::unique_ptr<Node> ownedStencil_;
    Node* stencil_ = nullptr;
    bool inverted_ = false;
    float threshold_ = 1.0f;
};

// A node whose children are drawn through a grid whose vertices a wave effect moves.
class GridNode : public Node {
public:
    static std::unique_ptr<GridNode> create() { return std::make_unique<GridNode>(); }
    const char* className() const override { return "GridNode"; }
    struct Waves {
        bool active = false;
        int gridW = 15, gridH = 10;
        int waves = 5;
        float amplitude = 5;
        bool horizontal = true, vertical = false;
        double time = 0;  // 0..1 through the effect's duration
    };
    const Waves& waves() const { return waves_; }
    Waves& waves() { return waves_; }
    // Where a grid vertex at `p` (the grid's own space) is drawn at the current time.
    Vec2 displace(Vec2 p) const;

private:
    Waves waves_;
};

// An off-screen image. Between begin() and end(), drawNode() draws an existing node (with its local
// transform, in texture space) into it with the node's blend function.
class RenderTexture : public Node {
public:
    RenderTexture(int width, int height);
    static std::unique_ptr<RenderTexture> create(int w, int h) { return std::make_unique<RenderTexture>(w, h); }
    const char* className() const override { return "RenderTexture"; }
    void begin();
    void clear(float r, float g, float b, float a);
    void drawNode(Node* n);
    void end();
    bool isDrawing() const { return drawing_; }
    const Image& image() const { return *image_; }
    Image& image() { return *image_; }
    uint64_t revision() const { return revision_; }

    // Installed by the renderer: draws `n` (and its subtree) into `target` with `n`'s local transform.
    using NodePainter = std::function<void(Image& target, Node* n)>;
    static void setPainter(NodePainter p);

private:
    std::shared_ptr<Image> image_;
    bool drawing_ = false;
    uint64_t revision_ = 0;
};

// A particle system loaded from a particle-designer file. Content size 0 x 0. Not removed when
// finished: a stopped system is restarted later.
class ParticleSystem : public Node {
public:
    explicit ParticleSystem(std::shared_ptr<const ParticleConfig> config, std::string file);
    static std::unique_ptr<ParticleSystem> create(const std::string& plist);
    const char* className() const override { return "ParticleSystem"; }
    std::string pictureName() const override { return file_; }
    void resetSystem();   // restart
    void start() { resetSystem(); }
    void stopSystem();
    bool isActive() const { return emitter_.isActive(); }
    void setDuration(float d) { emitter_.setDuration(d); }
    float duration() const { return emitter_.duration(); }
    int particleCount() const { return emitter_.particleCount(); }
    const ParticleEmitter& emitter() const { return emitter_; }
    void setPositionType(PositionType t) {
        positionType_ = t;
        emitter_.setPositionType(t);
    }
    PositionType positionType() const { return positionType_; }
    void setLifeVariance(float seconds) { emitter_.setLifeVariance(seconds); }
    float lifeVariance() const { return emitter_.lifeVariance(); }
    const ParticleConfig& config() const { return emitter_.config(); }
    bool wasRestarted() const { return restarted_; }

private:
    void step(double dt);
    ParticleEmitter emitter_;
    std::string file_;
    PositionType positionType_;
    bool restarted_ = false;
};

}  // namespace engine
