// JPEG through libjpeg-turbo and BMP through SDL, bounded and checked.

#include <SDL.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// clang-format off: jpeglib needs stdio first.
#include <jpeglib.h>
// clang-format on

#include "platform/media_file.h"
#include "platform/pictures.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {

// The largest file of the largest picture (a 32-bit BMP) with room to spare. Files are read
// as they are decoded, never whole, so this bounds the time spent, not the memory.
constexpr std::size_t MaxFileBytes = static_cast<std::size_t>(MaxPicturePixels) * 8;

// Tests may make pictures larger than the game loads.
constexpr long long MaxSavedPixels = 8192LL * 8192;

// Each side is checked against the limit before the two are multiplied, so the product stays small
// enough for long long. For example, with a limit of 8192*8192 = 67,108,864, a 10000x10000 picture
// passes each side check but its 100,000,000 pixels are rejected.
bool SizeOk(long long width, long long height, long long maxPixels) {
  return width > 0 && height > 0 && width <= maxPixels && height <= maxPixels &&
         width * height <= maxPixels;
}

// libjpeg reports errors through a callback that must not return: jump back out.
struct JpegErrors {
  jpeg_error_mgr manager;  // first, so libjpeg's pointer to it is a pointer to this
  // DecodeJpeg and EncodeJpeg fill this with setjmp before any libjpeg call, and JpegFail jumps
  // back to it.
  std::jmp_buf jump;
};

// Installed as error_exit. Because the manager is the first member, the err pointer libjpeg holds
// also leads to the jump buffer.
[[noreturn]] void JpegFail(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// A warning (level -1) is libjpeg meeting corrupt data, which it would decode on as grey
// garbage: a file that ends early, a forged header with no picture behind it. Give up at
// once, before the rest of the picture is decoded. Trace messages (level 0 and up) and all
// text stay off stderr.
void JpegMessage(j_common_ptr info, int level) {
  if (level < 0) JpegFail(info);
}

void JpegQuiet(j_common_ptr) {}

// libjpeg calls this progress monitor while decoding. A progressive file with more than
// MaxJpegScans scans is abandoned instead of being decoded scan after scan.
void CountScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > MaxJpegScans) JpegFail(info);
}

// jpeg_std_error fills in every default first, and then three hooks are replaced. The caller must
// set info.err before jpeg_create_* runs, because libjpeg needs its error manager from creation
// on.
void SetUpErrors(JpegErrors& errors) {
  jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.emit_message = JpegMessage;
  errors.manager.output_message = JpegQuiet;
}

// Any libjpeg failure after the setjmp lands back at the non-zero branch. There
// jpeg_destroy_decompress frees all of libjpeg's memory, including the row buffer. The pixels may
// then be partly written, and LoadPicture clears them.
bool DecodeJpeg(std::FILE* file, long long maxPixels, Picture& picture) {
  jpeg_decompress_struct info{};
  JpegErrors errors;
  SetUpErrors(errors);
  info.err = &errors.manager;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = CountScans;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_stdio_src(&info, file);
  // The size is checked from the header alone, before jpeg_start_decompress and before the pixel
  // vector is allocated.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      !SizeOk(info.image_width, info.image_height, maxPixels)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Asking for RGB output gives three samples per pixel even for greyscale files, which matches
  // the row buffer's output_width*3 size.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const auto width = static_cast<int>(info.output_width);
  const auto height = static_cast<int>(info.output_height);
  // A one-row buffer in the image pool: jpeg_destroy_decompress releases it, so nothing here frees
  // it.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * 3u, 1);
  picture.argb.assign(static_cast<std::size_t>(width) * height, 0);
  std::uint32_t* out = picture.argb.data();
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    const JSAMPLE* in = row[0];
    std::uint32_t* line = out + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x, in += 3) {
      // Packs one pixel as 0xAARRGGBB with full alpha. For example, the bytes 0x12, 0x34, 0x56
      // become 0xFF123456.
      line[x] = 0xFF000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
  }
  // jpeg_finish_decompress runs only after every row was read. A picture that stopped short is
  // rejected rather than returned with blank rows.
  const bool complete = info.output_scanline == info.output_height;
  if (complete) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  if (!complete) return false;
  picture.width = width;
  picture.height = height;
  return true;
}

// Little-endian. For example, the bytes 0x0C, 0, 0, 0 give 12.
std::int32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                   (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}

// The loader would allocate whatever size the header claims before reading a pixel.
bool BmpHeaderOk(const std::uint8_t (&h)[26], long long maxPixels) {
  long long width = 0;
  long long height = 0;
  // A DIB header size of 12 marks the old core header, whose width and height are 16-bit values at
  // 18 and 20. Other headers carry signed 32-bit sizes at 18 and 22.
  if (ReadLe32(h + 14) == 12) {
    width = h[18] | (h[19] << 8);
    height = h[20] | (h[21] << 8);
  } else {
    width = ReadLe32(h + 18);
    height = ReadLe32(h + 22);
  }
  // A negative height marks rows stored top-down, so only its magnitude counts. A negative width
  // fails SizeOk.
  return SizeOk(width, height < 0 ? -height : height, maxPixels);
}

