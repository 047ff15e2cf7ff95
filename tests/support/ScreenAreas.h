// The screens the program is tried on, with the area its pages take between the title strip and
// the menu bar, upright and with the screen turned.
#pragma once

struct ScreenArea {
    const char* screen;
    int width, height;              // the page's
    int turnedWidth, turnedHeight;  // the page's once the screen has turned
};

inline constexpr ScreenArea kScreenAreas[] = {
    {"176x220", 176, 174, 220, 130},
    {"240x320", 240, 274, 320, 194},
    {"320x240", 320, 194, 240, 274},
};
