// The picture into the window: a texture where a GPU draws, the window surface where the processor does.
#include "host/sdl/window_presenter.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/software_gl.h"

namespace {
constexpr unsigned GlRenderer = 0x1F01;  // glGetString's name for the rasteriser

bool RasterisesOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string name = info.name != nullptr ? info.name : "";
  if (name == "software") return true;
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const unsigned char* text = getString(GlRenderer);
  if (text == nullptr) return false;
  const std::string rasteriser = reinterpret_cast<const char*>(text);
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"})
    if (rasteriser.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

bool WindowPresenter::Open(SDL_Window* window, const FrameShape& shape) {
  Close();
  window_ = window;
  shape_ = shape;
  // The window surface is only used where the processor draws: SDL would otherwise back it with a
  // renderer of its own, the same rasteriser again, where the window system's own image transfer
  // writes just the rectangles given. Read once, at the surface's first use: set before any renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);  // a renderer the player named is tried as before
  if ((asked == nullptr || asked[0] == '\0') && OnlySoftwareGl(window) && SDL_GetWindowSurface(window) != nullptr)
    return true;
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ != nullptr && RasterisesOnProcessor(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (SDL_GetWindowSurface(window) != nullptr) return true;
    // No surface after all: the renderer it is, whatever it costs.
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    window_ = nullptr;
    return false;
  }
  return true;
}

void WindowPresenter::Close() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  textureW_ = textureH_ = 0;
  painter_.Invalidate();
}

bool WindowPresenter::Show(const std::uint8_t* page, int srcH, const std::array<std::uint32_t, 16>& colours,
                           bool force) {
  if (window_ == nullptr) return false;
  int outW = 0, outH = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  } else {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);  // a resized window gets a new one
    if (surface == nullptr) return false;
    outW = surface->w;
    outH = surface->h;
  }
  if (outW <= 0 || outH <= 0) return false;
  painter_.SetOutput(outW, outH, shape_);
  changed_.clear();
  const bool painted = painter_.Paint(page, srcH, colours, changed_);
  if (!painted && !force) return false;
  return renderer_ != nullptr ? ShowThroughTexture(force) : ShowOnSurface(force);
}

bool WindowPresenter::ShowOnSurface(bool force) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->w != painter_.Width() || surface->h != painter_.Height()) {
    painter_.Invalidate();
    return false;
  }
  if (force) {
    changed_.clear();
    changed_.push_back(PixelRect{0, 0, painter_.Width(), painter_.Height()});
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  rects_.clear();
  const int pitch = painter_.Width() * 4;
  for (const PixelRect& r : changed_) {
    const std::uint32_t* from = painter_.Pixels() + static_cast<std::ptrdiff_t>(r.y) * painter_.Width() + r.x;
    auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(r.y) * surface->pitch +
               static_cast<std::ptrdiff_t>(r.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, from, pitch, surface->format->format, to, surface->pitch);
    rects_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  return true;
}

bool WindowPresenter::ShowThroughTexture(bool force) {
  const int w = painter_.Width(), h = painter_.Height();
  if (texture_ == nullptr || textureW_ != w || textureH_ != h) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (texture_ == nullptr) return false;
    textureW_ = w;
    textureH_ = h;
    force = true;
  }
  if (force) {
    changed_.clear();
    changed_.push_back(PixelRect{0, 0, w, h});
  }
  for (const PixelRect& r : changed_) {
    const SDL_Rect rect{r.x, r.y, r.w, r.h};
    SDL_UpdateTexture(texture_, &rect, painter_.Pixels() + static_cast<std::ptrdiff_t>(r.y) * w + r.x, w * 4);
  }
  // The back buffer holds nothing dependable after a present: the whole window is drawn, one copy.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  return true;
}
