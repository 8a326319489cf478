// smoke_cp949.cpp - the toolkit's CP949 conversions in the DOS build, on
// bytes glibc's iconv wrote on the build machine: a text with syllables in
// and outside KS X 1001, jamo, ASCII and a hanja, both ways; a run of common
// syllables, symbols and hanja long enough to be read 64 bytes at a time,
// there and back; the faults, ㉾ which CP949 lacks among them; the guess of
// the code.  One line a check; ends with
// "all ok" and status 0 when every check holds, 1 otherwise.
#include "hangul/cp949.h"
#include "smoke.h"

/* No C library is linked with the smoke programs; the conversions copy
 * with memcpy.  The barrier keeps the compiler from making the loop a call
 * to itself. */
extern "C" void* memcpy(void* to, const void* from, std::size_t n)
{
    unsigned char* d = static_cast<unsigned char*>(to);
    const unsigned char* s = static_cast<const unsigned char*>(from);
    for (std::size_t i = 0; i < n; i++) {
        d[i] = s[i];
        asm("" ::: "memory");
    }
    return to;
}

namespace {

/* "한글 똠방각하, ㄱㄴ A1 漢!" as iconv writes it in CP949 and in JOHAB. */
const std::uint8_t smoke_text_cp949[] = {
    0xc7, 0xd1, 0xb1, 0xdb, 0x20, 0x8c, 0x63, 0xb9, 0xe6, 0xb0, 0xa2, 0xc7, 0xcf,
    0x2c, 0x20, 0xa4, 0xa1, 0xa4, 0xa4, 0x20, 0x41, 0x31, 0x20, 0xf9, 0xd3, 0x21,
};
const std::uint8_t smoke_text_johab[] = {
    0xd0, 0x65, 0x8b, 0x69, 0x20, 0x99, 0xb1, 0xa4, 0x77, 0x88, 0x62, 0xd0, 0x61,
    0x2c, 0x20, 0x88, 0x41, 0x90, 0x41, 0x20, 0x41, 0x31, 0x20, 0xf7, 0xd3, 0x21,
};
/* "①─┌漢字" the same two ways. */
const std::uint8_t smoke_ks_cp949[] = {0xa8, 0xe7, 0xa6, 0xa1, 0xa6, 0xa3, 0xf9, 0xd3, 0xed, 0xae};
const std::uint8_t smoke_ks_johab[] = {0xdc, 0xe7, 0xdb, 0xa1, 0xdb, 0xa3, 0xf7, 0xd3, 0xf1, 0xae};

int smoke_failures = 0;

void smoke_check(const char* what, bool ok)
{
    smoke_puts(what);
    smoke_puts(ok ? ": ok\r\n" : ": WRONG\r\n");
    smoke_failures += !ok;
}

bool smoke_same(const std::uint8_t* a, const std::uint8_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

std::uint8_t smoke_run[400], smoke_mixed[400], smoke_back[400];

}  // namespace

extern "C" int smoke_main(const DosStart*)
{
    if (!smoke_init())
        return 2;

    HanConvResult r = han_cp949_to_johab(smoke_text_cp949, sizeof smoke_text_cp949, smoke_mixed,
                                         sizeof smoke_mixed, HAN_CONV_FLAG_MARK);
    smoke_check("cp949 to johab, the hanja too",
                r.status == HAN_CONV_OK && r.marked == 0 && r.length == sizeof smoke_text_johab &&
                    smoke_same(smoke_mixed, smoke_text_johab, sizeof smoke_text_johab));
    r = han_johab_to_cp949(smoke_text_johab, sizeof smoke_text_johab, smoke_back, sizeof smoke_back, 0);
    smoke_check("johab to cp949", r.status == HAN_CONV_OK && r.length == sizeof smoke_text_cp949 &&
                                      smoke_same(smoke_back, smoke_text_cp949, sizeof smoke_text_cp949));
    r = han_euckr_to_johab(smoke_ks_cp949, sizeof smoke_ks_cp949, smoke_mixed, sizeof smoke_mixed, 0);
    bool ks = r.status == HAN_CONV_OK && r.length == sizeof smoke_ks_johab &&
              smoke_same(smoke_mixed, smoke_ks_johab, sizeof smoke_ks_johab);
    r = han_johab_to_euckr(smoke_ks_johab, sizeof smoke_ks_johab, smoke_back, sizeof smoke_back, 0);
    ks = ks && r.status == HAN_CONV_OK && smoke_same(smoke_back, smoke_ks_cp949, sizeof smoke_ks_cp949);
    smoke_check("symbols and hanja between euc-kr and johab", ks);
    const std::uint8_t circled[] = {'a', 0xd9, 0xe8};
    r = han_johab_to_cp949(circled, sizeof circled, smoke_back, sizeof smoke_back, 0);
    smoke_check("cp949 has no form for the symbol at byte 1", r.status == HAN_CONV_NO_CP949 && r.offset == 1);
    r = han_johab_to_euckr(smoke_text_johab, sizeof smoke_text_johab, smoke_back, sizeof smoke_back, 0);
    smoke_check("euc-kr has no form for the syllable at byte 5",
                r.status == HAN_CONV_NO_KSX1001 && r.offset == 5 && r.value == 0x99B1);

    /* Common syllables, hanja (every third) and spaces, read in blocks,
     * there and back. */
    std::size_t n = 0;
    for (std::uint32_t k = 0; n + 3 <= sizeof smoke_run; k++) {
        smoke_run[n++] = static_cast<std::uint8_t>(k % 3 == 2 ? 0xCA + k * 5 % 52 : 0xB0 + k * 7 % 25);
        smoke_run[n++] = static_cast<std::uint8_t>(0xA1 + k * 13 % 94);
        if (k % 5 == 4)
            smoke_run[n++] = ' ';
    }
    r = han_cp949_to_johab(smoke_run, n, smoke_mixed, sizeof smoke_mixed, 0);
    const std::size_t mixed_length = r.length;
    bool ok = r.status == HAN_CONV_OK && mixed_length == n;
    r = han_johab_to_cp949(smoke_mixed, mixed_length, smoke_back, sizeof smoke_back, 0);
    ok = ok && r.status == HAN_CONV_OK && r.length == n && smoke_same(smoke_back, smoke_run, n);
    smoke_check("a long run of common syllables and hanja there and back", ok);

    const std::uint8_t stray[] = {'a', 'b', 0x80, 'c'}, cut[] = {'a', 0xB0};
    r = han_cp949_to_johab(stray, sizeof stray, smoke_mixed, sizeof smoke_mixed, HAN_CONV_FLAG_MARK);
    smoke_check("a stray byte at byte 2", r.status == HAN_CONV_BAD_CODE && r.offset == 2);
    r = han_cp949_to_johab(cut, sizeof cut, smoke_mixed, sizeof smoke_mixed, 0);
    smoke_check("a lead byte at the end", r.status == HAN_CONV_CUT_CODE && r.offset == 1);

    smoke_check("the guess of cp949",
                han_code_guess(smoke_text_cp949, sizeof smoke_text_cp949) == HAN_CODE_CP949);
    smoke_check("the guess of johab",
                han_code_guess(smoke_text_johab, sizeof smoke_text_johab) == HAN_CODE_JOHAB);

    smoke_puts(smoke_failures ? "some checks failed\r\n" : "all ok\r\n");
    smoke_done();
    return smoke_failures ? 1 : 0;
}
