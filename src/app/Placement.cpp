/*
 * Computes the window's corner by subtraction: a 1000x800 area and a 300x200 window give left 698,
 * top 600.
 */
#include "Placement.h"

namespace kavlora {

PixelPoint MainWindowPosition(PixelSize workArea, PixelSize window) {
    return {workArea.width - window.width - 2, workArea.height - window.height};
}

}  // namespace kavlora
