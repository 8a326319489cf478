// rt_check.cpp - RTCHECK.EXE: the DOS runtime's C library on a real DOS,
// where the programs use more of it than the demo and the showcase show.
//
// Run as `RTCHECK.EXE one "two words" three > OUT.TXT` (the DOSBox test
// does): each check writes a line, "ok: WHAT" or "FAIL: WHAT (detail)", and
// the exit status is the number of failures.
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <memory>
#include <vector>

#include "platform/dos/dos_rt.h"

namespace {

// Only rt_check adds to this count, so a condition tested anywhere else never reaches the exit
// status.
int rt_failures = 0;

// A failed check is recorded and the run goes on, so a caller that needs the tested thing
// afterwards, such as an open stream, has to guard it itself. The detail is printed only on
// failure.
void rt_check(bool ok, const char* what, const char* detail = "")
{
    if (ok) {
        std::printf("ok: %s\n", what);
    } else {
        std::printf("FAIL: %s (%s)\n", what, detail);
        rt_failures++;
    }
}

/* Static construction runs before main. */
struct RtConstructed {
    int value;
    RtConstructed() : value(42) {}
};
// Static storage starts out zeroed, so reading 42 from main shows that this object's
// initialisation has taken place.
RtConstructed rt_constructed;

void rt_check_arguments(int argc, char** argv)
{
    char detail[160];
    // Missing arguments are shown as empty strings, so a run with too few of them still prints a
    // usable detail.
    std::snprintf(detail, sizeof detail, "argc %d, argv[1..] '%s' '%s' '%s'", argc,
                  argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "", argc > 3 ? argv[3] : "");
    // The test of argc comes first and short-circuits, which keeps strcmp away from arguments that
    // are not there. With argc 4, argv[4] is the null pointer that must end the array.
    rt_check(argc == 4 && std::strcmp(argv[1], "one") == 0 && std::strcmp(argv[2], "two words") == 0 &&
                 std::strcmp(argv[3], "three") == 0 && argv[4] == nullptr,
             "the command tail becomes argv, quotes keep blanks", detail);
    const std::size_t n = std::strlen(argv[0]);
    // The 11 is the length of "RTCHECK.EXE". Testing n first keeps the pointer from landing before
    // the string, and comparing only the tail lets the program sit in any directory.
    rt_check(n >= 11 && std::strcmp(argv[0] + n - 11, "RTCHECK.EXE") == 0, "argv[0] is the program's path",
             argv[0]);
    rt_check(rt_constructed.value == 42, "static constructors ran");
}

void rt_check_printf()
{
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%d|%5u|%-3s|%02X|%lu|%c|%%", -17, 42u, "ab", 0xAB,
                                4000000000ul, 'z');
    rt_check(std::strcmp(buf, "-17|   42|ab |AB|4000000000|z|%") == 0 && n == 31, "snprintf formats", buf);
    const char* volatile text = "truncated text"; /* not known to the compiler's checks */
    // A size of 8 leaves room for seven characters and the terminator, hence "truncat", while the
    // result is still 14, the length of the whole text.
    const int whole = std::snprintf(buf, 8, "%s", text);
    rt_check(std::strcmp(buf, "truncat") == 0 && whole == 14,
             "snprintf cuts at the size and counts the whole", buf);
    std::snprintf(buf, sizeof buf, "%lld %llu", -1234567890123ll, 18446744073709551615ull);
    rt_check(std::strcmp(buf, "-1234567890123 18446744073709551615") == 0, "64-bit numbers (libgcc)", buf);
}

