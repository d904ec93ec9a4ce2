#pragma once

// The colour scheme of the windows: one preset per kind of panel. Windows apply a preset to each
// panel they build and set only size, caption and active mark themselves.

#include "widgets/TColor.h"

class TPVOfficeButton;

// The colours the schemes are made of.
namespace PVOfficeColors {
constexpr TColor Black = colorFromRgb(0, 0, 0);
constexpr TColor White = colorFromRgb(255, 255, 255);
constexpr TColor NearWhite253 = colorFromRgb(253, 253, 253);
constexpr TColor NearWhite252 = colorFromRgb(252, 252, 252);
constexpr TColor NearWhite251 = colorFromRgb(251, 251, 251);
constexpr TColor Silver = colorFromRgb(192, 192, 192);
constexpr TColor Gray = colorFromRgb(128, 128, 128);
constexpr TColor Navy = colorFromRgb(0, 0, 128);
constexpr TColor DarkBlue = colorFromRgb(0, 0, 132);
constexpr TColor SkyBlue = colorFromRgb(166, 202, 240);
constexpr TColor Lavender = colorFromRgb(221, 221, 255);
constexpr TColor Periwinkle = colorFromRgb(128, 128, 255);
constexpr TColor Orange = colorFromRgb(255, 128, 0);
constexpr TColor LightOrange = colorFromRgb(255, 215, 174);
constexpr TColor Amber = colorFromRgb(255, 163, 70);
constexpr TColor Peach = colorFromRgb(255, 197, 138);
constexpr TColor LightAmber = colorFromRgb(255, 226, 149);
constexpr TColor PaleAmber = colorFromRgb(255, 236, 185);
constexpr TColor PalePeach = colorFromRgb(255, 223, 191);
} // namespace PVOfficeColors

enum class PVOfficeScheme {
    MainColumn,          // side menu column and content area of the main window
    DialogBackground,    // dialog backgrounds and the main window's menu box
    InfoBackground,      // info window background
    CaptionBar,          // dialog title bars, navigation header, view tab strip
    SurchargeCaptionBar, // title bar of the weekday surcharge dialog
    InfoTitleBar,        // info window title bar
    InfoCloseButton,     // "X" on the info title bar; takes the title bar's font
    FilterBar,           // filter bars and the remarks header
    SumBar,              // sum bars; their font is for the label they hold
    NavigationEntry,     // entries of the navigation menu
    IconStrip,           // icon strips of the navigation entries and the menu box
    ViewTabFirst,        // "Zeitraumübersicht"
    ViewTabSecond,       // "Abrechnungsübersicht"
    ToolButton,          // "Aktualisieren", "Drucken"
    CommandButton        // dialog command buttons
};

// Sets effect, caption alignment, mouse-over look, frame, all twelve state colours (pairs a
// panel of that kind never shows are black), font, caption shadow and cursor. Leaves geometry,
// caption and Active alone.
void applyPVOfficeScheme(TPVOfficeButton &panel, PVOfficeScheme scheme);
