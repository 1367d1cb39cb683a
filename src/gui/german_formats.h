#pragma once

namespace tallisk {

// Makes German the application's default locale whatever the environment says, so Qt's own
// dialogs write numbers, sizes and dates the German way; and gives the C library back "." as
// its decimal point (QApplication takes the C locale from the environment, where a German
// one would make the engine's sizes read " 1.,5 Kb").
void UseGermanFormats();

}  // namespace tallisk
