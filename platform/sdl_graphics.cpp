// Graphics over the SDL renderer: paced frames, quads, the texture table.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/graphics.h"
#include "platform/graphics_device.h"
#include "platform/media_path.h"
#include "platform/pictures.h"
#include "platform/quit_signals.h"
#include "platform/sdl_window_internal.h"
#include "platform/test_hooks.h"

namespace medivox {

// Owned by device.textures through unique_ptr; the table and recorded quads only hold raw pointers
// into it, which DestroyTexture and ReleaseGraphics invalidate.
struct Texture {
  SDL_Texture* texture = nullptr;
  bool opaque = false;   // every texel at full alpha
  std::uint64_t id = 0;  // never reused, so a repeated frame is told by ids alone
};

namespace {

constexpr int Width = 800;
constexpr int Height = 600;
// Texels converted per texture upload call.
constexpr std::size_t UploadBandPixels = 256 * 1024;

// One recorded draw. Equality compares textureId instead of the pointer, so a texture freed and
// another made at the same address never makes two frames look equal.
struct Quad {
  Texture* texture;
  std::uint64_t textureId;
  float left, top, right, bottom;
  std::uint32_t colour;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;

  // Exact float comparison: any change in position or texture coordinates, however small, counts
  // as a different frame.
  bool operator==(const Quad& other) const {
    return textureId == other.textureId && left == other.left && top == other.top &&
           right == other.right && bottom == other.bottom && colour == other.colour &&
           u0 == other.u0 && v0 == other.v0 && u1 == other.u1 && v1 == other.v1;
  }
};

// Everything drawn since the last Present, an optional clear then quads in order, kept so Present
// can compare it with the frame shown before.
struct Frame {
  bool cleared = false;
  std::uint32_t clearColour = 0;
  std::vector<Quad> quads;

  bool operator==(const Frame& other) const {
    return cleared == other.cleared && clearColour == other.clearColour && quads == other.quads;
  }
  // clearColour is left as it was; ClearFrame always sets it together with cleared.
  void Reset() {
    cleared = false;
    quads.clear();
  }
};

// keyed marks pictures whose white is made transparent by KeyOutWhite after loading.
struct Slot {
  const char* file;
  bool keyed;
};

// Built at compile time and indexed by slot id; a slot not assigned here keeps a null file, which
// LoadTextures skips.
constexpr std::array<Slot, TextureSlots> SlotFiles = [] {
  std::array<Slot, TextureSlots> files{};
  files[HostPicture] = {"media\\host.jpg", false};
  files[JoinPicture] = {"media\\join.jpg", false};
  files[NoGamesPicture] = {"media\\nogames.jpg", false};
  files[FoundGamePicture] = {"media\\foundgame.jpg", false};
  files[CursorPicture] = {"media\\cursor.bmp", true};
  files[WaitingPicture] = {"media\\waiting.jpg", false};
  files[PlayBackground] = {"media\\background1.bmp", false};
  files[BlueVirus1] = {"media\\bluevirus1.bmp", true};
  files[BlueVirus2] = {"media\\bluevirus2.bmp", true};
  files[BlueVirus3] = {"media\\bluevirus3.bmp", true};
  files[RedVirus1] = {"media\\redvirus1.bmp", true};
  files[RedVirus2] = {"media\\redvirus2.bmp", true};
  files[RedVirus3] = {"media\\redvirus3.bmp", true};
  files[YellowVirus1] = {"media\\yellowvirus1.bmp", true};
  // The yellow virus's middle frame repeats its first: the other player's program has it so.
  files[YellowVirus2] = {"media\\yellowvirus1.bmp", true};
  files[YellowVirus3] = {"media\\yellowvirus3.bmp", true};
  files[WinPicture] = {"media\\win.bmp", false};
  files[LosePicture] = {"media\\lose.bmp", false};
  files[IntroPicture] = {"media\\intro.jpg", false};
  files[MenuBackground] = {"media\\hostjoin.jpg", false};
  files[RedHalfPicture] = {"media\\red.bmp", false};
  files[BlueHalfPicture] = {"media\\blue.bmp", false};
  files[YellowHalfPicture] = {"media\\yellow.bmp", false};
  files[GenericBackground] = {"media\\generic.bmp", false};
  files[QuitPicture] = {"media\\quit.bmp", false};
  files[SinglePicture] = {"media\\single.bmp", false};
  files[AgainPicture] = {"media\\again.bmp", false};
  files[PausedPicture] = {"media\\paused.bmp", false};
  files[LeavePicture] = {"media\\leave.bmp", false};
  files[VersusPicture] = {"media\\versus.bmp", false};
  files[VirusesPanel] = {"media\\viruses.bmp", false};
  files[ComputerPicture] = {"media\\computer.jpg", false};
  files[DigitStrip] = {"media\\digits.bmp", true};
  files[SearchingPicture] = {"media\\searching.jpg", false};
  files[AddressesPicture] = {"media\\addresses.jpg", false};
  return files;
}();

// Every slot but the unused one; the order only decides which load fails first.
constexpr TextureSlotId LoadOrder[] = {
    HostPicture,    FoundGamePicture, JoinPicture,     NoGamesPicture,    CursorPicture,
    WaitingPicture, PlayBackground,   RedVirus1,       RedVirus2,         RedVirus3,
    BlueVirus1,     BlueVirus2,       BlueVirus3,      YellowVirus1,      YellowVirus2,
    YellowVirus3,   RedHalfPicture,   BlueHalfPicture, YellowHalfPicture, WinPicture,
    LosePicture,    IntroPicture,     MenuBackground,  GenericBackground, QuitPicture,
    SinglePicture,  AgainPicture,     PausedPicture,   LeavePicture,      VersusPicture,
    VirusesPanel,   ComputerPicture,  DigitStrip,      SearchingPicture,  AddressesPicture};

using Clock = std::chrono::steady_clock;

// The one graphics device and everything the module keeps.
struct GraphicsDevice {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Owns every texture made, whether from the slot table or made directly through MakeTexture.
  std::vector<std::unique_ptr<Texture>> textures;
  std::uint64_t lastTextureId = 0;
  // Null until LoadTextures or a test sets a slot; TextureSlot returns null for every slot while
  // it is null.
  std::unique_ptr<std::array<Texture*, TextureSlots>> table;

