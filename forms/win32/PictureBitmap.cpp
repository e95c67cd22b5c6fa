// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/win32/PictureBitmap.h"

#include <map>
#include <vector>

#include "platform/win32/DisplayScale.h"

namespace forms::win32 {

namespace {

// Draws ARGB pictures through AlphaBlend from two 32-bit bitmaps, made the first time a picture is
// drawn and kept for later draws. drawPicture gets the pair from bitmapsFor, which premultiplies
// the pixels for the normal look and layers two silhouettes for the disabled one. The cache is
// keyed by the picture's address, so a picture must keep its address and its pixels once it has
// been drawn.
struct Bitmaps {
  HBITMAP normal = nullptr;
  HBITMAP disabled = nullptr;
};

HBITMAP makeBitmap(int width, int height, const std::vector<std::uint32_t>& pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows of 32-bit pixels have no padding, so a single copy fills the bitmap; `pixels` must not
  // hold more than width * height values.
  if (bitmap && bits)
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
  return bitmap;
}

// The weights add up to 100, which keeps the result within 0 to 255: pure red gives 255 * 30 / 100
// = 76. Alpha plays no part.
std::uint32_t luminance(std::uint32_t argb) {
  std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return (r * 30 + g * 59 + b * 11) / 100;
}

// Dark pixels of the picture become one colour; light ones vanish, like the
// monochrome mask of a disabled glyph.
std::vector<std::uint32_t> silhouette(const Picture& picture, COLORREF color) {
  std::vector<std::uint32_t> out(picture.argb.size(), 0);
  std::uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  for (std::size_t i = 0; i < picture.argb.size(); ++i) {
    std::uint32_t p = picture.argb[i];
    // Skipped pixels stay 0, which the caller reads as "nothing here". Opaque yellow (226)
    // vanishes, opaque green (150) stays.
    if ((p >> 24) < 128 || luminance(p) > 192) continue;
    // A COLORREF has red in its low byte, hence the repacking. Full alpha keeps even black
    // distinct from the empty 0.
    out[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
  return out;
}

const Bitmaps& bitmapsFor(const Picture& picture) {
  static std::map<const Picture*, Bitmaps> cache;
  auto it = cache.find(&picture);
  if (it != cache.end()) return it->second;
  Bitmaps made;
  std::vector<std::uint32_t> pixels(picture.argb.size());
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = premultiplied(picture.argb[i]);
  made.normal = makeBitmap(picture.width, picture.height, pixels);
  // Relief: the white silhouette one pixel down and right, the grey one on it.
  std::vector<std::uint32_t> white = silhouette(picture, GetSysColor(COLOR_BTNHIGHLIGHT));
  std::vector<std::uint32_t> grey = silhouette(picture, GetSysColor(COLOR_BTNSHADOW));
  int w = picture.width + 1, h = picture.height + 1;
  std::vector<std::uint32_t> disabled(std::size_t(w) * h, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::size_t from = std::size_t(y) * picture.width + x;
      if (white[from]) disabled[std::size_t(y + 1) * w + x + 1] = white[from];
    }
  // Grey goes in second and overwrites white, so the relief shows only where a dark pixel's lower
  // right neighbour is not dark itself.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      std::size_t from = std::size_t(y) * picture.width + x;
      if (grey[from]) disabled[std::size_t(y) * w + x] = grey[from];
    }
  made.disabled = makeBitmap(w, h, disabled);
  return cache.emplace(&picture, made).first->second;
}

}  // namespace

// Division rounds down, so no channel exceeds alpha, as AlphaBlend requires: alpha 128 turns a
// channel of 200 into 100.
std::uint32_t premultiplied(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  if (a == 0) return 0;
  if (a == 255) return argb;
  std::uint32_t r = ((argb >> 16) & 0xFF) * a / 255;
  std::uint32_t g = ((argb >> 8) & 0xFF) * a / 255;
  std::uint32_t b = (argb & 0xFF) * a / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

int displaySize(int picturePixels) {
  return desktop::win32::toDisplay(picturePixels);
}

void drawPicture(HDC dc, const Picture& picture, int x, int y, PictureLook look) {
  if (picture.empty()) return;
  const Bitmaps& bitmaps = bitmapsFor(picture);
  HBITMAP bitmap = look == PictureLook::Disabled ? bitmaps.disabled : bitmaps.normal;
  if (!bitmap) return;
  // The size is read from the bitmap because the disabled one is a pixel wider and higher than the
  // picture.
  BITMAP size{};
  GetObjectW(bitmap, sizeof size, &size);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, displaySize(size.bmWidth), displaySize(size.bmHeight), memory, 0,
             0, size.bmWidth, size.bmHeight, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace forms::win32
