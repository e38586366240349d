/*
 * Turns design coordinates into screen ones: ofScreen derives the factors from the visible size,
 * and makeProp applies them to one table row to build its sprite.
 */
#include "app/frame/Layout.h"

#include <algorithm>
#include <cstdio>

#include "engine/director/director.h"

using namespace eng;

Layout Layout::ofScreen(float offsetK, Size design) {
    Size size = Director::get().getVisibleSize();
    Layout l;
    l.sx = size.width / design.width;
    l.sy = size.height / design.height;
    l.s = std::min(l.sx, l.sy);
    // On a 1280 x 768 screen sx is 1.25 and s is 1, so an offsetK of 512 gives xo 128, and P puts
    // design x 512 at 640, the middle.
    l.xo = (l.sx - l.s) * offsetK;
    return l;
}

Sprite* makeProp(const Layout& layout, const Prop& row, Node* parent) {
    Sprite* sp = Sprite::create(row.file);
    sp->setName(row.name);
    switch (row.place) {
    case At::P: sp->setPosition(layout.P(row.at)); break;
    case At::F: sp->setPosition(layout.F(row.at)); break;
    case At::Local: sp->setPosition({row.at.x, row.at.y}); break;
    }
    switch (row.by) {
    case By::S: sp->setScale(row.look.scale * layout.s, row.look.scale * layout.s); break;
    case By::Screen: sp->setScale(row.look.scale * layout.sx, row.look.scale * layout.sy); break;
    case By::One: sp->setScale(row.look.scale, row.look.scale); break;
    }
    sp->setVisible(row.look.visible);
    parent->addChild(sp, row.look.z);
    return sp;
}

std::string format(const char* pattern, int n) {
    char buf[128];
    // snprintf cuts a longer result at 127 characters instead of running past buf.
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
