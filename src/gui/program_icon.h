#pragma once

#include <QIcon>

namespace tallisk {

// The program's icon from its resources, in every size it is drawn in.
QIcon ProgramIcon();

}  // namespace tallisk
