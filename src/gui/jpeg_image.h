#pragma once

#include <QByteArray>
#include <QImage>
#include <stdexcept>

namespace tallisk {

// A JPEG image that libjpeg could not decode; what() is libjpeg's own message.
class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes the JPEG image in `bytes` with libjpeg into an RGB888 picture of the image's full
// size. Throws JpegError when the data is empty, no JPEG, truncated or corrupt, so a damaged
// image never yields a partly decoded picture.
QImage DecodeJpeg(const QByteArray& bytes);

}  // namespace tallisk
