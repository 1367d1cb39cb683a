/*
 * Gives the program's contact addresses from build-time macros, deriving the update page from the
 * site.
 */
#include "web_links.h"

namespace tallisk {

std::string EmailAddress() {
  return TALLISK_EMAIL;
}

std::string WebsiteAddress() {
  return TALLISK_WEBSITE;
}

std::string UpdatePage() {
  return WebsiteAddress() + "/index.php?id=tallisk&checkversion=1.3";
}

}  // namespace tallisk
