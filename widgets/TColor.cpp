/*
 * Turns stored colour values into colours Qt can paint with. Plain values are split into their
 * three bytes, while system colours go through a table that gives a palette role and group. The
 * palette is passed in on each call, so a system colour follows the palette of the moment and is
 * not fixed here.
 */
#include "widgets/TColor.h"

#include <array>

namespace {

struct SystemColor {
    QPalette::ColorRole role;
    // Rows that name only a role take the Active group; the greyed texts name Disabled.
    QPalette::ColorGroup group = QPalette::Active;
};

// Indexed by the low byte of the system colour value.
const std::array<SystemColor, 31> systemColors = {{
    {QPalette::Button},                         // clScrollBar
    {QPalette::Dark},                           // clBackground
    {QPalette::Highlight},                      // clActiveCaption
    {QPalette::Mid},                            // clInactiveCaption
    {QPalette::Window},                         // clMenu
    {QPalette::Base},                           // clWindow
    {QPalette::Shadow},                         // clWindowFrame
    {QPalette::WindowText},                     // clMenuText
    {QPalette::WindowText},                     // clWindowText
    {QPalette::HighlightedText},                // clCaptionText
    {QPalette::Window},                         // clActiveBorder
    {QPalette::Window},                         // clInactiveBorder
    {QPalette::Dark},                           // clAppWorkSpace
    {QPalette::Highlight},                      // clHighlight
    {QPalette::HighlightedText},                // clHighlightText
    {QPalette::Window},                         // clBtnFace
    {QPalette::Dark},                           // clBtnShadow
    {QPalette::Text, QPalette::Disabled},       // clGrayText
    {QPalette::ButtonText},                     // clBtnText
    {QPalette::WindowText, QPalette::Disabled}, // clInactiveCaptionText
    {QPalette::Light},                          // clBtnHighlight
    {QPalette::Shadow},                         // cl3DDkShadow
    {QPalette::Midlight},                       // cl3DLight
    {QPalette::ToolTipText},                    // clInfoText
    {QPalette::ToolTipBase},                    // clInfoBk
    {QPalette::Window},                         // no system colour 25
    {QPalette::Link},                           // clHotLight
    {QPalette::Highlight},                      // clGradientActiveCaption
    {QPalette::Mid},                            // clGradientInactiveCaption
    {QPalette::Highlight},                      // clMenuHighlight
    {QPalette::Window},                         // clMenuBar
}};

// Reads the low byte alone, so it does not tell a plain value from a system one; toQColor checks
// isSystemColor first. For clGrayText, 0xFF000011, the index is 17, which gives Text in the
// Disabled group.
SystemColor systemColor(TColor color) {
    const auto index = std::size_t(color & 0xFF);
    // The table ends at index 30, so a low byte from 31 to 255 gets the window background and does
    // not read past the end.
    return index < systemColors.size() ? systemColors[index] : SystemColor{QPalette::Window};
}

} // namespace

QPalette::ColorGroup systemColorGroup(TColor color) {
    return systemColor(color).group;
}

QPalette::ColorRole systemColorRole(TColor color) {
    return systemColor(color).role;
}

QColor toQColor(TColor color, const QPalette &palette) {
    if (isSystemColor(color)) {
        const SystemColor entry = systemColor(color);
        return palette.color(entry.group, entry.role);
    }
    // The red byte is the lowest, the reverse of the usual 0xRRGGBB: 0x000080FF gives red 255,
    // green 128, blue 0.
    return QColor(redOf(color), greenOf(color), blueOf(color));
}
