/*
 * Turns a preset into calls of the panel's setters. schemeOf() keeps the presets as a table with
 * one row per kind and returns the row as a Scheme; applyPVOfficeScheme() copies it to the panel.
 * One row value may feed several setters: the standard pair also serves as the disabled pair, and
 * the frame colour sets two borders.
 */
#include "widgets/PVOfficeScheme.h"

#include "widgets/PVOfficeButton.h"

#include <QFont>

#include <optional>

using namespace Qt::StringLiterals;
using namespace PVOfficeColors;

namespace {

// Passed on in this order; the effect decides where each colour lands, as bdDown and bdRight
// exchange the two when painting.
struct ColorPair {
    TColor start;
    TColor end;
};

// With own false, neither bold nor color is read.
struct SchemeFont {
    bool own; // false: the font of the parent
    bool bold;
    TColor color;
};

// Filled by position in schemeOf(), so the members must keep the order of the table's columns; a
// member added or moved means changing each row.
struct Scheme {
    TDirection effect;
    TAlignment alignment;
    bool mouseOver;
    // Without a value the frame is switched off and the border colours stay as they were.
    std::optional<TColor> frame;
    ColorPair standard;
    ColorPair mouseOverPair;
    ColorPair active;
    SchemeFont font;
    TColor shadow;
    bool handCursor;
};

// Pairs a panel of that kind never shows.
constexpr ColorPair unused{Black, Black};
constexpr std::optional<TColor> noFrame;
constexpr SchemeFont parentFont{false, false, Black};
// Names for the two bool columns: hover and noHover fill mouseOver, hand and arrow fill
// handCursor. All are plain bools, so the compiler does not notice one in the wrong column.
constexpr bool hover = true;
constexpr bool noHover = false;
constexpr bool hand = true;
constexpr bool arrow = false;

// The switch has no default, so a compiler warning can reveal a kind without a row. The return
// after it catches values outside the enumeration.
Scheme schemeOf(PVOfficeScheme scheme) {
    // clang-format off
    switch (scheme) {
                                                   // effect   caption        hover    frame       standard                      mouse-over               active                 font                        shadow  cursor
    case PVOfficeScheme::MainColumn:          return {bdFlat,  taCenter,      noHover, Periwinkle, {Lavender, Lavender},         unused,                  unused,                parentFont,                 Black,  arrow};
    case PVOfficeScheme::DialogBackground:    return {bdFlat,  taCenter,      noHover, Black,      {NearWhite253, NearWhite253}, unused,                  unused,                parentFont,                 Black,  arrow};
    case PVOfficeScheme::InfoBackground:      return {bdFlat,  taCenter,      noHover, DarkBlue,   {NearWhite253, NearWhite253}, unused,                  unused,                parentFont,                 Black,  arrow};
    case PVOfficeScheme::CaptionBar:          return {bdDown,  taLeftJustify, noHover, Black,      {Black, Silver},              unused,                  unused,                {true, true, NearWhite252}, Black,  arrow};
    // Differs from CaptionBar only in the end colour, Gray instead of Silver.
    case PVOfficeScheme::SurchargeCaptionBar: return {bdDown,  taLeftJustify, noHover, Black,      {Black, Gray},                unused,                  unused,                {true, true, NearWhite252}, Black,  arrow};
    case PVOfficeScheme::InfoTitleBar:        return {bdDown,  taLeftJustify, noHover, DarkBlue,   {Navy, SkyBlue},              unused,                  unused,                {true, true, White},        Black,  arrow};
    case PVOfficeScheme::InfoCloseButton:     return {bdDown,  taCenter,      hover,   DarkBlue,   {Navy, SkyBlue},              {Amber, PalePeach},      unused,                parentFont,                 Black,  hand};
    case PVOfficeScheme::FilterBar:           return {bdDown,  taLeftJustify, noHover, Gray,       {Gray, Silver},               unused,                  unused,                {true, true, NearWhite252}, Black,  arrow};
    case PVOfficeScheme::SumBar:              return {bdDown,  taCenter,      noHover, Gray,       {Silver, NearWhite253},       unused,                  unused,                {true, true, Black},        Silver, arrow};
    // Active takes precedence over the mouse-over look, so the chosen entry stays black to gray
    // under the pointer while the others turn orange.
    case PVOfficeScheme::NavigationEntry:     return {bdLeft,  taLeftJustify, hover,   Black,      {Gray, Silver},               {Orange, LightOrange},   {Black, Gray},         {true, true, White},        Black,  hand};
    case PVOfficeScheme::IconStrip:           return {bdRight, taCenter,      noHover, noFrame,    {Black, Silver},              unused,                  unused,                parentFont,                 Black,  arrow};
    // The pointer lightens a view tab; only the tab of the page shown is orange.
    case PVOfficeScheme::ViewTabFirst:        return {bdDown,  taCenter,      hover,   Black,      {Black, Gray},                {Gray, Silver},          {Orange, LightOrange}, {true, true, White},        Black,  hand};
    case PVOfficeScheme::ViewTabSecond:       return {bdDown,  taCenter,      hover,   Black,      {Black, Silver},              {Gray, Silver},          {Orange, LightOrange}, {true, true, White},        Black,  hand};
    case PVOfficeScheme::ToolButton:          return {bdDown,  taCenter,      hover,   Gray,       {Silver, NearWhite251},       {LightAmber, PaleAmber}, {Amber, Peach},        {true, true, Black},        Silver, hand};
    case PVOfficeScheme::CommandButton:       return {bdDown,  taCenter,      hover,   Gray,       {Gray, NearWhite253},         {Orange, NearWhite253},  {Amber, Peach},        {true, true, Black},        Silver, hand};
    }
    // clang-format on
    return {bdFlat, taCenter, noHover, noFrame, unused, unused, unused, parentFont, Black, arrow};
}

} // namespace

