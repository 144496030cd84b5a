#pragma once

#include <cstdint>
#include <optional>

namespace kavro {

// Pictures that the display keeps, copied into one widget's place in its
// window without the toolkit's paint: small pictures uploaded once and then
// shown again and again by their number, so that showing one costs a request
// of a few bytes.
class WindowImages {
  public:
    WindowImages() = default;
    WindowImages(const WindowImages&) = delete;
    WindowImages& operator=(const WindowImages&) = delete;
    virtual ~WindowImages() = default;

    // Keeps a picture of 0xffRRGGBB pixels whose rows start `stride` pixels
    // apart; its number, or nothing where the window cannot show kept
    // pictures (not yet made, or of a kind of pixel other than these). A
    // number is never given twice.
    virtual std::optional<int> keep(const std::uint32_t* pixels, int width, int height,
                                    int stride) = 0;
    // Copies a kept picture to the widget's pixel (x, y), in the window's own
    // pixels. False, with nothing copied, where the picture is no longer
    // kept: let go, or lost with a window of the widget that was made anew.
    virtual bool show(int image, int x, int y) = 0;
    // Lets every kept picture go; their numbers mean nothing any more.
    virtual void clear() = 0;
};

}  // namespace kavro
