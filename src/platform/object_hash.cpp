/*
 * Computes a digest with nettle, the algorithm chosen by the digest size asked for; the bytes are
 * hashed as given, so a caller naming an object must include git's header.
 */
#include "object_hash.h"

#include <nettle/sha1.h>
#include <nettle/sha2.h>

#include <cstdint>

namespace tallisk {

std::string ObjectHash(std::string_view data, std::size_t size) {
  std::string digest(size, '\0');
  auto* out = reinterpret_cast<std::uint8_t*>(digest.data());
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
  if (size == SHA1_DIGEST_SIZE) {
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, data.size(), in);
    sha1_digest(&context, SHA1_DIGEST_SIZE, out);
  } else if (size == SHA256_DIGEST_SIZE) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, data.size(), in);
    sha256_digest(&context, SHA256_DIGEST_SIZE, out);
  } else {
    // An unsupported size gives an empty string, not zero bytes.
    digest.clear();
  }
  return digest;
}

}  // namespace tallisk
