#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tallisk {

// The gettext domain of tallisk-count's own texts: its help, usage errors and messages.
inline constexpr char kMessageDomain[] = "tallisk-count";

// Takes the locale from the environment as gettext reads it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG) and looks the catalogs up in `localeDir`; an empty `localeDir` means the installed
// catalogs, found beside the running program (bin/../share/locale). Texts are handed out in
// UTF-8 whatever the locale's character set. Never throws: without memory to find the
// catalogs, the configured folder is taken.
void StartMessages(const std::string& localeDir = {}) noexcept;

// The translation of the English text `msgid` in the locale's language; `msgid` itself when
// there is none.
const char* Tr(const char* msgid);

// `text` with each "%1" ... "%9" replaced by the value of that number (a "%" before anything
// else stays). A translated text is never a printf format: a bad catalog cannot make one read
// what is not there.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace tallisk
