// The logo's JPEG loader on any bytes: a picture of the image's full size, or JpegError.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gui/jpeg_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  try {
    const QImage image = tallisk::DecodeJpeg(bytes);
    if (image.isNull() || image.format() != QImage::Format_RGB888) {
      std::fprintf(stderr, "jpeg_image_fuzz: a picture that is none\n");
      std::abort();
    }
  } catch (const tallisk::JpegError&) {
    // Damaged data is refused: what the loader is for.
  }
  return 0;
}
