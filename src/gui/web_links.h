#pragma once

#include <string>

namespace tallisk {

// The author's e-mail address, set when the program is built.
std::string EmailAddress();

// The maker's web site (its home page), set when the program is built.
std::string WebsiteAddress();

// The update page: the web site followed by the product's version query.
std::string UpdatePage();

}  // namespace tallisk
