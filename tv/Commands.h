// Numbers shared by every view: standard commands, broadcasts, event classes, view state and
// option flags, help contexts. Commands 0 to 99 and 900 to 999 belong to the framework; the
// program's own commands use the other numbers.
#pragma once

#include <cstdint>

namespace tv {

enum : std::uint16_t {
  cmValid = 0, cmQuit = 1, cmError = 2, cmMenu = 3, cmClose = 4, cmZoom = 5, cmResize = 6,
  cmNext = 7, cmPrev = 8, cmHelp = 9,
  cmOK = 10, cmCancel = 11, cmYes = 12, cmNo = 13, cmDefault = 14,
  // Broadcasts.
  cmReceivedFocus = 50, cmReleasedFocus = 51, cmCommandSetChanged = 52,
  cmScrollBarChanged = 53, cmScrollBarClicked = 54, cmSelectWindowNum = 55,
  cmListItemSelected = 56, cmGrabDefault = 61, cmReleaseDefault = 62,
  // Standard dialogs.
  cmFileFocused = 900, cmFileDoubleClicked = 901, cmChangeDir = 902, cmRevert = 903,
  cmDirSelection = 904, cmHelpLink = 905,
};

// Event classes.
enum : std::uint16_t {
  evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002, evMouseMove = 0x0004,
  evMouseAuto = 0x0008, evMouseWheel = 0x0020, evMouse = 0x002F, evKeyDown = 0x0010,
  evCommand = 0x0100, evBroadcast = 0x0200, evMessage = 0xFF00,
  positionalEvents = evMouse, focusedEvents = evKeyDown | evCommand,
};

// Mouse buttons and wheel directions.
enum : std::uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };
enum : std::uint8_t { mwUp = 0x01, mwDown = 0x02 };

// View state.
enum : std::uint16_t {
  sfVisible = 0x0001, sfCursorVis = 0x0002, sfCursorIns = 0x0004, sfShadow = 0x0008,
  sfActive = 0x0010, sfSelected = 0x0020, sfFocused = 0x0040, sfDragging = 0x0080,
  sfDisabled = 0x0100, sfModal = 0x0200, sfDefault = 0x0400, sfExposed = 0x0800,
};

// View options.
enum : std::uint16_t {
  ofSelectable = 0x0001, ofTopSelect = 0x0002, ofFirstClick = 0x0004, ofFramed = 0x0008,
  ofPreProcess = 0x0010, ofPostProcess = 0x0020, ofTileable = 0x0080, ofCenterX = 0x0100,
  ofCenterY = 0x0200, ofCentered = 0x0300, ofValidate = 0x0400,
};

// How a view follows its owner's size changes.
enum : std::uint8_t {
  gfGrowLoX = 0x01, gfGrowLoY = 0x02, gfGrowHiX = 0x04, gfGrowHiY = 0x08, gfGrowAll = 0x0F,
  gfGrowRel = 0x10,
};

// What a window lets the user do with its frame.
enum : std::uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };

// Window palettes.
enum : int { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// Help contexts.
enum : std::uint16_t { hcNoContext = 0, hcDragging = 1 };

}  // namespace tv
