/*
 * Handles presses on image items, one finger at a time. A menu's touch listener finds the
 * front-most usable item under a new touch and holds it in pressed_ until that finger lifts or is
 * cancelled; moves only switch its selected look. Each change of an item's state calls
 * updateImages, where an image item picks the sprite to show. The call-back runs last, when the
 * menu has already let go of the press.
 */
#include "engine/ui/menu.h"

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/sprite.h"
#include "engine/ui/hit_test.h"

namespace eng {

// --- items ---------------------------------------------------------------------------------------

// Cascading, so fading or tinting an item fades or tints its images.
MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    updateImages();
}

void MenuItem::selected() {
    selected_ = true;
    updateImages();
}

void MenuItem::unselected() {
    selected_ = false;
    updateImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Keeps the item alive until the call-back returns, even if the call-back removes it from its
    // menu.
    Ptr<Node> hold(this);
    Callback cb = callback_;  // the call-back may replace itself
    cb(this);
}

MenuItemImage::MenuItemImage() = default;

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback cb) {
    return create(normal, selected, "", std::move(cb));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    auto* item = make<MenuItemImage>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->setCallback(std::move(cb));
    return item;
}

void MenuItemImage::replace(Sprite*& slot, Sprite* s) {
    // Setting the same sprite again must stop here, or the removal below would detach the very
    // image to be kept.
    if (slot == s) return;
    if (slot) removeChild(slot);
    slot = s;
    if (s) {
        // A node has one parent, so a sprite taken from elsewhere leaves it before it is added
        // here.
        s->removeFromParent();
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        addChild(s, kImageZ);
    }
    // Only the normal slot, told by its address, sets the size; other images may be larger or
    // smaller without changing the hit area.
    if (&slot == &normal_) setContentSize(s ? s->getContentSize() : Size());
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* s) { replace(normal_, s); }
void MenuItemImage::setSelectedImage(Sprite* s) { replace(selected_, s); }
void MenuItemImage::setDisabledImage(Sprite* s) { replace(disabled_, s); }
void MenuItemImage::setNormalImage(const std::string& f) { setNormalImage(f.empty() ? nullptr : Sprite::create(f)); }
void MenuItemImage::setSelectedImage(const std::string& f) {
    setSelectedImage(f.empty() ? nullptr : Sprite::create(f));
}
void MenuItemImage::setDisabledImage(const std::string& f) {
    setDisabledImage(f.empty() ? nullptr : Sprite::create(f));
}

Sprite* MenuItemImage::getShownImage() const {
    // Disabled is tested first, so an item disabled while selected shows its disabled image if it
    // has one.
    if (!isEnabled() && disabled_) return disabled_;
    if (isSelected() && selected_) return selected_;
    return normal_;
}

void MenuItemImage::updateImages() {
    Sprite* shown = getShownImage();
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setVisible(s == shown);
}

// --- menu ----------------------------------------------------------------------------------------

Menu* Menu::create() { return make<Menu>(); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* m = make<Menu>();
    // Null entries are skipped, which is what allows a list to end in nullptr.
    for (MenuItem* item : items)
        if (item) m->addChild(item);
    return m;
}

Menu::Menu() : listener_(OneByOneTouchListener::create()) {
    setAnchorPoint({0, 0});
    setPosition(0, 0);
    setContentSize(Director::get().getVisibleSize());
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        // Another finger's cancel must not end the press in progress.
        if (t->getId() == pressedTouch_) onTouchCancelled();
    };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Menu::setEnabled(bool on) { enabled_ = on; }

bool Menu::owns(const MenuItem* item) const {
    // Accepts null, which itemAt relies on when a child is not a MenuItem. The parent test drops
    // an item that was taken out of the menu during a press.
    return item && item->getParent() == this && item->isVisible() && item->isEnabled();
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const std::vector<Node*>& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // front-most first
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (owns(item) && hitsContent(item, world)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* t) {
    // A press whose end never came (the menu was off the scene then) is over: the same finger is
    // down anew, or that finger is gone.
    if (pressed_ && (t->getId() == pressedTouch_ || !EventDispatcher::get().isTouchActive(pressedTouch_)))
        onTouchCancelled();
    // A press in progress refuses a second finger, so pressed_ and pressedTouch_ always describe
    // one touch.
    if (!enabled_ || pressed_ || !isShownInTree(this) || !insideClips(this, t->getLocation())) return false;
    MenuItem* item = itemAt(t->getLocation());
    if (!item) return false;
    pressed_ = item;
    pressedTouch_ = t->getId();
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* t) {
    if (!pressed_ || t->getId() != pressedTouch_) return;
    // pressed_ stays set when the finger slides off, so sliding back selects the same item again.
    // Other items never take over the press.
    bool on = owns(pressed_.get()) && hitsContent(pressed_.get(), t->getLocation());
    if (on != pressed_->isSelected()) on ? pressed_->selected() : pressed_->unselected();
}

void Menu::onTouchEnded(Touch* t) {
    if (!pressed_ || t->getId() != pressedTouch_) return;
    // The press is moved out and cleared before the call-back, which may then change the menu
    // freely or look at getPressedItem and find none. The local Ptr keeps the item alive
    // meanwhile.
    Ptr<MenuItem> item = std::move(pressed_);
    pressed_.reset();
    item->unselected();
    // A menu switched off while the finger was down does not answer.
    if (enabled_ && owns(item.get()) && isShownInTree(this) && hitsContent(item.get(), t->getLocation()))
        item->activate();
}

void Menu::onTouchCancelled() {
    // Does nothing without a press. Otherwise the item loses its selected look and is not fired.
    if (!pressed_) return;
    pressed_->unselected();
    pressed_.reset();
}

}  // namespace eng