// Applying a second preset replaces the state colours of the first, but a font or frame colour
// that the second does not define remains.
void applyPVOfficeScheme(TPVOfficeButton &panel, PVOfficeScheme scheme) {
    const Scheme s = schemeOf(scheme);
    panel.setBackGroundEffect(s.effect);
    panel.setAlignment(s.alignment);
    panel.setMouseOverEffect(s.mouseOver);
    panel.setShowBorderColor(s.frame.has_value());
    if (s.frame) {
        panel.setColorStdBorder(*s.frame);
        panel.setColorDisBorder(*s.frame);
    }
    panel.setColorStdStart(s.standard.start);
    panel.setColorStdEnd(s.standard.end);
    // Disabled, a panel keeps its standard colours and greys its caption, as every other
    // disabled control does; the component's black default would make it a black block.
    panel.setColorDisStart(s.standard.start);
    panel.setColorDisEnd(s.standard.end);
    // For kinds without hover this is the black filler pair, which stays hidden because the
    // mouse-over effect is off.
    panel.setColorMoStart(s.mouseOverPair.start);
    panel.setColorMoEnd(s.mouseOverPair.end);
    // Nothing here checks the kind: a panel whose row has the filler pair turns black once
    // setActive(true) is called on it.
    panel.setActiveColorStart(s.active.start);
    panel.setActiveColorEnd(s.active.end);
    panel.setTextShadowColor(s.shadow);
    if (s.font.own) {
        // 11 pixels of character height: 8 point at 96 dots per inch.
        QFont font(u"Arial"_s);
        // A size in pixels does not grow with the screen's dots per inch, unlike one in points.
        font.setPixelSize(11);
        font.setBold(s.font.bold);
        // Child widgets without a font of their own inherit this one, which is how a label on a
        // sum bar gets it.
        panel.setFont(font);
        panel.setFontColor(s.font.color);
    }
    if (s.handCursor) {
        panel.setCursor(Qt::PointingHandCursor);
    } else {
        // Also removes a hand left by an earlier preset; the panel then shows its parent's cursor,
        // not a fixed arrow.
        panel.unsetCursor();
    }
}
