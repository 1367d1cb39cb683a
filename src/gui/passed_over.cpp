#include "passed_over.h"

#include <QStringList>

#include "local_text.h"

namespace tallisk {

void PassedOver::Add(const IoError& error) {
  if (listed_.size() < kListed) {
    // The message never names the file; the box lists several, so each line does.
    listed_.push_back(error.path().empty() ? std::string(error.what())
                                           : error.path() + ": " + error.what());
  } else {
    ++more_;
  }
}

QString PassedOver::Text() const {
  QStringList lines{QStringLiteral("Beim Zählen übergangen:"), QString()};
  for (const std::string& message : listed_) lines << ToQt(message);
  if (more_ > 0) lines << QStringLiteral("… und %1 weitere").arg(more_);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace tallisk
