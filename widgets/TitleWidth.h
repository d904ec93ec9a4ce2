#pragma once

class QMessageBox;

// Widens box so that the window manager need not cut its title ("Information — Stundix
// Light"): at least the title's width in the desktop's title font, plus room for the title
// bar's buttons. Call before showing it.
void fitWidthToTitle(QMessageBox &box);
