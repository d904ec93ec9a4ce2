#pragma once

// Colour values as the windows store them: red in the low byte, green in the second, blue in the
// third. A value whose top byte is set names a desktop system colour by the index in its low
// byte; it is resolved through the widget's palette when painted.

#include <QColor>
#include <QPalette>
#include <QtGlobal>

using TColor = quint32;

constexpr TColor colorFromRgb(int red, int green, int blue) {
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}
constexpr int redOf(TColor color) {
    return int(color & 0xFF);
}
constexpr int greenOf(TColor color) {
    return int(color >> 8 & 0xFF);
}
constexpr int blueOf(TColor color) {
    return int(color >> 16 & 0xFF);
}
constexpr bool isSystemColor(TColor color) {
    return (color & 0xFF000000u) != 0;
}

// The system colours under the names the windows know them by.
constexpr TColor clScrollBar = 0xFF000000u;
constexpr TColor clBackground = 0xFF000001u;
constexpr TColor clActiveCaption = 0xFF000002u;
constexpr TColor clInactiveCaption = 0xFF000003u;
constexpr TColor clMenu = 0xFF000004u;
constexpr TColor clWindow = 0xFF000005u;
constexpr TColor clWindowFrame = 0xFF000006u;
constexpr TColor clMenuText = 0xFF000007u;
constexpr TColor clWindowText = 0xFF000008u;
constexpr TColor clCaptionText = 0xFF000009u;
constexpr TColor clActiveBorder = 0xFF00000Au;
constexpr TColor clInactiveBorder = 0xFF00000Bu;
constexpr TColor clAppWorkSpace = 0xFF00000Cu;
constexpr TColor clHighlight = 0xFF00000Du;
constexpr TColor clHighlightText = 0xFF00000Eu;
constexpr TColor clBtnFace = 0xFF00000Fu;
constexpr TColor clBtnShadow = 0xFF000010u;
constexpr TColor clGrayText = 0xFF000011u;
constexpr TColor clBtnText = 0xFF000012u;
constexpr TColor clInactiveCaptionText = 0xFF000013u;
constexpr TColor clBtnHighlight = 0xFF000014u;
constexpr TColor cl3DDkShadow = 0xFF000015u;
constexpr TColor cl3DLight = 0xFF000016u;
constexpr TColor clInfoText = 0xFF000017u;
constexpr TColor clInfoBk = 0xFF000018u;
constexpr TColor clHotLight = 0xFF00001Au;
constexpr TColor clGradientActiveCaption = 0xFF00001Bu;
constexpr TColor clGradientInactiveCaption = 0xFF00001Cu;
constexpr TColor clMenuHighlight = 0xFF00001Du;
constexpr TColor clMenuBar = 0xFF00001Eu;

// The palette entry that plays the part of a system colour here. An index without a counterpart
// gives the window background.
QPalette::ColorGroup systemColorGroup(TColor color);
QPalette::ColorRole systemColorRole(TColor color);

// The colour to paint with: plain values as they are, system colours from palette.
QColor toQColor(TColor color, const QPalette &palette);

// The plain value of a painted colour (alpha is dropped).
inline TColor colorFromQColor(QColor color) {
    return colorFromRgb(color.red(), color.green(), color.blue());
}
