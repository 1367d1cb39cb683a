#include "jpeg_image.h"

#include <QImageReader>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace tallisk {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It longjmps
// back to DecodeInto; no C++ exception may travel through libjpeg's C frames.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->escape, 1);
}

// Warnings (level -1) about damaged data would otherwise leave a partly grey picture: they
// end the decoding like errors. The few that concern only metadata are dropped, and libjpeg
// prints nothing.
void EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;
  switch (info->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
      return;
    default:
      (*info->err->error_exit)(info);
  }
}

// Everything between jpeg_create_decompress and jpeg_destroy_decompress. Kept apart from
// DecodeInto so no local variable of the setjmp frame changes after setjmp.
void DecodeSteps(jpeg_decompress_struct* info, const unsigned char* data, unsigned long size,
                 QImage* image) {
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, size);
  jpeg_read_header(info, TRUE);
  // A damaged header may claim a picture of gigabytes; refuse what Qt's own image reader would
  // refuse, before anything of its size is allocated.
  const std::int64_t bytes = std::int64_t{info->image_width} * info->image_height * 3;
  const int limitMb = QImageReader::allocationLimit();
  if (limitMb > 0 && bytes > std::int64_t{limitMb} * 1024 * 1024) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    std::snprintf(errors->message, sizeof errors->message,
                  "Image too large: %u x %u pixels is more than %d MB", info->image_width,
                  info->image_height, limitMb);
    std::longjmp(errors->escape, 1);
  }
  info->out_color_space = JCS_RGB;
  jpeg_start_decompress(info);
  if (info->output_components != 3) ERREXIT(info, JERR_CONVERSION_NOTIMPL);
  *image = QImage(static_cast<int>(info->output_width), static_cast<int>(info->output_height),
                  QImage::Format_RGB888);
  if (image->isNull()) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info->output_scanline));
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
}

// Decodes into `image`; on failure returns false with libjpeg's text in `message`. No object
// with a destructor lives in this frame or in any frame a longjmp skips.
bool DecodeInto(const unsigned char* data, unsigned long size, QImage* image,
                char (&message)[JMSG_LENGTH_MAX]) {
  jpeg_decompress_struct info = {};
  ErrorManager errors = {};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ErrorExit;
  errors.base.emit_message = EmitMessage;
  if (setjmp(errors.escape)) {
    jpeg_destroy_decompress(&info);
    std::snprintf(message, sizeof message, "%s", errors.message);
    return false;
  }
  DecodeSteps(&info, data, size, image);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& bytes) {
  QImage image;
  char message[JMSG_LENGTH_MAX] = {};
  if (!DecodeInto(reinterpret_cast<const unsigned char*>(bytes.constData()),
                  static_cast<unsigned long>(bytes.size()), &image, message)) {
    throw JpegError(message);
  }
  return image;
}

}  // namespace tallisk
