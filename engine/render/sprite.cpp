/*
 * Holds one counted reference to a texture and the rectangle of it to show, and hands both to the
 * DrawContext when drawn. Setting the rectangle also sets the content size. Loading by file name
 * goes through setTextureResetRect, which takes the whole image, while setTexture with a Texture
 * keeps a rectangle that already has a size.
 */
#include "engine/render/sprite.h"

#include "engine/render/draw_context.h"

namespace eng {

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = make<Sprite>();
    s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    Sprite* s = make<Sprite>();
    s->setTextureResetRect(tex);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex, const Rect& rect) {
    Sprite* s = make<Sprite>();
    s->setTexture(tex);
    s->setTextureRect(rect);
    return s;
}

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    setTextureResetRect(TextureCache::get().addImage(file));
}

void Sprite::setTexture(Texture* tex) {
    if (tex == texture_) return;
    // Retained before the old one is released, so the new texture survives even if the old one
    // held its last other reference.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    // A sprite that had nothing to show takes the whole image; one with a rect keeps it.
    if (tex && rect_.size == Size()) setTextureRect(Rect(Vec2(), tex->getContentSize()));
}

void Sprite::setTextureResetRect(Texture* tex) {
    setTexture(tex);
    setTextureRect(tex ? Rect(Vec2(), tex->getContentSize()) : Rect());
}

void Sprite::setTextureRect(const Rect& r) {
    rect_ = r;
    setContentSize(r.size);
}

void Sprite::draw(DrawContext& ctx, const Affine& world) {
    if (!texture_) return;
    Color3B c = getDisplayedColor();
    ctx.addSprite(texture_, rect_, getContentSize(), world,
                  {c.r, c.g, c.b, static_cast<uint8_t>(getDisplayedOpacity())}, flipX_, flipY_);
}

}  // namespace eng
