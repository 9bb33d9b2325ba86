// Pictures and text: sprites (a picture by file name; empty = no size), labels (TrueType text) and
// bar-type progress displays.
#pragma once

#include <memory>
#include <string>

#include "engine/base/image.h"
#include "engine/scene/node.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    // A missing or broken picture gives an empty sprite (size 0), never a null one.
    static std::unique_ptr<Sprite> create(const std::string& picture = "");
    const char* className() const override { return "Sprite"; }
    std::string pictureName() const override { return picture_; }

    // The texture and rectangle become the whole new picture; content size follows.
    void setPicture(const std::string& picture);
    const ImagePtr& image() const { return image_; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedY(bool f) { flipY_ = f; }
    // Blend used when drawing (premultiplied alpha by default; the erasing brush uses ZERO/ONE_MINUS_SRC_ALPHA).
    unsigned blendSrc = 1, blendDst = 0x303;

private:
    std::string picture_;
    ImagePtr image_;
    bool flipX_ = false, flipY_ = false;
};

class Label : public Node {
public:
    Label();
    static std::unique_ptr<Label> create(const std::string& text, const std::string& fontFile, float size);
    const char* className() const override { return "Label"; }
    const std::string& text() const { return text_; }
    void setString(const std::string& text);
    const std::string& fontFile() const { return font_; }
    float fontSize() const { return size_; }
    // The rendered text (empty without a font renderer or a usable font).
    const ImagePtr& image() const;

private:
    void rerender() const;
    std::string text_, font_;
    float size_ = 12;
    mutable ImagePtr image_;
    mutable Color3B renderedColor_;
    mutable bool dirty_ = true;
};

// A bar that shows part of a picture: the fixed edge at `midpoint` along the axes of `changeRate`,
// the visible share given by the percentage (clamped to 0..100).
class ProgressTimer : public Node {
public:
    ProgressTimer();
    static std::unique_ptr<ProgressTimer> create(const std::string& picture);
    const char* className() const override { return "ProgressTimer"; }
    std::string pictureName() const override { return picture_; }
    float percentage() const { return percent_; }
    void setPercentage(float p) { percent_ = p < 0 ? 0 : (p > 100 ? 100 : p); }
    Vec2 midpoint() const { return midpoint_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 barChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    const ImagePtr& image() const { return image_; }
    // The visible part of the picture, in the node's content space.
    Rect visibleRect() const;

private:
    std::string picture_;
    ImagePtr image_;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
