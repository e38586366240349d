#pragma once
// Menus of image items. A menu takes a touch that begins on one of its enabled, visible items,
// swallows it, shows the item's selected image while the finger stays on it and fires the item when
// the finger lifts inside it.
//
// A menu is made at (0, 0) with its anchor at its origin, so its items stand at their positions in
// the menu's parent's space: a menu added to a scene at (0, 0) places items in world coordinates, a
// menu added to a board places them in the board's own space.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/node/node.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;

    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // Its own switch, apart from the menu's: an item disabled on its own stays disabled when its
    // menu is enabled again.
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    // Calls the call-back with the item as the sender (does nothing while disabled).
    virtual void activate();

protected:
    virtual void updateImages() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Normal, selected and disabled images (the last two optional: the normal one stands in), each
// replaceable at any time. The images are children below every other child, so particles or badges
// added to the item draw over them. The content size, and so the hit area, follows the normal image.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "", Callback cb = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 Callback cb = nullptr);
    MenuItemImage();

    // "" removes the image (for selected and disabled: the normal image shows instead).
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);
    // Takes a sprite as the image (its texture and rect are what is shown).
    void setNormalImage(Sprite* s);
    void setSelectedImage(Sprite* s);
    void setDisabledImage(Sprite* s);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }
    // The image on screen now.
    Sprite* getShownImage() const;

    static constexpr int kImageZ = std::numeric_limits<int>::min();

protected:
    void updateImages() override;

private:
    void replace(Sprite*& slot, Sprite* s);

    Sprite* normal_ = nullptr;  // children of the item
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    // Menu::create(a, b, c) or, as older code writes it, Menu::create(a, b, c, nullptr).
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    Menu();

    // The whole menu's switch (the scene's input gate); the items keep their own.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    OneByOneTouchListener* getTouchListener() const { return listener_.get(); }
    // The item the finger is on now, if a press is in progress.
    MenuItem* getPressedItem() const { return pressed_.get(); }

private:
    MenuItem* itemAt(Vec2 world) const;
    bool owns(const MenuItem* item) const;
    bool onTouchBegan(Touch* t);
    void onTouchMoved(Touch* t);
    void onTouchEnded(Touch* t);
    void onTouchCancelled();

    Ptr<OneByOneTouchListener> listener_;
    Ptr<MenuItem> pressed_;
    int pressedTouch_ = -1;
    bool enabled_ = true;
};

}  // namespace eng
