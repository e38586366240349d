/*
 * Keeps up to three sprites as children and shows one of them according to the button's state.
 * Loads, size changes, enabling and presses all end in layoutImages, which sets visibility, place
 * and scale afresh from the current fields, so the order of these calls does not matter to it.
 */
#include "engine/ui/button.h"

#include "engine/render/sprite.h"
#include "engine/ui/menu.h"

namespace eng {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* b = make<Button>();
    b->loadTextures(normal, pressed, disabled);
    return b;
}

Button::Button() = default;

void Button::load(Sprite*& slot, const std::string& file) {
    if (slot) removeChild(slot);
    slot = nullptr;
    if (!file.empty()) {
        slot = Sprite::create(file);
        addChild(slot, MenuItemImage::kImageZ);
    }
    // The slot's address tells whether the normal image is being loaded. Node's setter is called
    // directly because Button's own would set explicitSize_ and stop the size following later
    // images.
    if (&slot == &normal_ && !explicitSize_) Node::setContentSize(normal_ ? normal_->getContentSize() : Size());
    layoutImages();
}

void Button::loadTextureNormal(const std::string& f) { load(normal_, f); }
void Button::loadTexturePressed(const std::string& f) { load(pressed_, f); }
void Button::loadTextureDisabled(const std::string& f) { load(disabled_, f); }

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::setContentSize(Size s) {
    explicitSize_ = true;
    Node::setContentSize(s);
    layoutImages();
}

void Button::setPressedActionEnabled(bool on) {
    pressZoom_ = on;
    layoutImages();
}

void Button::setEnabled(bool on) {
    Widget::setEnabled(on);
    layoutImages();
}

Sprite* Button::getShownImage() const {
    // Disabled wins over pressed, and a missing image falls back to the normal one.
    if (!isEnabled() && disabled_) return disabled_;
    if (isHighlighted() && pressed_) return pressed_;
    return normal_;
}

void Button::onPressStateChanged() { layoutImages(); }

void Button::layoutImages() {
    Sprite* shown = getShownImage();
    Size s = getContentSize();
    // A zoom of 0.1 draws a pressed button at 1.1.
    float scale = pressZoom_ && isHighlighted() ? 1 + zoom_ : 1;
    for (Sprite* img : {normal_, pressed_, disabled_}) {
        if (!img) continue;
        img->setVisible(img == shown);
        img->setAnchorPoint({0.5f, 0.5f});
        img->setPosition(s.width / 2, s.height / 2);
        img->setScale(scale);
    }
}

}  // namespace eng
