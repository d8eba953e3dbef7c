/*
 * Turns texture files or image bytes into RGBA pixels in a shared, constant TGLTextureImage.
 * LoadTextureImage reads the whole file and passes it to DecodeTextureImage, which picks the
 * decoder by the first bytes and not by the file name. Both decoders read the header first, check
 * the size and only then take memory for the pixels. Unreadable files, refused sizes and damaged
 * images all leave as ETextureError, so a caller has one type to catch.
 */
#include "cad/entities/mesh/MeshTextures.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "cad/entities/mesh/MeshFileFormats.h"
#include "core/FormatText.h"

namespace korvant {

namespace {

// The sides are taken as long long, so that the unsigned sizes of the image libraries arrive
// without turning negative. 4096 passes; 0 and 4097 do not.
void CheckTextureSize(long long aWidth, long long aHeight, const std::string& aName) {
  if (aWidth <= 0 || aHeight <= 0 || aWidth > MaxTextureSide || aHeight > MaxTextureSide)
    throw ETextureError(Format("The texture \"%s\" has %d × %d pixels; at most %d × %d are read.",
                               {aName, aWidth, aHeight, MaxTextureSide, MaxTextureSide}));
}

std::shared_ptr<const TGLTextureImage> DecodePng(std::string_view aBytes, const std::string& aName) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, aBytes.data(), aBytes.size()) == 0)
    throw ETextureError("The texture \"" + aName + "\" is no readable PNG image: " + image.message);
  try {
    CheckTextureSize(image.width, image.height, aName);
  } catch (...) {
    // After a successful start libpng holds memory for the image until it is finished or freed. A
    // refused size never reaches the finishing call, so it is freed here.
    png_image_free(&image);
    throw;
  }
  // The format must be set before PNG_IMAGE_SIZE is used, which computes from it: 100 × 50 pixels
  // of RGBA take 20,000 bytes. It also makes libpng convert grey and palette images.
  image.format = PNG_FORMAT_RGBA;
  auto result = std::make_shared<TGLTextureImage>();
  result->Width = static_cast<int>(image.width);
  result->Height = static_cast<int>(image.height);
  result->Pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, result->Pixels.data(), 0, nullptr) == 0)
    throw ETextureError("The texture \"" + aName + "\" is a damaged PNG image: " + image.message);
  return result;
}

// Manager must remain the first member: JpegErrorExit gets a pointer to it from libjpeg and casts
// that to the whole struct.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect its error exit to return. The message is stored first, then the jump
// lands at the setjmp in DecodeJpegInto.
void JpegErrorExit(j_common_ptr aInfo) {
  auto* error = reinterpret_cast<TJpegError*>(aInfo->err);
  (*aInfo->err->format_message)(aInfo, error->Message);
  std::longjmp(error->Jump, 1);
}

// Warnings are silent, except the end of the data before the image's end: libjpeg would complete
// the image in grey (decoding every missing row), and a cut file is damage.
void JpegWarning(j_common_ptr aInfo, int aLevel) {
  if (aLevel < 0 && aInfo->err->msg_code == JWRN_JPEG_EOF) JpegErrorExit(aInfo);
}

// Plain C state only between setjmp and longjmp: no destructor is skipped.
bool DecodeJpegInto(const unsigned char* aData, unsigned long aSize, TGLTextureImage& aImage, TJpegError& aError,
                    long long& aWidth, long long& aHeight) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&aError.Manager);
  aError.Manager.error_exit = JpegErrorExit;
  aError.Manager.emit_message = JpegWarning;
  aError.Message[0] = 0;
  // A libjpeg error raised below returns to this point with a nonzero value; the decoder is
  // released and aError.Message holds the reason.
  if (setjmp(aError.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, aData, aSize);
  jpeg_read_header(&info, TRUE);
  aWidth = info.image_width;
  aHeight = info.image_height;
  if (aWidth <= 0 || aHeight <= 0 || aWidth > MaxTextureSide || aHeight > MaxTextureSide) {
    jpeg_destroy_decompress(&info);
    return true;  // the caller refuses the size
  }
  // Asking for RGB gives three bytes per pixel for greyscale files too, and the expansion below
  // counts on that.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  aImage.Width = static_cast<int>(info.output_width);
  aImage.Height = static_cast<int>(info.output_height);
  aImage.Pixels.assign(static_cast<std::size_t>(aImage.Width) * static_cast<std::size_t>(aImage.Height) * 4, 255);
  std::vector<unsigned char>& pixels = aImage.Pixels;
  unsigned char* rowBuffer = pixels.data();  // RGB rows expand in place from the row's end
  while (info.output_scanline < info.output_height) {
    const std::size_t y = info.output_scanline;
    unsigned char* row = rowBuffer + y * static_cast<std::size_t>(aImage.Width) * 4;
    JSAMPROW target = row;
    jpeg_read_scanlines(&info, &target, 1);
    // Going from the last pixel to the first keeps the unread RGB bytes intact. In a row of 4
    // pixels RGB fills bytes 0 to 11: pixel 3 moves from 9–11 to 12–14 first. Going forwards, the
    // alpha of pixel 0 in byte 3 would overwrite the red of pixel 1.
    for (std::size_t x = static_cast<std::size_t>(aImage.Width); x-- > 0;) {
      row[x * 4 + 3] = 255;
      row[x * 4 + 2] = row[x * 3 + 2];
      row[x * 4 + 1] = row[x * 3 + 1];
      row[x * 4 + 0] = row[x * 3 + 0];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::shared_ptr<const TGLTextureImage> DecodeJpeg(std::string_view aBytes, const std::string& aName) {
  auto result = std::make_shared<TGLTextureImage>();
  TJpegError error{};
  long long width = 0, height = 0;
  if (!DecodeJpegInto(reinterpret_cast<const unsigned char*>(aBytes.data()), static_cast<unsigned long>(aBytes.size()),
                      *result, error, width, height))
    throw ETextureError("The texture \"" + aName + "\" is a damaged JPEG image: " + error.Message);
  // An image refused for its size arrives here with a true result and no pixels; this call raises
  // the error for it.
  CheckTextureSize(width, height, aName);
  return result;
}

}  // namespace

std::shared_ptr<const TGLTextureImage> DecodeTextureImage(std::string_view aBytes, const std::string& aName) {
  if (aBytes.size() >= 8 && aBytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return DecodePng(aBytes, aName);
  if (aBytes.size() >= 3 && static_cast<unsigned char>(aBytes[0]) == 0xFF && static_cast<unsigned char>(aBytes[1]) == 0xD8)
    return DecodeJpeg(aBytes, aName);
  throw ETextureError("The texture \"" + aName + "\" is neither a PNG nor a JPEG image.");
}

std::shared_ptr<const TGLTextureImage> LoadTextureImage(const std::string& aFileName) {
  TUniMemoryStream stream;
  try {
    stream = ReadWholeFile(aFileName);
  } catch (const std::runtime_error& e) {
    // Raised as the same type as a decoding failure, so that callers can treat a missing file like
    // a damaged one.
    throw ETextureError(e.what());
  }
  return DecodeTextureImage(std::string_view(reinterpret_cast<const char*>(stream.Bytes().data()), stream.Size()),
                            aFileName);
}

}  // namespace korvant
