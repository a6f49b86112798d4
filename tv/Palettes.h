// The colour tables. The application palette maps colour indices 1 to 137 to VGA attributes
// (three variants: colour, black-and-white, monochrome); every view class maps its own indices
// into its owner's palette. Layout of the application palette:
//   1 desktop; 2-7 menus and status line (normal, disabled, shortcut, selected,
//   selected disabled, selected shortcut); 8-15 blue, 16-23 cyan, 24-31 grey windows (frame
//   passive, frame active, frame icons, scroll bar page, scroll bar controls, scroller
//   normal, scroller selected, help keyword); 32-63 grey, 64-95 blue, 96-127 cyan dialogs
//   (see the dialog entries below); 128-137 the program's own views.
#pragma once

#include <string_view>

namespace tv {

// Dialog palette entries (1-based) as the controls use them.
enum : unsigned char {
  dpFramePassive = 1, dpFrameActive, dpFrameIcon, dpScrollPage, dpScrollCtrl, dpStaticText,
  dpLabelNormal, dpLabelSelected, dpLabelShortcut, dpButtonNormal, dpButtonDefault,
  dpButtonSelected, dpButtonDisabled, dpButtonShortcut, dpButtonShadow, dpClusterNormal,
  dpClusterSelected, dpClusterShortcut, dpInputNormal, dpInputSelected, dpInputArrows,
  dpHistoryArrow, dpHistorySides, dpHistScrollPage, dpHistScrollCtrl, dpListNormal,
  dpListFocused, dpListSelected, dpListDivider, dpInfoPane, dpClusterDisabled,
};

std::string_view AppPaletteData(int which);  // apColor, apBlackWhite, apMonochrome

namespace pal {
inline constexpr std::string_view Background = "\x01";
inline constexpr std::string_view Menu = "\x02\x03\x04\x05\x06\x07";
inline constexpr std::string_view BlueWindow = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
inline constexpr std::string_view CyanWindow = "\x10\x11\x12\x13\x14\x15\x16\x17";
inline constexpr std::string_view GrayWindow = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
inline constexpr std::string_view GrayDialog =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
inline constexpr std::string_view BlueDialog =
    "\x40\x41\x42\x43\x44\x45\x46\x47\x48\x49\x4A\x4B\x4C\x4D\x4E\x4F"
    "\x50\x51\x52\x53\x54\x55\x56\x57\x58\x59\x5A\x5B\x5C\x5D\x5E\x5F";
inline constexpr std::string_view CyanDialog =
    "\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69\x6A\x6B\x6C\x6D\x6E\x6F"
    "\x70\x71\x72\x73\x74\x75\x76\x77\x78\x79\x7A\x7B\x7C\x7D\x7E\x7F";
// Frame: passive frame, passive title, active frame, active title, icons.
inline constexpr std::string_view Frame = "\x01\x01\x02\x02\x03";
// Scroll bar: page, arrows, indicator.
inline constexpr std::string_view ScrollBar = "\x04\x05\x05";
// Scroller: normal, selected.
inline constexpr std::string_view Scroller = "\x06\x07";
// List viewer: active, inactive, focused, selected, divider (dialog entries).
inline constexpr std::string_view ListViewer = "\x1A\x1A\x1B\x1C\x1D";
inline constexpr std::string_view StaticText = "\x06";
// Label: normal, selected, shortcut.
inline constexpr std::string_view Label = "\x07\x08\x09\x09";
// Button: normal, default, selected, disabled, shortcut (x3), shadow.
inline constexpr std::string_view Button = "\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F";
// Cluster: normal, selected, shortcut, shortcut, disabled.
inline constexpr std::string_view Cluster = "\x10\x11\x12\x12\x1F";
// Input line: passive, active, selected text, arrows.
inline constexpr std::string_view InputLine = "\x13\x13\x14\x15";
inline constexpr std::string_view InfoPane = "\x1E";
// Help viewer inside a grey window: text, keyword, selected keyword.
inline constexpr std::string_view HelpViewer = "\x06\x08\x04";
}  // namespace pal

}  // namespace tv
