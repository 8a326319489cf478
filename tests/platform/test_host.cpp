// The window front end's key handling: host key positions to scan codes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/host/host.h"

TEST(HostKeys, HostPositionsBecomeSet1Codes)
{
    struct Case {
        int sdl;
        std::vector<std::uint8_t> down, up;
    } cases[] = {
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        {SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
        {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        {SDL_SCANCODE_KP_6, {0x4D}, {0xCD}},
        {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}}, /* cursor pad: prefixed */
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_F13, {}, {}}, /* no such key on a PC keyboard */
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> down, up;
        host_pc_key_bytes(host_pc_key_of_sdl(c.sdl), true, &down);
        host_pc_key_bytes(host_pc_key_of_sdl(c.sdl), false, &up);
        EXPECT_EQ(down, c.down) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl));
        EXPECT_EQ(up, c.up) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl));
    }
}
