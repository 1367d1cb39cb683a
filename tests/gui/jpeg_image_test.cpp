#include "gui/jpeg_image.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <cstdlib>
#include <ostream>
#include <string>

namespace tallisk {
namespace {

QByteArray Logo() {
  QFile file(":/logo.jpg");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the logo is missing from the resources";
  return file.readAll();
}

// Close enough for a lossy picture; far enough apart to tell red from blue.
void ExpectColourNear(const QImage& image, int x, int y, QColor expected) {
  const QColor actual = image.pixelColor(x, y);
  EXPECT_LE(std::abs(actual.red() - expected.red()), 24) << x << "," << y;
  EXPECT_LE(std::abs(actual.green() - expected.green()), 24) << x << "," << y;
  EXPECT_LE(std::abs(actual.blue() - expected.blue()), 24) << x << "," << y;
}

TEST(DecodeJpegTest, LogoDecodesAtItsFullSizeInItsColours) {
  const QImage logo = DecodeJpeg(Logo());
  EXPECT_EQ(logo.width(), 354);
  EXPECT_EQ(logo.height(), 591);
  // Channels in the right order: teal at the top right, the amber rule near the bottom.
  ExpectColourNear(logo, 340, 4, QColor(0x2a, 0x9d, 0x8f));
  ExpectColourNear(logo, 200, 549, QColor(0xf4, 0xa2, 0x61));
}

// The bytes are made when the test runs, after the resources are registered.
struct BadInput {
  const char* name;
  QByteArray (*bytes)();
  const char* messagePart;  // a piece of the message, libjpeg's where it has one
  friend void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }
};

class DecodeJpegErrorTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(DecodeJpegErrorTest, ThrowsWithLibjpegsMessage) {
  try {
    DecodeJpeg(GetParam().bytes());
    FAIL() << "no JpegError";
  } catch (const JpegError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos)
        << error.what();
  }
}

QByteArray LogoWithMarkerInsideScan() {
  QByteArray bytes = Logo();
  bytes.replace(bytes.size() / 2, 2, "\xFF\xC4");
  return bytes;
}

// The logo's header made to claim 65,181 x 63,408 pixels: 12 GB to allocate.
QByteArray LogoClaimingGigabytes() {
  QByteArray bytes = Logo();
  const qsizetype frame = bytes.indexOf("\xFF\xC0");
  bytes.replace(frame + 5, 4, QByteArray("\xF7\xB0\xFE\x9D", 4));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeJpegErrorTest,
    ::testing::Values(
        BadInput{"Empty", [] { return QByteArray(); }, "Empty input"},
        BadInput{"NoJpeg", [] { return QByteArray("GIF89a, not a JPEG"); }, "Not a JPEG"},
        BadInput{"Truncated", [] { return Logo().left(Logo().size() / 2); }, "Premature end"},
        BadInput{"HeadersOnly", [] { return Logo().left(600); }, "Premature end"},
        BadInput{"MarkerInsideScan", LogoWithMarkerInsideScan, "Corrupt JPEG data"},
        BadInput{"ClaimsGigabytes", LogoClaimingGigabytes, "Image too large"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk
