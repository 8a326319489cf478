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

/* A window system hands over what the keyboard did all at once: a key let
 * go just after another went down under it (a Shift around a key, as
 * `xdotool key shift+space` sends it) stays down for HOST_KEY_HOLD_NS after
 * that press, and what comes behind it waits with it, in order; keys typed
 * one after the other go at once.  Each event: when it comes (ms), the key,
 * down or up, and when it goes: at the press it waits for (ms) plus the
 * hold, or at once (-1). */
TEST(HostKeys, AKeyLetGoJustAfterAKeyUnderItStaysDownAMoment)
{
    constexpr std::uint8_t SHIFT = 0x2A, SPACE = 0x39, A = 0x1E, B = 0x30;
    struct Event {
        int at_ms;
        std::uint8_t make;
        bool down;
        int held_from_ms;
    };
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"Shift+Space in one moment",
         {{0, SHIFT, true, -1}, {0, SPACE, true, -1}, {0, SPACE, false, -1}, {0, SHIFT, false, 0}}},
        {"Shift held before, the key and the Shift's release in one moment",
         {{0, SHIFT, true, -1}, {100, SPACE, true, -1}, {100, SPACE, false, -1}, {100, SHIFT, false, 100}}},
        {"keys typed one after the other",
         {{0, A, true, -1}, {0, A, false, -1}, {0, B, true, -1}, {0, B, false, -1}}},
        {"what comes behind a held release waits behind it",
         {{0, SHIFT, true, -1}, {0, A, true, -1}, {0, A, false, -1}, {0, SHIFT, false, 0}, {0, B, true, 0},
          {10, B, false, 0}}},
        {"a Shift let go long after its key",
         {{0, SHIFT, true, -1}, {0, A, true, -1}, {10, A, false, -1}, {100, SHIFT, false, -1}}},
        {"rolled keys: the first let go is held from the second's press",
         {{0, A, true, -1}, {20, B, true, -1}, {30, A, false, 20}, {40, B, false, 20}}},
    };
    for (const auto& c : cases) {
        HostKeyHold hold;
        std::vector<std::pair<std::uint64_t, HostKeyEvent>> sent;
        std::size_t next = 0;
        std::uint64_t due = 0;
        while (next < c.events.size() || due) {
            const std::uint64_t arrival =
                next < c.events.size() ? static_cast<std::uint64_t>(c.events[next].at_ms) * 1000000 : UINT64_MAX;
            const std::uint64_t now = due && due < arrival ? due : arrival;
            for (; next < c.events.size() && static_cast<std::uint64_t>(c.events[next].at_ms) * 1000000 == now; next++)
                host_key_hold_push(&hold, HostKeyEvent{{c.events[next].make, 0}, c.events[next].down});
            std::vector<HostKeyEvent> out;
            due = host_key_hold_take(&hold, now, &out);
            for (const HostKeyEvent& e : out)
                sent.emplace_back(now, e);
        }
        ASSERT_EQ(sent.size(), c.events.size()) << c.name;
        for (std::size_t i = 0; i < sent.size(); i++) {
            const Event& want = c.events[i];
            const std::uint64_t at = want.held_from_ms < 0
                                         ? static_cast<std::uint64_t>(want.at_ms) * 1000000
                                         : static_cast<std::uint64_t>(want.held_from_ms) * 1000000 + HOST_KEY_HOLD_NS;
            EXPECT_EQ(sent[i].second.key.make, want.make) << c.name << ", event " << i;
            EXPECT_EQ(sent[i].second.down, want.down) << c.name << ", event " << i;
            EXPECT_EQ(sent[i].first, at) << c.name << ", event " << i;
        }
    }
}