// The first 26 bytes are read only for the size check. The file is then rewound so that SDL parses
// it from the start.
bool DecodeBmp(std::FILE* file, long long maxPixels, Picture& picture) {
  std::uint8_t header[26] = {};
  if (std::fread(header, 1, sizeof header, file) != sizeof header ||
      !BmpHeaderOk(header, maxPixels) || std::fseek(file, 0, SEEK_SET) != 0) {
    return false;
  }
  // The file stays ours: SDL frees only its reader.
  SDL_RWops* source = SDL_RWFromFP(file, SDL_FALSE);
  if (source == nullptr) return false;
  // The 1 makes SDL close the reader. Because it was made with autoclose off, the FILE itself
  // stays open for LoadPicture to close.
  SDL_Surface* loaded = SDL_LoadBMP_RW(source, 1);
  if (loaded == nullptr) return false;
  // Every source depth, whether paletted, 24-bit or 32-bit, is converted to the same 0xAARRGGBB
  // layout that the JPEG path produces.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) return false;
  bool ok = SDL_LockSurface(argb) == 0;
  if (ok) {
    picture.width = argb->w;
    picture.height = argb->h;
    picture.argb.resize(static_cast<std::size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y) {
      // The pitch can exceed w*4, so each row is copied on its own rather than as one block.
      const auto* line =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * argb->pitch);
      std::copy(line, line + argb->w,
                picture.argb.begin() + static_cast<std::ptrdiff_t>(y) * argb->w);
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return ok;
}

// Only ".jpg" and ".JPG" match. ".Jpg" or ".jpeg" go to the BMP writer.
bool EndsWithJpg(const std::string& path) {
  return path.size() >= 4 && (path.compare(path.size() - 4, 4, ".jpg") == 0 ||
                              path.compare(path.size() - 4, 4, ".JPG") == 0);
}

// jpeg_mem_dest makes libjpeg allocate and grow the output buffer. The caller frees it whether or
// not encoding succeeded.
bool EncodeJpeg(const Picture& picture, int quality, unsigned char*& buffer, unsigned long& size) {
  jpeg_compress_struct info{};
  JpegErrors errors;
  SetUpErrors(errors);
  info.err = &errors.manager;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.image_width * 3u, 1);
  while (info.next_scanline < info.image_height) {
    const std::uint32_t* line =
        picture.argb.data() + static_cast<std::size_t>(info.next_scanline) * picture.width;
    for (int x = 0; x < picture.width; ++x) {
      // The alpha byte is dropped. The shifts and the 8-bit cast pick out red, green and blue:
      // 0xFF123456 becomes 0x12, 0x34, 0x56.
      row[0][x * 3] = static_cast<JSAMPLE>(line[x] >> 16);
      row[0][x * 3 + 1] = static_cast<JSAMPLE>(line[x] >> 8);
      row[0][x * 3 + 2] = static_cast<JSAMPLE>(line[x]);
    }
    jpeg_write_scanlines(&info, row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

bool SaveJpeg(const std::string& path, const Picture& picture, int quality) {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool encoded = EncodeJpeg(picture, quality, buffer, size);
  bool ok = false;
  if (encoded) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(buffer), static_cast<std::streamsize>(size));
    ok = static_cast<bool>(file);
  }
  // The buffer is freed on every path, including when encoding failed partway after libjpeg had
  // allocated it.
  std::free(buffer);
  return ok;
}

bool SaveBmp(const std::string& path, const Picture& picture) {
  // The surface wraps the picture's own pixels with a pitch of width*4. The pixels are not copied,
  // so the picture must outlive the surface.
  SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(picture.argb.data()), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (argb == nullptr) return false;
  bool opaque = true;
  // The picture is opaque only if every alpha byte is 0xFF. A single pixel blanked by KeyOutWhite
  // keeps the 32-bit format.
  for (std::uint32_t pixel : picture.argb) opaque = opaque && (pixel >> 24) == 0xFF;
  // Opaque pictures go out as 24-bit files, as the game's own media are.
  SDL_Surface* out = opaque ? SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_BGR24, 0) : argb;
  const bool ok = out != nullptr && SDL_SaveBMP(out, path.c_str()) == 0;
  // Only a converted surface is freed here. When out is argb itself, the next line frees it once.
  if (out != argb && out != nullptr) SDL_FreeSurface(out);
  SDL_FreeSurface(argb);
  return ok;
}

}  // namespace

// The limit is capped at MaxPicturePixels, so callers can only lower it. The two-byte sniff picks
// the decoder by the JPEG start marker or the BMP "BM" signature. Any other start fails.
bool LoadPicture(const std::string& filePath, Picture& picture, long long maxPixels) {
  picture = Picture{};
  std::FILE* file = OpenMediaFile(filePath, MaxFileBytes);
  if (file == nullptr) return false;
  std::uint8_t magic[2] = {};
  bool ok = std::fread(magic, 1, sizeof magic, file) == sizeof magic &&
            std::fseek(file, 0, SEEK_SET) == 0;
  maxPixels = std::min(maxPixels, MaxPicturePixels);
  if (ok && magic[0] == 0xFF && magic[1] == 0xD8) {
    ok = DecodeJpeg(file, maxPixels, picture);
  } else if (ok && magic[0] == 'B' && magic[1] == 'M') {
    ok = DecodeBmp(file, maxPixels, picture);
  } else {
    ok = false;
  }
  (void)std::fclose(file);
  // On failure, a partly filled picture is cleared, so callers never see stray pixels or a size
  // without pixels.
  if (!ok) picture = Picture{};
  return ok;
}

void KeyOutWhite(Picture& picture) {
  for (std::uint32_t& pixel : picture.argb) {
    // Only exact opaque white becomes transparent black. Near-white such as 0xFFFEFFFF is kept.
    if (pixel == 0xFFFFFFFFu) pixel = 0;
  }
}

bool SavePictureForTest(const std::string& filePath, const Picture& picture, int quality) {
  // The pixel count must equal width*height, because both writers read that many pixels row by row
  // from the vector.
  if (!SizeOk(picture.width, picture.height, MaxSavedPixels) ||
      picture.argb.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    return false;
  }
  return EndsWithJpg(filePath) ? SaveJpeg(filePath, picture, quality) : SaveBmp(filePath, picture);
}

}  // namespace medivox
