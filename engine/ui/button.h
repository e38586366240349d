#pragma once
// Image button: a normal image, optional pressed and disabled images, a click call-back with the
// sender on release inside. Its content size is its hit area; it follows the normal image until the
// game sets a size of its own, after which the images keep their natural size, centred in it.
#include <string>

#include "engine/ui/widget.h"

namespace eng {

class Sprite;

class Button : public Widget {
public:
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "");
    Button();

    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "");
    void setContentSize(Size s) override;
    // Press zoom: while pressed the image grows by the zoom scale (0.1 = 10 %).
    void setPressedActionEnabled(bool on);
    void setZoomScale(float z) { zoom_ = z; }
    float getZoomScale() const { return zoom_; }
    void setEnabled(bool on) override;

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getPressedImage() const { return pressed_; }
    Sprite* getDisabledImage() const { return disabled_; }
    Sprite* getShownImage() const;

protected:
    void onPressStateChanged() override;

private:
    void load(Sprite*& slot, const std::string& file);
    void layoutImages();

    Sprite* normal_ = nullptr;  // children of the button, under everything else on it
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool explicitSize_ = false;
    bool pressZoom_ = false;
    float zoom_ = 0.1f;
};

}  // namespace eng
