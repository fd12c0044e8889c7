#pragma once

#include <QPalette>

// The palette Qt's own widgets take in the application's light or dark theme: menus,
// dialogs, buttons, fields and Qt's colour dialog. Its placeholder colour is the one
// hints take: readable on the window's ground.
namespace applicationpalette {

QPalette forTheme(bool dark);

} // namespace applicationpalette
