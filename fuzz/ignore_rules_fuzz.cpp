// The ignore patterns' matcher against straightforward models, and the reader of ignore files
// on any text. Input: a pattern, a NUL, a path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/git/git_glob.h"
#include "core/git/gitignore.h"

namespace {

// The pattern's tokens as the model reads them: a byte, or -1 for "*", -2 for "?". Patterns
// with "[" are left to the matcher itself; nullopt there, and for a "\" at the end.
bool Tokens(std::string_view glob, std::vector<int>& tokens) {
  for (std::size_t at = 0; at < glob.size(); ++at) {
    const auto c = static_cast<unsigned char>(glob[at]);
    if (c == '[') return false;
    if (c == '\\') {
      if (++at == glob.size()) return false;
      tokens.push_back(static_cast<unsigned char>(glob[at]));
    } else {
      tokens.push_back(c == '*' ? -1 : c == '?' ? -2 : c);
    }
  }
  return true;
}

// The textbook table over one part.
bool ModelPart(const std::vector<int>& tokens, std::string_view name) {
  std::vector<std::vector<bool>> m(tokens.size() + 1, std::vector<bool>(name.size() + 1, false));
  m[0][0] = true;
  for (std::size_t i = 1; i <= tokens.size(); ++i) {
    for (std::size_t j = 0; j <= name.size(); ++j) {
      const int t = tokens[i - 1];
      if (t == -1) {
        m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      } else if (j > 0) {
        m[i][j] = m[i - 1][j - 1] && (t == -2 || t == static_cast<unsigned char>(name[j - 1]));
      }
    }
  }
  return m[tokens.size()][name.size()];
}

std::vector<std::string_view> Parts(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    parts.push_back(text.substr(0, slash));
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  }
  return parts;
}

// The textbook table over parts, "**" for any number of them and, at the end, one at least.
bool ModelPath(std::string_view glob, std::string_view path) {
  std::vector<std::string_view> g;
  for (std::string_view part : Parts(glob)) {
    if (part == "**" && !g.empty() && g.back() == "**") continue;
    g.push_back(part);
  }
  const std::vector<std::string_view> p = Parts(path);
  const bool endsAny = !g.empty() && g.back() == "**";
  if (endsAny) g.back() = "*";  // one part, then any number
  if (endsAny) g.push_back("**");
  std::vector<std::vector<bool>> m(g.size() + 1, std::vector<bool>(p.size() + 1, false));
  m[0][0] = true;
  for (std::size_t i = 1; i <= g.size(); ++i) {
    const tallisk::GlobPart part(g[i - 1]);
    for (std::size_t j = 0; j <= p.size(); ++j) {
      if (g[i - 1] == "**") {
        m[i][j] = m[i - 1][j] || (j > 0 && m[i][j - 1]);
      } else if (j > 0) {
        m[i][j] = m[i - 1][j - 1] && part.Matches(p[j - 1]);
      }
    }
  }
  return m[g.size()][p.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  const std::string_view glob = input.substr(0, std::min<std::size_t>(split, 128));
  const std::string_view path = input.substr(split + 1, 256);

  const std::string_view name = path.substr(path.rfind('/') + 1);
  std::vector<int> tokens;
  if (glob.find('/') == std::string_view::npos && Tokens(glob, tokens)) {
    if (tallisk::GlobPart(glob).Matches(name) != ModelPart(tokens, name)) std::abort();
  }
  if (!path.empty() && !path.starts_with('/') && !path.ends_with('/') &&
      path.find("//") == std::string_view::npos && !glob.starts_with('/') && !glob.ends_with('/') &&
      glob.find("//") == std::string_view::npos) {
    if (tallisk::PathGlob(glob).Matches(path) != ModelPath(glob, path)) std::abort();
  }

  // The whole input as an ignore file, judged against the path: anything may come of it but a
  // crash or a stall.
  const tallisk::IgnoreFile file(input.substr(0, split), "");
  (void)file.Judge(path, false);
  (void)file.Judge(path, true);
  return 0;
}