  Frame frame;
  // How much of frame has already gone to the renderer, so RenderPending, called from both Present
  // and ReadFramePixels, never draws the clear or a quad twice.
  bool clearRendered = false;
  std::size_t quadsRendered = 0;
  // The last frame actually presented, compared with frame to skip presenting an identical
  // picture; shownValid is false until one has been presented.
  Frame shown;
  bool shownValid = false;

  // The loop runs 60 passes a second on any display: the held Down key's speed is per
  // pass, so a faster display must not make the capsule drop faster.
  Clock::duration period = std::chrono::microseconds(16667);
  // Deadline for the next present; the default is the clock's epoch, far in the past, so the first
  // PaceFrame restarts the schedule from now.
  Clock::time_point nextPresent{};
  bool pacing = true;
  // Exposed or restored: drawn again even when nothing moved.
  bool windowChanged = true;
  std::uint64_t framesShown = 0;
  // Any answer but Ask skips every other check and the question itself.
  FullScreenAnswer fullScreenAnswer = FullScreenAnswer::Ask;
  // Set by a 'don't ask again' answer and exchanged with the caller through
  // SetRememberedFullScreen and RememberedFullScreen.
  FullScreenChoice remembered = FullScreenChoice::Ask;
};

GraphicsDevice device;

// Begins an empty frame; shown is kept so the next Present can still compare against it.
void StartFrame() {
  device.frame.Reset();
  device.clearRendered = false;
  device.quadsRendered = 0;
}

// Also drops shown so the next Present always renders; needed whenever textures or the renderer go
// away, since recorded quads may point at them.
void ForgetFrames() {
  StartFrame();
  device.shown.Reset();
  device.shownValid = false;
}

// Checks in order: the test answer, a display that shows nothing, the remembered choice, a quit
// already asked for, and only then the box.
bool AskFullScreen(SDL_Window* window) {
  if (device.fullScreenAnswer != FullScreenAnswer::Ask)
    return device.fullScreenAnswer == FullScreenAnswer::Yes;
  // Nobody can answer on a display that shows nothing.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
      std::strcmp(driver, "offscreen") == 0) {
    return false;
  }
  if (device.remembered != FullScreenChoice::Ask) return device.remembered == FullScreenChoice::Yes;
  // The last two answer for every run after this one as well.
  enum Answer { No = 0, Yes = 1, AlwaysNo = 2, AlwaysYes = 3 };
  // Asked to quit already: nobody is there to answer.
  if (QuitSignalled()) return false;
  // Return chooses Yes and Escape chooses No.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Yes, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, No, "No"},
      {0, AlwaysYes, "Yes, don't ask again"},
      {0, AlwaysNo, "No, don't ask again"},
  };
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      window,
      "Initialize D3D",
      "Use fullscreen mode? (800x600x32)",
      static_cast<int>(std::size(buttons)),
      buttons,
      nullptr,
  };
  // A box that fails to show counts as No.
  int answer = No;
  // Kept alive for as long as SDL_ShowMessageBox blocks.
  const ModalBox modal;
  if (SDL_ShowMessageBox(&box, &answer) != 0) return false;
  // For example 'Yes, don't ask again' (3) sets remembered to Yes and also returns true, so this
  // run goes full screen too.
  if (answer == AlwaysYes) device.remembered = FullScreenChoice::Yes;
  if (answer == AlwaysNo) device.remembered = FullScreenChoice::No;
  return answer == Yes || answer == AlwaysYes;
}

