// limits_check.cpp - LIMITS.EXE: the stack and the heap a DOS program has,
// run in DOSBox by tests/dos/libc_test.sh.
//
//   LIMITS deep N        recurses N frames of 64 bytes and says so
//   LIMITS deep-vga N    the same after setting the 320x200 graphics mode:
//                        an overflow must bring the text mode back
//   LIMITS mode          prints the video mode the display is in
//   LIMITS heap ROUNDS MB  grows a vector to MB megabytes, frees it and
//                        takes 12 MB with malloc, ROUNDS times: the first vector grows
//                        by push_back, a byte at a time, the others by
//                        64 KB at a time (the same doublings of its
//                        capacity, in a fraction of DOSBox's time)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/pc.h"

namespace {

int limits_depth = 0;

/* Each frame holds 64 bytes the compiler cannot leave out. */
__attribute__((noinline)) int limits_recurse(int n)
{
    volatile char frame[64];
    frame[0] = static_cast<char>(n);
    limits_depth = n;
    if (n == 0)
        return frame[0];
    return limits_recurse(n - 1) + frame[0] - static_cast<char>(n);
}

int limits_heap(int rounds, int megabytes)
{
    const std::size_t VECTOR_BYTES = static_cast<std::size_t>(megabytes) << 20;
    constexpr std::size_t BLOCK_BYTES = 12u << 20;
    for (int round = 0; round < rounds; round++) {
        {
            std::vector<char> grown;
            if (round == 0) {
                for (std::size_t i = 0; i < VECTOR_BYTES; i++)
                    grown.push_back(static_cast<char>(i));
            } else {
                static char piece[64 * 1024];
                for (std::size_t i = 0; i < sizeof piece; i++)
                    piece[i] = static_cast<char>(i);
                while (grown.size() < VECTOR_BYTES)
                    grown.insert(grown.end(), piece, piece + sizeof piece);
            }
            if (grown.size() < VECTOR_BYTES || grown[VECTOR_BYTES - 1] != static_cast<char>(VECTOR_BYTES - 1)) {
                std::printf("heap: round %d: the vector lost its bytes\n", round);
                return 1;
            }
        }
        auto* block = static_cast<char*>(std::malloc(BLOCK_BYTES));
        if (!block) {
            std::printf("heap: round %d: malloc of 12 MB after the vector was freed failed\n", round);
            return 1;
        }
        for (std::size_t at = 0; at < BLOCK_BYTES; at += 4096)
            block[at] = static_cast<char>(round); /* a byte of every page */
        std::free(block);
    }
    std::printf("heap: %d rounds of a %d MB vector and a 12 MB block\n", rounds, megabytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && (std::strcmp(argv[1], "deep") == 0 || std::strcmp(argv[1], "deep-vga") == 0)) {
        if (argv[1][4] == '-') {
            PcRegs r{};
            r.ax = 0x0013;
            pc_int(0x10, &r);
        }
        const int n = std::atoi(argv[2]);
        const int result = limits_recurse(n);
        std::printf("deep: %d frames (%d)\n", limits_depth == 0 ? n : -1, result);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "mode") == 0) {
        PcRegs r{};
        r.ax = 0x0F00;
        pc_int(0x10, &r);
        std::printf("mode: %02X\n", r.ax & 0x7F);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "heap") == 0)
        return limits_heap(std::atoi(argv[2]), std::atoi(argv[3]));
    std::fprintf(stderr, "usage: LIMITS deep N | deep-vga N | mode | heap ROUNDS MB\n");
    return 2;
}
