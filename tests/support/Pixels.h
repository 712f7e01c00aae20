#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>

namespace kavlora::testing {

/// Pixels of `picture` that a person reads as red: red text on white or on
/// the selection colour, a red stop sign; not grey, black or blue.
inline int RedPixels(const QImage& picture) {
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.alpha() >= 128 && pixel.red() >= 150 && pixel.red() - std::max(pixel.green(), pixel.blue()) >= 100)
                ++red;
        }
    return red;
}

}  // namespace kavlora::testing
