#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn at the size asked for (pixels, square).
namespace ProgramIcons {

QPixmap entries(int size); // the group "Daten": a sheet with a clock
QPixmap options(int size); // the group "Optionen": a cog
QPixmap help(int size);    // the group "Hilfe": a question mark
QPixmap quit(int size);    // "Programm beenden"
QPixmap refresh(int size); // "Aktualisieren"
QPixmap printer(int size); // "Drucken"
QPixmap logo(int size);    // the info window's logo: a clock face

// "Exportieren …" and "Importieren …": a table sheet with an arrow out of it or into it.
QPixmap exportFile(int size);
QPixmap importFile(int size);

// The sizes (pixels, square) of the program's icon in the desktop's icon themes.
inline constexpr int programIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The program's icon, the logo, at those sizes: every window's icon.
QIcon programIcon();

} // namespace ProgramIcons
