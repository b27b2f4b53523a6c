// Shows the painted picture in the window, only where it changed. With a real GPU it goes through
// a streaming texture (only the changed rectangles uploaded); where the renderer rasterises on the
// processor (SDL's software renderer, Mesa's llvmpipe and the like) the window surface is updated
// directly, rectangle by rectangle, which spares a full-frame draw at every change. Where OpenGL can
// only be software (no render node, no direct rendering) no renderer is made at all.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/sdl/frame_painter.h"

class WindowPresenter {
 public:
  // Takes the window and picks the way to show it; false (SDL's error set) when neither works.
  bool Open(SDL_Window* window, const FrameShape& shape);
  void Close();
  // The picture's shape from the next Show on (fullscreen entered or left, a setting changed).
  void SetShape(const FrameShape& shape) { shape_ = shape; }
  // Shows the page as it is now; with force (exposed, resized) the whole window, changed or not.
  // Returns true when something was put on the screen.
  bool Show(const std::uint8_t* page, int srcH, const std::array<std::uint32_t, 16>& colours, bool force);
  ~WindowPresenter() { Close(); }

 private:
  bool ShowOnSurface(bool force);
  bool ShowThroughTexture(bool force);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  FrameShape shape_;
  FramePainter painter_;
  std::vector<PixelRect> changed_;
  std::vector<SDL_Rect> rects_;
};