// An accelerated renderer is tried only when HasGraphicsDevice reports a device; without one, or
// if it fails, the software renderer is made.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
  if (HasGraphicsDevice()) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer != nullptr) return renderer;
  }
  // The software renderer would otherwise show its pictures through GL as well.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The loop keeps to 60 passes a second itself, whatever the display's refresh.
void PaceFrame() {
  // With pacing off, frames are presented as fast as the loop runs.
  if (!device.pacing) return;
  const Clock::time_point now = Clock::now();
  // More than one period late, the schedule restarts from now rather than presenting a burst of
  // frames to catch up. With a deadline at 100 ms: a call at 110 ms does not sleep and the next
  // deadline is 116.667 ms; a call at 150 ms also does not sleep, but the next deadline becomes
  // 166.667 ms.
  if (device.nextPresent + device.period < now) {
    device.nextPresent = now;
  } else if (now < device.nextPresent) {
    std::this_thread::sleep_until(device.nextPresent);
  }
  device.nextPresent += device.period;
}

// Splits 0xAARRGGBB into SDL's red, green, blue and alpha.
void SetDrawColour(std::uint32_t argb) {
  SDL_SetRenderDrawColor(device.renderer, static_cast<Uint8>(argb >> 16),
                         static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                         static_cast<Uint8>(argb >> 24));
}