// The pointers are compared by address: the block of 100000 bytes must come back at the place it
// first had, which needs the smaller pieces cut from it in between to have been joined up again.
void rt_check_heap()
{
    /* Freed pieces are merged and used again: the same bytes, many times. */
    void* first = std::malloc(100000);
    std::free(first);
    bool reused = true;
    // Each round asks for 30000 + 70000 bytes, so 200 rounds without reuse would need about 20 MB.
    // One failed allocation makes reused false for good.
    for (int i = 0; i < 200; i++) {
        void* a = std::malloc(30000);
        void* b = std::malloc(70000);
        reused = reused && a && b;
        std::free(a);
        std::free(b);
    }
    void* again = std::malloc(100000);
    rt_check(reused && again == first, "freed memory merges and is handed out again");
    std::free(again);
    void* big = std::malloc(3u << 20);
    rt_check(big != nullptr && (reinterpret_cast<std::uintptr_t>(big) & 15) == 0,
             "a 3 MB block, 16-byte aligned, beyond the first growth of the heap");
    // Filling the block touches all of its 3 MB, so the check does not rest on the pointer alone.
    if (big)
        std::memset(big, 0x5A, 3u << 20);
    std::free(big);
    rt_check(std::malloc(0x7FFFFFFF) == nullptr, "an impossible size gives nullptr");
    std::vector<int> v;
    // Without a reserve the vector has to move to larger blocks several times, and the last
    // element is read after the final move.
    for (int i = 0; i < 10000; i++)
        v.push_back(i);
    rt_check(v[9999] == 9999, "std::vector grows through operator new");
    // Earlier blocks were filled with 0x5A and with vector data, so calloc may be handed used
    // memory and has to clear it itself. The loop does not run on a null result.
    int* zeros = static_cast<int*>(std::calloc(1000, sizeof(int)));
    bool all_zero = zeros != nullptr;
    for (int i = 0; zeros && i < 1000; i++)
        all_zero = all_zero && zeros[i] == 0;
    rt_check(all_zero, "calloc clears");
    std::free(zeros);
}

// The order matters: RTCHECK.BIN written here is read back, used for the seeks and opened again
// for the stream limit. If it cannot be created or reopened, the function returns and the later
// file checks print no line.
void rt_check_files()
{
    /* Larger than the transfer buffer, so reads and writes go in pieces. */
    std::vector<std::uint8_t> data(70000);
    // The added i >> 8 makes neighbouring stretches of 256 bytes differ: byte 0 is 0 but byte 256
    // is 1. A piece written or read at the wrong place therefore shows up in the memcmp.
    for (std::size_t i = 0; i < data.size(); i++)
        data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    std::FILE* f = std::fopen("RTCHECK.BIN", "wb");
    rt_check(f != nullptr, "fopen wb creates a file");
    if (!f)
        return;
    rt_check(std::fwrite(data.data(), 1, data.size(), f) == data.size(), "fwrite of 70000 bytes");
    std::fclose(f);

    f = std::fopen("RTCHECK.BIN", "rb");
    rt_check(f != nullptr, "fopen rb opens it again");
    if (!f)
        return;
    rt_check(std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 70000, "fseek to the end, ftell gives the size");
    rt_check(std::fseek(f, -10, SEEK_CUR) == 0 && std::ftell(f) == 69990, "fseek back from the position");
    rt_check(std::fseek(f, -1, SEEK_SET) != 0 && std::ftell(f) == 69990,
             "fseek before the start fails and leaves the position");
    // 70000 - 70001 is -1, so the target lies before the start although the origin is the end. The
    // position must stay at the 69990 set earlier.
    rt_check(std::fseek(f, -70001, SEEK_END) != 0 && std::ftell(f) == 69990,
             "fseek before the start from the end fails and leaves the position");
    std::fseek(f, 0, SEEK_SET);
    // The buffer is larger than the file, so fread has to come back short with 70000 and set the
    // end-of-file flag.
    std::vector<std::uint8_t> back(80000, 0);
    const std::size_t got = std::fread(back.data(), 1, back.size(), f);
    rt_check(got == 70000 && std::memcmp(back.data(), data.data(), data.size()) == 0 && std::feof(f),
             "fread gives the bytes back and stops at the end");
    // One byte is left at 69999, too few for an item of 4. The seek must also clear the
    // end-of-file flag of the read before, which is why feof is tested ahead of the new read.
    std::fseek(f, 69999, SEEK_SET);
    rt_check(!std::feof(f) && std::fread(back.data(), 4, 1, f) == 0, "fread of a short last item counts none");
    std::fclose(f);

    f = std::fopen("RTCHECK.TXT", "w");
    if (f) {
        std::fprintf(f, "line %d\nline %d\n", 1, 2);
        std::fclose(f);
    }
    // Binary mode shows the carriage returns as they are stored. If either open fails, text stays
    // empty and the comparison below reports it.
    f = std::fopen("RTCHECK.TXT", "rb");
    char text[32] = {};
    if (f) {
        std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
    }
    rt_check(std::strcmp(text, "line 1\r\nline 2\r\n") == 0, "a text file gets DOS line ends");

    rt_check(std::fopen("NOSUCH.FIL", "rb") == nullptr, "fopen of a missing file gives nullptr");
    rt_check(std::fopen("", "rb") == nullptr, "fopen of an empty name gives nullptr");
    // Sixteen opens are tried and at least one must fail, but not all. The open after the closing
    // loop shows that the streams became available again.
    std::FILE* many[16];
    int opened = 0;
    for (auto& m : many) {
        m = std::fopen("RTCHECK.BIN", "rb");
        if (m)
            opened++;
    }
    for (auto* m : many)
        if (m)
            std::fclose(m);
    f = std::fopen("RTCHECK.BIN", "rb");
    rt_check(opened > 0 && opened < 16 && f != nullptr,
             "running out of streams gives nullptr, and closing gives them back");
    if (f)
        std::fclose(f);
}

