// web_keys.h - a page's key positions to PC scan code set 1.
//
// A browser names the key of a keyboard event by its position
// (KeyboardEvent.code: "KeyA", "ShiftLeft", "ArrowUp", ...), whatever the
// layout types there, as SDL's scancodes do for the window: so a key
// reaches the emulated keyboard controller of a page as the PC key at the
// same place, as it does in the window.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host.h"

/* web_pc_key_of_code:
 *  the PC key at the position a KeyboardEvent.code names; make 0 for a
 *  name of a key the PC keyboard does not have (or no key at all).
 */
HostPcKey web_pc_key_of_code(const char* code);

/* web_key_codes:
 *  every name web_pc_key_of_code knows, separated by spaces: the keys a
 *  page takes from the browser.
 */
std::string web_key_codes();
