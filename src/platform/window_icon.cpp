#include "platform/window_icon.h"

// Xlib's header defines words such as Window, None and Status: it stays in this file.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace platform {
namespace {

// An icon's pixels as 32-bit words, alpha in the high byte and blue in the low one (ARGB).
struct IconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
};

// Nothing when the bytes do not decode as a PNG file.
std::optional<IconImage> DecodeIcon(const std::vector<unsigned char>& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;
  IconImage icon{static_cast<int>(image.width), static_cast<int>(image.height),
                 std::vector<std::uint32_t>(static_cast<std::size_t>(image.width) * image.height)};
  // Bytes blue, green, red, alpha: ARGB words on a little-endian machine.
  if (!png_image_finish_read(&image, nullptr, icon.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return icon;
}

// SDL hands X11 one picture, which the window manager then scales to every size it shows;
// the property holds them all, so each place takes the one drawn for it.
void OfferEveryIconSize(SDL_Window* window, const std::vector<IconImage>& icons) {
  SDL_SysWMinfo system;
  SDL_VERSION(&system.version);
  if (!SDL_GetWindowWMInfo(window, &system) || system.subsystem != SDL_SYSWM_X11) return;
  // Width, height and the pixels of each in turn, one long per value as Xlib wants it.
  std::vector<unsigned long> values;
  for (const IconImage& icon : icons) {
    values.push_back(static_cast<unsigned long>(icon.width));
    values.push_back(static_cast<unsigned long>(icon.height));
    values.insert(values.end(), icon.pixels.begin(), icon.pixels.end());
  }
  Display* display = system.info.x11.display;
  XChangeProperty(display, system.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  XFlush(display);
}

}  // namespace

void SetWindowIcon(SDL_Window* window, const std::vector<std::vector<unsigned char>>& pngs) {
  std::vector<IconImage> icons;
  for (const std::vector<unsigned char>& png : pngs)
    if (std::optional<IconImage> icon = DecodeIcon(png)) icons.push_back(std::move(*icon));
  if (icons.empty()) return;
  // Where SDL is the only way, the largest scales down best.
  IconImage& largest = *std::max_element(icons.begin(), icons.end(),
                                         [](const IconImage& a, const IconImage& b) { return a.width < b.width; });
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(largest.pixels.data(), largest.width, largest.height, 32,
                                                            largest.width * 4, SDL_PIXELFORMAT_BGRA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  OfferEveryIconSize(window, icons);
}

}  // namespace platform
