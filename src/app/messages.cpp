#include "app/messages.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <exception>
#include <filesystem>
#include <system_error>

#include "tallisk_locale.h"

namespace tallisk {

namespace {

// The installed catalogs, relative to the program: a prefix moved as a whole keeps them. A
// program installed elsewhere than bin (tallisk-count-git in libexec) finds them where
// configured.
std::string InstalledLocaleDir() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return locale::kLocaleDir;
  const std::filesystem::path beside =
      (program.parent_path() / locale::kLocaleDirFromBin).lexically_normal();
  return std::filesystem::is_directory(beside, error) ? beside.string() : locale::kLocaleDir;
}

}  // namespace

void StartMessages(const std::string& localeDir) noexcept {
  // All categories, as gettext expects; nothing printed depends on them but the language
  // (numbers are formatted by our own code, never by printf).
  std::setlocale(LC_ALL, "");
  bind_textdomain_codeset(kMessageDomain, "UTF-8");
  try {
    const std::string dir = localeDir.empty() ? InstalledLocaleDir() : localeDir;
    bindtextdomain(kMessageDomain, dir.c_str());
  } catch (const std::exception&) {
    // No memory to find the catalogs (a tiny address space): the configured folder.
    bindtextdomain(kMessageDomain, locale::kLocaleDir);
  }
}

const char* Tr(const char* msgid) {
  return dgettext(kMessageDomain, msgid);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '%' && next >= '1' && next <= '9' &&
        static_cast<std::size_t>(next - '1') < values.size()) {
      filled += values.begin()[next - '1'];
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

}  // namespace tallisk
