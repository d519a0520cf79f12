/*
 * Turns a physical key, as SDL numbers it, into the one-byte code under which the game's keyboard
 * state keeps that key. Two runs of neighbouring keys are converted by arithmetic, the rest one by
 * one in a switch. No state is kept, so a press and its release give the same code, and the
 * backend's key handler uses it as the index of the byte it sets or clears.
 */
#include "platform/sdl/ScanCodes.h"

#include "platform/scancodes.h"

namespace platform {

// SDL scancodes name a key's place, not its letter: the key right of Tab gives DikQ on an AZERTY
// keyboard too, where it types A.
uint8_t scanCodeOf(SDL_Scancode key) {
    // SDL numbers this row 1 to 9 and then 0, so 0 has its own case. SDL_SCANCODE_4 is 3 past
    // SDL_SCANCODE_1 and gives Dik1 + 3, which holds only while Dik1 to Dik9 are consecutive.
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return uint8_t(Dik1 + (key - SDL_SCANCODE_1));
    // The run stops at F10. F11 and F12 have cases of their own, so their codes need not follow
    // DikF10.
    if (key >= SDL_SCANCODE_F1 && key <= SDL_SCANCODE_F10) return uint8_t(DikF1 + (key - SDL_SCANCODE_F1));
    switch (key) {
    case SDL_SCANCODE_ESCAPE: return DikEscape;
    case SDL_SCANCODE_0: return Dik0;
    case SDL_SCANCODE_MINUS: return DikMinus;
    case SDL_SCANCODE_EQUALS: return DikEquals;
    case SDL_SCANCODE_BACKSPACE: return DikBack;
    case SDL_SCANCODE_TAB: return DikTab;
    case SDL_SCANCODE_Q: return DikQ;
    case SDL_SCANCODE_W: return DikW;
    case SDL_SCANCODE_E: return DikE;
    case SDL_SCANCODE_R: return DikR;
    case SDL_SCANCODE_T: return DikT;
    case SDL_SCANCODE_Y: return DikY;
    case SDL_SCANCODE_U: return DikU;
    case SDL_SCANCODE_I: return DikI;
    case SDL_SCANCODE_O: return DikO;
    case SDL_SCANCODE_P: return DikP;
    case SDL_SCANCODE_LEFTBRACKET: return DikLBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return DikRBracket;
    case SDL_SCANCODE_RETURN: return DikReturn;
    case SDL_SCANCODE_LCTRL: return DikLControl;
    case SDL_SCANCODE_A: return DikA;
    case SDL_SCANCODE_S: return DikS;
    case SDL_SCANCODE_D: return DikD;
    case SDL_SCANCODE_F: return DikF;
    case SDL_SCANCODE_G: return DikG;
    case SDL_SCANCODE_H: return DikH;
    case SDL_SCANCODE_J: return DikJ;
    case SDL_SCANCODE_K: return DikK;
    case SDL_SCANCODE_L: return DikL;
    case SDL_SCANCODE_SEMICOLON: return DikSemicolon;
    case SDL_SCANCODE_APOSTROPHE: return DikApostrophe;
    case SDL_SCANCODE_GRAVE: return DikGrave;
    case SDL_SCANCODE_LSHIFT: return DikLShift;
    case SDL_SCANCODE_BACKSLASH: return DikBackslash;
    case SDL_SCANCODE_Z: return DikZ;
    case SDL_SCANCODE_X: return DikX;
    case SDL_SCANCODE_C: return DikC;
    case SDL_SCANCODE_V: return DikV;
    case SDL_SCANCODE_B: return DikB;
    case SDL_SCANCODE_N: return DikN;
    case SDL_SCANCODE_M: return DikM;
    case SDL_SCANCODE_COMMA: return DikComma;
    case SDL_SCANCODE_PERIOD: return DikPeriod;
    case SDL_SCANCODE_SLASH: return DikSlash;
    case SDL_SCANCODE_RSHIFT: return DikRShift;
    case SDL_SCANCODE_KP_MULTIPLY: return DikMultiply;
    case SDL_SCANCODE_LALT: return DikLAlt;
    case SDL_SCANCODE_SPACE: return DikSpace;
    case SDL_SCANCODE_CAPSLOCK: return DikCapital;
    case SDL_SCANCODE_NUMLOCKCLEAR: return DikNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return DikScroll;
    // Keypad digits and navigation keys return different constants: keypad 8 gives DikNumpad8, the
    // Up arrow DikUp.
    case SDL_SCANCODE_KP_7: return DikNumpad7;
    case SDL_SCANCODE_KP_8: return DikNumpad8;
    case SDL_SCANCODE_KP_9: return DikNumpad9;
    case SDL_SCANCODE_KP_MINUS: return DikSubtract;
    case SDL_SCANCODE_KP_4: return DikNumpad4;
    case SDL_SCANCODE_KP_5: return DikNumpad5;
    case SDL_SCANCODE_KP_6: return DikNumpad6;
    case SDL_SCANCODE_KP_PLUS: return DikAdd;
    case SDL_SCANCODE_KP_1: return DikNumpad1;
    case SDL_SCANCODE_KP_2: return DikNumpad2;
    case SDL_SCANCODE_KP_3: return DikNumpad3;
    case SDL_SCANCODE_KP_0: return DikNumpad0;
    case SDL_SCANCODE_KP_PERIOD: return DikDecimal;
    case SDL_SCANCODE_F11: return DikF11;
    // The backend takes F12 for screenshots but still looks it up here, so the keyboard state
    // records the press as well.
    case SDL_SCANCODE_F12: return DikF12;
    case SDL_SCANCODE_KP_ENTER: return DikNumpadEnter;
    case SDL_SCANCODE_RCTRL: return DikRControl;
    case SDL_SCANCODE_KP_DIVIDE: return DikDivide;
    case SDL_SCANCODE_PRINTSCREEN: return DikSysRq;
    case SDL_SCANCODE_RALT: return DikRAlt;
    case SDL_SCANCODE_PAUSE: return DikPause;
    case SDL_SCANCODE_HOME: return DikHome;
    case SDL_SCANCODE_UP: return DikUp;
    case SDL_SCANCODE_PAGEUP: return DikPrior;
    case SDL_SCANCODE_LEFT: return DikLeft;
    case SDL_SCANCODE_RIGHT: return DikRight;
    case SDL_SCANCODE_END: return DikEnd;
    case SDL_SCANCODE_DOWN: return DikDown;
    case SDL_SCANCODE_PAGEDOWN: return DikNext;
    case SDL_SCANCODE_INSERT: return DikInsert;
    case SDL_SCANCODE_DELETE: return DikDelete;
    case SDL_SCANCODE_LGUI: return DikLWin;
    case SDL_SCANCODE_RGUI: return DikRWin;
    case SDL_SCANCODE_APPLICATION: return DikApps;
    // Reached by F13 to F24 and SDL_SCANCODE_UNKNOWN, for instance. The key handler skips a 0, so
    // no real key may use that code.
    default: return 0;
    }
}

}  // namespace platform
