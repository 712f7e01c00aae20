#pragma once

namespace kavlora {

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct PixelPoint {
    int left = 0;
    int top = 0;
};

/// Where the main window goes: the bottom-right corner of the work area,
/// 2 pixels from its right edge. Only the work area's width and height count,
/// not where it starts.
PixelPoint MainWindowPosition(PixelSize workArea, PixelSize window);

}  // namespace kavlora
