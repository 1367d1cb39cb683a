/*
 * Gathers every file in kIconResources into one icon, from which Qt picks by size.
 */
#include "program_icon.h"

#include "tallisk_version.h"

namespace tallisk {

QIcon ProgramIcon() {
  QIcon icon;
  for (const char* file : version::kIconResources) icon.addFile(QString::fromLatin1(file));
  return icon;
}

}  // namespace tallisk