void rt_check_maths()
{
    char detail[64];
    // Halves round away from zero, giving 3 and -3; 20 * cos(1) is about 10.81 and 1000 * sin(3)
    // about 141.12, giving 11 and 141.
    std::snprintf(detail, sizeof detail, "%ld %ld %ld %ld", std::lround(2.5), std::lround(-2.5),
                  std::lround(20 * std::cos(1.0)), std::lround(1000 * std::sin(3.0)));
    rt_check(std::strcmp(detail, "3 -3 11 141") == 0, "lround, sin, cos", detail);
}

/* The later processors' instructions the runtime carries out: executed
 * here, where DOSBox and any processor before the Pentium Pro trap them
 * (CMOV, FCOMI, FCMOV, the hint NOPs), and handed to the emulator as bytes
 * with registers of their own (also the 486's, which DOSBox has). */
void rt_check_instructions()
{
    int taken = 1, kept = 2, from_memory = 0;
    int cell = 77;
    // Comparing 5 with 5 sets ZF, so CMOVE puts 9 into taken and CMOVNE must leave kept at 2.
    asm volatile("movl $5, %%eax\n\tcmpl $5, %%eax\n\tcmove %2, %0\n\tcmovne %2, %1"
                 : "+r"(taken), "+r"(kept)
                 : "r"(9)
                 : "eax", "cc");
    asm volatile("xorl %%eax, %%eax\n\tcmovz %1, %0" : "+r"(from_memory) : "m"(cell) : "eax", "cc");
    rt_check(taken == 9 && kept == 2 && from_memory == 77, "CMOV from a register and from memory, taken or not");
    short narrow = 3;
    asm volatile("stc\n\tcmovcw %1, %0" : "+r"(narrow) : "r"(static_cast<short>(-4)) : "cc");
    rt_check(narrow == -4, "CMOV of 16 bits");
    volatile double one = 1.0, two = 2.0;
    unsigned char below = 0, equal = 1;
    // With 2.0 in ST(0) and 1.0 in ST(1), "below" is false; two copies of 1.0 then compare equal.
    // FCOMIP pops one value and FUCOMI none, so one FSTP follows the first and two the second to
    // leave the x87 stack empty.
    asm volatile("fldl %2\n\tfldl %3\n\tfcomip %%st(1), %%st\n\tsetb %0\n\tfstp %%st(0)\n\t"
                 "fldl %2\n\tfldl %2\n\tfucomi %%st(1), %%st\n\tsete %1\n\tfstp %%st(0)\n\tfstp %%st(0)"
                 : "=q"(below), "=q"(equal)
                 : "m"(one), "m"(two)
                 : "cc", "st", "st(1)");
    rt_check(below == 0 && equal == 1, "FCOMIP and FUCOMI set the flags and pop as they should");
    double picked = 0;
    // ST(0) holds 1.0 and ST(1) 2.0, so picked is 2.0 only if the move took place.
    asm volatile("fldl %1\n\tfldl %2\n\tstc\n\tfcmovb %%st(1), %%st\n\tfstpl %0\n\tfstp %%st(0)"
                 : "=m"(picked)
                 : "m"(two), "m"(one)
                 : "cc", "st", "st(1)");
    rt_check(picked == 2.0, "FCMOVB copies ST(1) when CF is set");
    asm volatile(".byte 0xF3, 0x0F, 0x1E, 0xFB\n\t.byte 0x0F, 0x1F, 0x44, 0x00, 0x00" ::: "memory");
    // Getting this far is the test: the condition is constant, and the line is missing from the
    // output if the bytes above stop the program.
    rt_check(true, "ENDBR32 and a long NOP are stepped over");

    /* The 486's instructions, as bytes: the emulator's decoding of each
     * form against what the instruction does. */
    static std::uint32_t memory_word;
    // The address of memory_word is not written into the table, so each case names how EBX relates
    // to it and the loop fills in the value.
    enum : std::uint8_t { EBX_PLAIN, EBX_AT_WORD, EBX_8_BELOW_WORD };
    struct Case {
        const char* what;
        std::uint8_t code[8];
        std::uint8_t ebx;
        std::uint32_t eax, ecx, edx, mem;
        std::uint32_t want_eax, want_ecx, want_edx, want_mem;
        std::uint32_t length;
    };
    // After the code and the EBX choice come EAX, ECX, EDX and memory before, the same four after,
    // and the instruction's length. In the first XADD, memory 40 and EDX 3 become 43 and 40; in
    // the byte form 0xFF + 0x02 wraps to 0x01 in CL.
    const Case cases[] = {
        {"CMPXCHG [EBX], ECX when EAX matches", {0xF0, 0x0F, 0xB1, 0x0B}, EBX_AT_WORD, 7, 9, 0, 7, 7, 9, 0, 9, 4},
        {"CMPXCHG [EBX], ECX when it does not", {0x0F, 0xB1, 0x0B}, EBX_AT_WORD, 5, 9, 0, 7, 7, 9, 0, 7, 3},
        {"XADD [EBX+EAX*4], EDX", {0x0F, 0xC1, 0x14, 0x83}, EBX_AT_WORD, 0, 0, 3, 40, 0, 0, 40, 43, 4},
        {"XADD CL, DL", {0x0F, 0xC0, 0xD1}, EBX_PLAIN, 0, 0xFF, 0x02, 0, 0, 0x01, 0xFF, 0, 3},
        {"BSWAP EDX", {0x0F, 0xCA}, EBX_PLAIN, 0, 0, 0x11223344, 0, 0, 0, 0x44332211, 0, 2},
        {"CMOVA EAX, [EBX+8] with CF and ZF clear", {0x0F, 0x47, 0x43, 0x08}, EBX_8_BELOW_WORD, 1, 0, 0, 99, 99, 0, 0,
         99, 4},
        {"INCSSPD EAX", {0xF3, 0x0F, 0xAE, 0xE8}, EBX_PLAIN, 1, 2, 3, 0, 1, 2, 3, 0, 4},
    };
    for (const Case& c : cases) {
        DosTrapFrame f{};
        memory_word = c.mem;
        const std::uint32_t word = reinterpret_cast<std::uint32_t>(&memory_word);
        f.regs[7] = c.eax; /* PUSHAD's order: EDI ESI EBP ESP EBX EDX ECX EAX */
        f.regs[6] = c.ecx;
        f.regs[5] = c.edx;
        f.regs[4] = c.ebx == EBX_AT_WORD ? word : c.ebx == EBX_8_BELOW_WORD ? word - 8 : 0;
        f.eip = reinterpret_cast<std::uint32_t>(c.code);
        // CF and ZF are clear in this value, which the CMOVA case needs for its move to happen.
        f.eflags = 0x202;
        const bool done = dos_cpu_emulate(&f) == 1;
        // EIP must have advanced by exactly the instruction's length, prefix and displacement
        // included, or execution would resume in the middle of an instruction.
        const bool ok = done && f.regs[7] == c.want_eax && f.regs[6] == c.want_ecx && f.regs[5] == c.want_edx &&
                        memory_word == c.want_mem && f.eip == reinterpret_cast<std::uint32_t>(c.code) + c.length;
        char detail[120];
        std::snprintf(detail, sizeof detail, "eax %X ecx %X edx %X memory %X length %u", f.regs[7], f.regs[6],
                      f.regs[5], memory_word, f.eip - reinterpret_cast<std::uint32_t>(c.code));
        rt_check(ok, c.what, detail);
    }
    const std::uint8_t unknown[] = {0x0F, 0xA2}; /* CPUID is not the runtime's to give */
    DosTrapFrame f{};
    // Besides the result 0, EIP must stay on the instruction, so that whoever handles it next
    // still finds it.
    f.eip = reinterpret_cast<std::uint32_t>(unknown);
    rt_check(dos_cpu_emulate(&f) == 0 && f.eip == reinterpret_cast<std::uint32_t>(unknown),
             "an instruction the runtime does not know is left to the host");
}

