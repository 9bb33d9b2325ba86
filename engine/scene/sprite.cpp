// Sprites, labels and bar-type progress displays.
#include "engine/scene/sprite.h"

#include "engine/assets/assets.h"
#include "engine/assets/font.h"

namespace engine {

// Turns picture files and text into images and sizes nodes from the image's pixels; a sprite or
// label without an image gets size 0. Sprites and bars take their images from assets(). Labels
// render theirs through fontRenderer(), at once for new text and on the next image() call for a
// new color. A bar keeps its full size and works out its visible part on request.
Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create(const std::string& picture) {
    auto s = std::make_unique<Sprite>();
    if (!picture.empty()) s->setPicture(picture);
    return s;
}

void Sprite::setPicture(const std::string& picture) {
    picture_ = picture;
    image_ = picture.empty() ? nullptr : assets().image(picture);
    if (image_ && !image_->empty())
        setContentSize(Size(static_cast<float>(image_->width), static_cast<float>(image_->height)));
    else
        setContentSize(Size(0, 0));
}

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Label> Label::create(const std::string& text, const std::string& fontFile, float size) {
    auto l = std::make_unique<Label>();
    // Font and size go in before setString(), which renders at once and needs both.
    l->font_ = fontFile;
    l->size_ = size;
    l->setString(text);
    return l;
}

void Label::setString(const std::string& text) {
    text_ = text;
    dirty_ = true;
    rerender();
}

void Label::rerender() const {
    dirty_ = false;
    renderedColor_ = color();
    FontRenderer* fr = fontRenderer();
    image_ = (fr && !text_.empty()) ? fr->render(font_, size_, text_, renderedColor_) : nullptr;
    Size s = image_ && !image_->empty()
                 ? Size(static_cast<float>(image_->width), static_cast<float>(image_->height))
                 : Size(0, 0);
    // Rendering can start from the const image(), yet the node's size has to follow the new
    // picture, hence the cast.
    const_cast<Label*>(this)->setContentSize(s);
}

const ImagePtr& Label::image() const {
    if (dirty_ || !(renderedColor_ == color())) rerender();
    return image_;
}

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<ProgressTimer> ProgressTimer::create(const std::string& picture) {
    auto p = std::make_unique<ProgressTimer>();
    p->picture_ = picture;
    p->image_ = assets().image(picture);
    if (p->image_ && !p->image_->empty())
        p->setContentSize(Size(static_cast<float>(p->image_->width), static_cast<float>(p->image_->height)));
    return p;
}

// At 25 percent with rate (1, 0) and midpoint (0, 0.5), ox is 0.25 and oy is 1, so a 200 by 40 bar
// shows x 0 to 50 at full height. A rate of 0 keeps that axis whole.
Rect ProgressTimer::visibleRect() const {
    const float alpha = percent_ / 100.0f;
    const float ox = (1 - rate_.x) + alpha * rate_.x;
    const float oy = (1 - rate_.y) + alpha * rate_.y;
    const float minx = midpoint_.x * (1 - ox), maxx = midpoint_.x + (1 - midpoint_.x) * ox;
    const float miny = midpoint_.y * (1 - oy), maxy = midpoint_.y + (1 - midpoint_.y) * oy;
    const Size s = contentSize();
    return Rect(minx * s.width, miny * s.height, (maxx - minx) * s.width, (maxy - miny) * s.height);
}

}  // namespace engine
