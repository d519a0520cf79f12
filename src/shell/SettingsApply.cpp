// The game's side of the settings: fall-backs for what this machine cannot
// do, and the facts it measures. Built into the game only.
#include "display/Display.h"
#include "settings/Settings.h"
#include "state/GameState.h"

void Settings::apply() {
    mmxAvailable = mmxProbe();
    if (!mmxAvailable) {
        if (flags & MmxOn) flags |= MmxOff;
        flags &= uint16_t(~MmxOn);
        if (flags & FxMmx) flags |= FxPlain;
        flags &= uint16_t(~FxMmx);
    }
    soundAvailable = game.soundAvailable;
    if (flags & RenderDirect3D) refreshD3DXBuffers();
    probeDisplayLayout();
    joystickCount = uint8_t(game.joystickCount & 0xFF);
    if (player1Controller == 0) player1Controller = 1;
    if (player2Controller == 0) player2Controller = 6;
}
