#pragma once
#include <string>

#include "engine/node/node.h"
#include "engine/render/texture.h"

namespace eng {

class Sprite : public Node {
public:
    // A missing file gives an empty sprite (logged, reported), never null, so scenes carry on.
    static Sprite* create(const std::string& file);
    static Sprite* create();
    static Sprite* createWithTexture(Texture* tex);
    static Sprite* createWithTexture(Texture* tex, const Rect& rect);
    Sprite();
    ~Sprite() override;

    // New image from a file: texture, rect, content size and so the hit box follow it.
    void setTexture(const std::string& file);
    // Another texture under the current rect (the content size stays); a sprite without a rect
    // yet takes the whole texture.
    void setTexture(Texture* tex);
    // Another texture, rect and content size reset to its full size.
    void setTextureResetRect(Texture* tex);
    Texture* getTexture() const { return texture_; }
    // In the texture's pixels, y down from the image's top; sets the content size too.
    void setTextureRect(const Rect& r);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    // The file it was made from (for tests and the journal); "" for textures made in code.
    const std::string& getFileName() const { return file_; }

    void draw(DrawContext& ctx, const Affine& world) override;

private:
    Texture* texture_ = nullptr;  // retained
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
    std::string file_;
};

}  // namespace eng