// Draws the quad as triangles 0-1-2 and 0-2-3, with colour as the vertex colour that SDL
// multiplies into the texture.
void RenderQuad(const Quad& quad) {
  const SDL_Color c = {static_cast<Uint8>(quad.colour >> 16), static_cast<Uint8>(quad.colour >> 8),
                       static_cast<Uint8>(quad.colour), static_cast<Uint8>(quad.colour >> 24)};
  // Integer corners already put texel centres on pixel centres here.
  const SDL_Vertex vertices[4] = {
      {{quad.left, quad.top}, c, {quad.u0, quad.v0}},
      {{quad.right, quad.top}, c, {quad.u1, quad.v0}},
      {{quad.right, quad.bottom}, c, {quad.u1, quad.v1}},
      {{quad.left, quad.bottom}, c, {quad.u0, quad.v1}},
  };
  static constexpr int Indices[6] = {0, 1, 2, 0, 2, 3};
  // An opaque texel at full vertex alpha blends to exactly itself: copying it gives the
  // same pixels without the per-pixel blend, which is most of a software frame.
  if (quad.texture != nullptr) {
    const bool copy = quad.texture->opaque && c.a == 0xFF;
    SDL_SetTextureBlendMode(quad.texture->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  // A null texture draws a solid quad in the vertex colour alone.
  SDL_RenderGeometry(device.renderer, quad.texture != nullptr ? quad.texture->texture : nullptr,
                     vertices, 4, Indices, 6);
}

// Sends only what has not been sent since the frame began, so it can be called again after more
// quads are added.
void RenderPending() {
  if (device.frame.cleared && !device.clearRendered) {
    SetDrawColour(device.frame.clearColour);
    SDL_RenderClear(device.renderer);
    device.clearRendered = true;
  }
  for (; device.quadsRendered < device.frame.quads.size(); ++device.quadsRendered) {
    RenderQuad(device.frame.quads[device.quadsRendered]);
  }
}

// Returns null for no renderer, no pixels, an empty size or more than MaxPicturePixels; the
// product is taken in long long so a large width times height cannot overflow int.
Texture* MakeTexture(int width, int height, const std::uint32_t* argb) {
  if (device.renderer == nullptr || argb == nullptr || width <= 0 || height <= 0 ||
      static_cast<long long>(width) * height > MaxPicturePixels) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTexture(device.renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  // RGBA32 is R, G, B, A in memory whatever the byte order of the machine. Converted a band
  // of rows at a time: a whole copy of a large picture would cost as much as the picture.
  const std::size_t count = static_cast<std::size_t>(width) * height;
  // For example width 800 gives 262144 / 800 = 327 rows per band, so an 800x600 picture uploads in
  // two bands; a width over 262144 still gets one row per band.
  const int bandRows = std::max(1, static_cast<int>(UploadBandPixels / width));
  // The buffer holds one band and never more rows than the picture has.
  std::vector<Uint8> bytes(static_cast<std::size_t>(std::min(bandRows, height)) * width * 4);
  for (int top = 0; top < height; top += bandRows) {
    const SDL_Rect band{0, top, width, std::min(bandRows, height - top)};
    const std::uint32_t* in = argb + static_cast<std::size_t>(top) * width;
    const std::size_t texels = static_cast<std::size_t>(band.h) * width;
    for (std::size_t i = 0; i < texels; ++i) {
      bytes[i * 4] = static_cast<Uint8>(in[i] >> 16);
      bytes[i * 4 + 1] = static_cast<Uint8>(in[i] >> 8);
      bytes[i * 4 + 2] = static_cast<Uint8>(in[i]);
      bytes[i * 4 + 3] = static_cast<Uint8>(in[i] >> 24);
    }
    // Any failed band destroys the partly filled texture and returns null, so nothing is added to
    // textures.
    if (SDL_UpdateTexture(texture, &band, bytes.data(), width * 4) != 0) {
      SDL_DestroyTexture(texture);
      return nullptr;
    }
  }
  // Blending is the default here; RenderQuad switches each texture's mode per draw. Nearest
  // scaling keeps texels sharp when the window is scaled.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  auto made = std::make_unique<Texture>();
  made->texture = texture;
  // Taken over the whole source picture; RenderQuad uses it to skip blending.
  made->opaque =
      std::all_of(argb, argb + count, [](std::uint32_t texel) { return (texel >> 24) == 0xFF; });
  // Pre-increment makes the first id 1, so id 0, which DrawQuadRegion records for a null texture,
  // never belongs to a texture.
  made->id = ++device.lastTextureId;
  device.textures.push_back(std::move(made));
  return device.textures.back().get();
}

// A pointer not owned here, such as one already destroyed, is not found and nothing happens;
// erasing the unique_ptr frees the Texture itself.
void DestroyTexture(Texture* texture) {
  auto it = std::find_if(device.textures.begin(), device.textures.end(),
                         [texture](const auto& owned) { return owned.get() == texture; });
  if (it == device.textures.end()) return;
  SDL_DestroyTexture((*it)->texture);
  device.textures.erase(it);
}

}  // namespace

// Events after which the window's pixels may be stale, so the next Present renders even a frame
// equal to the one shown.
void NoteWindowChanged(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      device.windowChanged = true;
      break;
    default:
      break;
  }
}

void SetRememberedFullScreen(FullScreenChoice choice) {
  device.remembered = choice;
}

FullScreenChoice RememberedFullScreen() {
  return device.remembered;
}

namespace {
// Desktop full screen with the picture scaled, or an exact 800x600 window; false when full
// screen was asked for and the system refused it.
bool ShowFullScreen(SDL_Window* w, bool fullScreen) {
  // When full screen was not asked for, or SDL refused it, the window goes back to an exact
  // 800x600 window.
  const bool made = fullScreen && SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  if (!made) {
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowSize(w, Width, Height);
    // Grown from its first size, the window would hang off small screens' edges.
    SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  device.windowChanged = true;
  return made;
}
}  // namespace

// Reads the current state from the window's flags and flips it; returns true only when it switched
// into full screen, so switching back to a window returns false.
bool ToggleFullScreen() {
  if (device.window == nullptr) return false;
  const bool now = (SDL_GetWindowFlags(device.window) & SDL_WINDOW_FULLSCREEN) != 0;
  return ShowFullScreen(device.window, !now);
}

// Releases any earlier renderer and textures first. The full-screen question comes before the
// renderer is made, and the logical size lets SDL scale 800x600 to whatever the window is.
std::int32_t CreateGraphics(GameWindow* window) {
  ReleaseGraphics();
  if (window == nullptr || window->window == nullptr) return E_FAIL;
  SDL_Window* w = window->window;
  ShowFullScreen(w, AskFullScreen(w));
  device.renderer = MakeRenderer(w);
  // On failure device.window stays null, so ToggleFullScreen does nothing.
  if (device.renderer == nullptr) return E_NO_RENDERER;
  device.window = w;
  SDL_RenderSetLogicalSize(device.renderer, Width, Height);
  SDL_SetRenderDrawBlendMode(device.renderer, SDL_BLENDMODE_BLEND);
  // Resetting to the epoch makes the first PaceFrame start the schedule from now.
  device.nextPresent = Clock::time_point{};
  ForgetFrames();
  device.windowChanged = true;
  return 0;
}

// The table goes first since it only points into textures, and textures are destroyed before the
// renderer that made them.
void ReleaseGraphics() {
  device.table.reset();
  for (const auto& texture : device.textures) SDL_DestroyTexture(texture->texture);
  device.textures.clear();
  if (device.renderer != nullptr) SDL_DestroyRenderer(device.renderer);
  device.renderer = nullptr;
  device.window = nullptr;
  ForgetFrames();
}

void SetBlendState() {
  if (device.renderer != nullptr) SDL_SetRenderDrawBlendMode(device.renderer, SDL_BLENDMODE_BLEND);
}

// A clear discards whatever was recorded since the last Present, as it would be painted over
// anyway.
void ClearFrame(std::uint32_t argb) {
  StartFrame();
  device.frame.cleared = true;
  device.frame.clearColour = argb;
}

// Nothing to do: quads are recorded by DrawQuadRegion and rendered by Present.
void BeginScene() {}
void EndScene() {}

int Present() {
  // Without a renderer, anything recorded is simply dropped.
  if (device.renderer == nullptr) {
    StartFrame();
    return 0;
  }
  PaceFrame();
  // A frame drawn without a clear depends on what was there: never assume it repeats.
  const bool repeat = device.shownValid && !device.windowChanged && device.frame.cleared &&
                      device.frame == device.shown;
  if (!repeat) {
    RenderPending();
    SDL_RenderPresent(device.renderer);
    ++device.framesShown;
    // The drawn frame becomes shown; the old shown moves into frame, and StartFrame below empties
    // it, reusing its storage.
    std::swap(device.shown, device.frame);
    device.shownValid = true;
    device.windowChanged = false;
  }
  // Runs after a skipped repeat too, so the repeated frame's quads are discarded.
  StartFrame();
  return 0;
}

// The last parameter is ignored; the whole texture is used.
void DrawQuad(Texture* texture, float left, float top, float right, float bottom,
              std::uint32_t colour, float) {
  DrawQuadRegion(texture, left, top, right, bottom, 0, 0, 1, 1, colour);
}

void DrawQuadRegion(Texture* texture, float left, float top, float right, float bottom, float u0,
                    float v0, float u1, float v1, std::uint32_t colour) {
  if (device.renderer == nullptr) return;
  // Wound the other way round: the fixed pipeline culls it.
  if ((right < left) != (bottom < top)) return;
  // Nothing is drawn yet: the quad is only recorded, with the texture's id taken now for the
  // repeat check.
  device.frame.quads.push_back({texture, texture != nullptr ? texture->id : 0, left, top, right,
                                bottom, colour, u0, v0, u1, v1});
}

// pixelsLeft is one budget for all slots: each texture made subtracts its pixels and LoadPicture
// gets what remains, so later slots fail once MaxTexturePixels is spent. A failed slot stays null
// and loading goes on.
void LoadTextures() {
  ReleaseTextures();
  device.table = std::make_unique<std::array<Texture*, TextureSlots>>();
  device.table->fill(nullptr);
  long long pixelsLeft = MaxTexturePixels;
  for (int slot : LoadOrder) {
    const Slot& source = SlotFiles[slot];
    Picture picture;
    if (source.file == nullptr || !LoadPicture(MediaFilePath(source.file), picture, pixelsLeft)) {
      continue;
    }
    // Done before upload so the texture's opaque flag sees the keyed-out texels.
    if (source.keyed) KeyOutWhite(picture);
    (*device.table)[slot] = MakeTexture(picture.width, picture.height, picture.argb.data());
    if ((*device.table)[slot] != nullptr) pixelsLeft -= static_cast<long long>(picture.argb.size());
  }
}

// Does nothing when no table exists; textures made outside the table stay in textures until
// ReleaseGraphics.
void ReleaseTextures() {
  if (!device.table) return;
  // The frame may still name them.
  ForgetFrames();
  // If the same pointer sits in two slots, the second DestroyTexture does not find it and does
  // nothing.
  for (Texture* texture : *device.table) {
    if (texture != nullptr) DestroyTexture(texture);
  }
  device.table.reset();
}

// Null for an out-of-range slot, a slot that failed to load, or no table.
Texture* TextureSlot(int slot) {
  if (!device.table || slot < 0 || slot >= TextureSlots) return nullptr;
  return (*device.table)[slot];
}

// Renders anything pending without presenting, so the read sees the frame being drawn; an empty
// vector means nothing could be read.
std::vector<std::uint32_t> ReadFramePixels() {
  if (device.renderer == nullptr) return {};
  RenderPending();
  // The picture as the window shows it, scaled back to 800x600 when full screen.
  SDL_Rect viewport;
  SDL_RenderGetViewport(device.renderer, &viewport);
  float scaleX = 1;
  float scaleY = 1;
  SDL_RenderGetScale(device.renderer, &scaleX, &scaleY);
  // The viewport is in logical 800x600 units; multiplying by the render scale gives the
  // output-pixel rectangle the letterboxed picture covers.
  const SDL_Rect shown = {static_cast<int>(static_cast<float>(viewport.x) * scaleX),
                          static_cast<int>(static_cast<float>(viewport.y) * scaleY),
                          static_cast<int>(static_cast<float>(viewport.w) * scaleX),
                          static_cast<int>(static_cast<float>(viewport.h) * scaleY)};
  if (shown.w <= 0 || shown.h <= 0) return {};
  std::vector<std::uint32_t> output(static_cast<std::size_t>(shown.w) * shown.h);
  // The rectangle is in output pixels; SDL clips it to the viewport.
  if (SDL_RenderReadPixels(device.renderer, &shown, SDL_PIXELFORMAT_ARGB8888, output.data(),
                           shown.w * 4) != 0) {
    return {};
  }
  // A window at exactly 800x600 needs no scaling.
  if (shown.w == Width && shown.h == Height) return output;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y) {
    // Nearest sampling at pixel centres: with a shown height of 1200, row y reads row
    // (2y+1)*1200/1200 = 2y+1, the second of each pair.
    const int from = (2 * y + 1) * shown.h / (2 * Height);
    for (int x = 0; x < Width; ++x) {
      pixels[static_cast<std::size_t>(y) * Width + x] =
          output[static_cast<std::size_t>(from) * shown.w + (2 * x + 1) * shown.w / (2 * Width)];
    }
  }
  return pixels;
}

Texture* CreateTextureForTest(int width, int height, const std::uint32_t* argb) {
  return MakeTexture(width, height, argb);
}

// Makes an empty table when none exists, so tests can fill slots without loading files.
void SetTextureSlotForTest(int slot, Texture* texture) {
  if (slot < 0 || slot >= TextureSlots) return;
  if (!device.table) {
    device.table = std::make_unique<std::array<Texture*, TextureSlots>>();
    device.table->fill(nullptr);
  }
  (*device.table)[slot] = texture;
}

void SetFullScreenAnswerForTest(FullScreenAnswer answer) {
  device.fullScreenAnswer = answer;
}
void SetFramePacingForTest(bool on) {
  device.pacing = on;
}
// Counts only presents that rendered; skipped repeats and presents with no renderer are not
// counted.
std::uint64_t FramesShownForTest() {
  return device.framesShown;
}

}  // namespace medivox
