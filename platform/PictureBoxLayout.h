#pragma once
// Geometry of the window and its picture box, in pixels at 96 per logical inch, and the user scale
// in which the picture box reports pointer positions. Shared by every platform so they all agree.

namespace platform::layout {

// The window's client area.
inline constexpr int clientWidth = 1018;
inline constexpr int clientHeight = 736;

// Picture1 is docked to the client area's top edge, as wide as it and 768 px tall, so its lowest
// 32 px fall below the window.
inline constexpr int pictureBoxWidth = clientWidth;
inline constexpr int pictureBoxHeight = 768;
inline constexpr int borderWidth = 2;  // the sunken 3-D edge on every side
inline constexpr int innerLeft = borderWidth;
inline constexpr int innerTop = borderWidth;
inline constexpr int innerWidth = pictureBoxWidth - 2 * borderWidth;    // 1014
inline constexpr int innerHeight = pictureBoxHeight - 2 * borderWidth;  // 764
// Inner rows below this one lie outside the window.
inline constexpr int innerVisibleHeight = clientHeight - innerTop;  // 734

// A frame picture's natural size.
inline constexpr int pictureWidth = 1024;
inline constexpr int pictureHeight = 768;

// The user scale over the inner area.
inline constexpr float scaleWidth = 14.882802f;
inline constexpr float scaleHeight = 29.84375f;

// Pointer position, relative to the inner area's top-left pixel, in the user scale. Positions left
// of or above the inner area give negative values; the scale simply continues past its ends.
inline float scaleX(int column) { return static_cast<float>(column) * scaleWidth / innerWidth; }
inline float scaleY(int row) { return static_cast<float>(row) * scaleHeight / innerHeight; }

// Whether a client-area pixel lies over the part of the inner area that the window shows.
inline bool overVisibleInnerArea(int clientX, int clientY) {
    return clientX >= innerLeft && clientX < innerLeft + innerWidth && clientY >= innerTop &&
           clientY < innerTop + innerVisibleHeight;
}

}  // namespace platform::layout