/* What the runtime gives the C++ library beyond the C functions above. */
void rt_check_library()
{
    char* end = nullptr;
    // strtol sets errno on a range error but does not clear it on success, so it is zeroed before
    // the ERANGE test.
    errno = 0;
    rt_check(std::strtol(" -0x1F!", &end, 0) == -31 && *end == '!', "strtol reads C's prefixes and stops");
    rt_check(std::strtol("99999999999", nullptr, 10) == LONG_MAX && errno == ERANGE, "strtol clamps with ERANGE");
    rt_check(std::strtoull("18446744073709551615", nullptr, 10) == ULLONG_MAX, "strtoull to the top");
    std::atomic<int> counter{5};
    // 5 + 3 gives the expected 8, so the exchange succeeds and stores 1.
    counter.fetch_add(3);
    int expected = 8;
    const bool swapped = counter.compare_exchange_strong(expected, 1);
    std::atomic<long long> wide{1};
    // The sum sets bit 40, so an addition that handled only the low 32 bits would lose it.
    wide.fetch_add(1ll << 40);
    rt_check(swapped && counter.load() == 1 && wide.load() == (1ll << 40) + 1,
             "atomic read-modify-write of 4 and 8 bytes");
    auto shared = std::make_shared<int>(3);
    auto copy = shared;
    rt_check(shared.use_count() == 2, "shared_ptr counts");
    bool caught = false;
    try {
        std::vector<int> small(2);
        (void)small.at(5);
    } catch (const std::out_of_range&) {
        caught = true;
    }
    rt_check(caught, "the library throws std::out_of_range, and it is caught");
}

} // namespace

int main(int argc, char** argv)
{
    rt_check_arguments(argc, argv);
    rt_check_printf();
    rt_check_heap();
    rt_check_files();
    rt_check_maths();
    rt_check_instructions();
    rt_check_library();
    // The summary goes to stderr, so it stays out of the check lines when stdout is redirected to
    // a file.
    std::fprintf(stderr, "rtcheck: %d failed\n", rt_failures);
    return rt_failures;
}
