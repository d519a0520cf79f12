/*
 * Translates between scan codes and key names by searching one table from the top, in either
 * direction, and decides which keys a control may get. Since both directions use the same rows, a
 * name that keyName gives is found again by keyNamed, which lets the preferences file store keys
 * as words. bindableKey builds on the same table: a code without a name is refused.
 */
#include "settings/KeyNames.h"

#include <strings.h>

#include "platform/scancodes.h"

namespace {

using namespace platform;

struct NamedKey {
    uint8_t code;
    const char* name;
};

// Each name must stay unique, ignoring case, and be a single word without '#', because
// parsePreferences splits lines at white space and cuts them at '#'. After a row is renamed, a
// preferences file holding the old name no longer parses whole.
constexpr NamedKey keyNames[] = {
    {DikEscape, "Escape"},      {Dik1, "1"},
    {Dik2, "2"},                {Dik3, "3"},
    {Dik4, "4"},                {Dik5, "5"},
    {Dik6, "6"},                {Dik7, "7"},
    {Dik8, "8"},                {Dik9, "9"},
    {Dik0, "0"},                {DikMinus, "Minus"},
    {DikEquals, "Equals"},      {DikBack, "Backspace"},
    {DikTab, "Tab"},            {DikQ, "Q"},
    {DikW, "W"},                {DikE, "E"},
    {DikR, "R"},                {DikT, "T"},
    {DikY, "Y"},                {DikU, "U"},
    {DikI, "I"},                {DikO, "O"},
    {DikP, "P"},                {DikLBracket, "LBracket"},
    {DikRBracket, "RBracket"},  {DikReturn, "Enter"},
    {DikLControl, "LCtrl"},     {DikA, "A"},
    {DikS, "S"},                {DikD, "D"},
    {DikF, "F"},                {DikG, "G"},
    {DikH, "H"},                {DikJ, "J"},
    {DikK, "K"},                {DikL, "L"},
    {DikSemicolon, "Semicolon"}, {DikApostrophe, "Apostrophe"},
    {DikGrave, "Grave"},        {DikLShift, "LShift"},
    {DikBackslash, "Backslash"}, {DikZ, "Z"},
    {DikX, "X"},                {DikC, "C"},
    {DikV, "V"},                {DikB, "B"},
    {DikN, "N"},                {DikM, "M"},
    {DikComma, "Comma"},        {DikPeriod, "Period"},
    {DikSlash, "Slash"},        {DikRShift, "RShift"},
    {DikMultiply, "KeypadMultiply"}, {DikLAlt, "LAlt"},
    {DikSpace, "Space"},        {DikCapital, "CapsLock"},
    {DikF1, "F1"},              {DikF2, "F2"},
    {DikF3, "F3"},              {DikF4, "F4"},
    {DikF5, "F5"},              {DikF6, "F6"},
    {DikF7, "F7"},              {DikF8, "F8"},
    {DikF9, "F9"},              {DikF10, "F10"},
    {DikNumLock, "NumLock"},    {DikScroll, "ScrollLock"},
    {DikNumpad7, "Keypad7"},    {DikNumpad8, "Keypad8"},
    {DikNumpad9, "Keypad9"},    {DikSubtract, "KeypadMinus"},
    {DikNumpad4, "Keypad4"},    {DikNumpad5, "Keypad5"},
    {DikNumpad6, "Keypad6"},    {DikAdd, "KeypadPlus"},
    {DikNumpad1, "Keypad1"},    {DikNumpad2, "Keypad2"},
    {DikNumpad3, "Keypad3"},    {DikNumpad0, "Keypad0"},
    {DikDecimal, "KeypadPeriod"}, {DikF11, "F11"},
    {DikF12, "F12"},            {DikNumpadEnter, "KeypadEnter"},
    {DikRControl, "RCtrl"},     {DikDivide, "KeypadDivide"},
    {DikSysRq, "PrintScreen"},  {DikRAlt, "RAlt"},
    {DikPause, "Pause"},        {DikHome, "Home"},
    {DikUp, "Up"},              {DikPrior, "PageUp"},
    {DikLeft, "Left"},          {DikRight, "Right"},
    {DikEnd, "End"},            {DikDown, "Down"},
    {DikNext, "PageDown"},      {DikInsert, "Insert"},
    {DikDelete, "Delete"},      {DikLWin, "LWin"},
    {DikRWin, "RWin"},          {DikApps, "Menu"},
};

}  // namespace

std::string keyName(uint8_t scanCode) {
    for (const NamedKey& k : keyNames)
        if (k.code == scanCode) return k.name;
    return "";
}

uint8_t keyNamed(const std::string& name) {
    // strcasecmp ignores case, so "lshift" finds LShift. The 0 below stands for no match, so no
    // row may have code 0.
    for (const NamedKey& k : keyNames)
        if (::strcasecmp(name.c_str(), k.name) == 0) return k.code;
    return 0;
}

bool bindableKey(uint8_t scanCode) {
    // Escape and the function keys are in the table all the same, so applyEntry can say that F5
    // cannot be given to a control instead of calling its name unknown.
    if (scanCode == DikEscape || keyName(scanCode).empty()) return false;
    // F1 to F10 are tested as a range, which needs their codes to be consecutive; F11 and F12 are
    // compared singly.
    const bool function = (scanCode >= DikF1 && scanCode <= DikF10) || scanCode == DikF11 || scanCode == DikF12;
    return !function;
}
