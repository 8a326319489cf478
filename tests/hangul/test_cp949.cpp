// test_cp949.cpp - CP949, EUC-KR and Johab files to mixed strings and back,
// checked against glibc's iconv, and the guess of a text's code.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/* iconv with one descriptor per pair of codes, kept for the whole run. */
struct Peer {
    bool ok;
    Bytes out;
};

struct PeerDescriptors {
    std::map<std::string, iconv_t> cds;
    ~PeerDescriptors()
    {
        for (auto& [key, cd] : cds)
            iconv_close(cd);
    }
};

Peer iconv_peer(const char* to, const char* from, const Bytes& in)
{
    static PeerDescriptors peers;
    std::map<std::string, iconv_t>& cds = peers.cds;
    const std::string key = std::string(to) + "<" + from;
    auto it = cds.find(key);
    if (it == cds.end()) {
        iconv_t cd = iconv_open(to, from);
        EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << key;
        it = cds.emplace(key, cd).first;
    }
    iconv(it->second, nullptr, nullptr, nullptr, nullptr);
    Bytes out(in.size() * 4 + 16);
    char* ip = reinterpret_cast<char*>(const_cast<std::uint8_t*>(in.data()));
    char* op = reinterpret_cast<char*>(out.data());
    std::size_t il = in.size(), ol = out.size();
    const std::size_t r = iconv(it->second, &ip, &il, &op, &ol);
    if (r == static_cast<std::size_t>(-1) || il != 0)
        return Peer{false, {}};
    out.resize(out.size() - ol);
    return Peer{true, out};
}

Bytes utf8_of(char32_t c)
{
    if (c < 0x80)
        return Bytes{static_cast<std::uint8_t>(c)};
    return Bytes{static_cast<std::uint8_t>(0xE0 | (c >> 12)),
                 static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<std::uint8_t>(0x80 | (c & 0x3F))};
}

using Conversion = HanConvResult (*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t,
                                     std::uint8_t);

/* UTF-8 of a given length into a mixed string. */
HanConvResult utf8_to_johab(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                            std::size_t out_size, std::uint8_t flags)
{
    return han_code_to_johab(HAN_CODE_UTF8, in, in_len, out, out_size, flags);
}

/* One conversion into a vector of exactly the size the header promises. */
struct Converted {
    HanConvResult result;
    Bytes out;
};

Converted convert(Conversion f, const Bytes& in, std::uint8_t flags = 0)
{
    Bytes out(in.size() + 1, 0xEE);
    const HanConvResult r = f(in.data(), in.size(), out.data(), out.size(), flags);
    out.resize(r.length);
    return Converted{r, out};
}

std::string hex(const Bytes& b)
{
    std::string s;
    char two[4];
    for (std::uint8_t v : b) {
        std::snprintf(two, sizeof two, "%02X", v);
        s += two;
    }
    return s;
}

/* Every character with a Johab form: ASCII 1-127, the 51 jamo, the 11172
 * syllables. */
std::vector<char32_t> johab_characters()
{
    std::vector<char32_t> chars;
    for (char32_t c = 1; c < 0x80; c++)
        chars.push_back(c);
    for (char32_t c = 0x3131; c <= 0x3163; c++)
        chars.push_back(c);
    for (char32_t c = 0xAC00; c <= 0xD7A3; c++)
        chars.push_back(c);
    return chars;
}

/* utf8_decode:
 *  the characters of a UTF-8 string (valid, as iconv writes it).
 */
std::vector<char32_t> utf8_decode(const Bytes& u)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < u.size();) {
        const std::uint8_t b = u[i];
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + k < u.size(); k++)
            c = (c << 6) | (u[i + k] & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

Bytes utf8_of_any(char32_t c)
{
    if (c < 0x800 && c >= 0x80)
        return Bytes{static_cast<std::uint8_t>(0xC0 | (c >> 6)), static_cast<std::uint8_t>(0x80 | (c & 0x3F))};
    return utf8_of(c);
}

/* A symbol or hanja of KS X 1001 as glibc's EUC-KR reads its cell. */
struct KsCharacter {
    std::uint8_t row, col; /* 1-94 */
    char32_t c;
};

/* ks_repertoire:
 *  every cell of rows 1-12 and 42-93 that glibc's EUC-KR reads, with its
 *  character: 989 symbols (the 51 jamo of row 4 among them) and 4888
 *  hanja.
 */
const std::vector<KsCharacter>& ks_repertoire()
{
    static std::vector<KsCharacter> chars;
    if (!chars.empty())
        return chars;
    for (std::uint8_t row = 1; row <= 93; row++) {
        if (row > 12 && row < 42)
            continue;
        for (std::uint8_t col = 1; col <= 94; col++) {
            const Peer u = iconv_peer("UTF-8", "EUC-KR", Bytes{static_cast<std::uint8_t>(0xA0 + row),
                                                               static_cast<std::uint8_t>(0xA0 + col)});
            if (u.ok)
                chars.push_back(KsCharacter{row, col, utf8_decode(u.out).at(0)});
        }
    }
    return chars;
}

/* ---- against iconv: every character with a Johab form ---- */

/* iconv's Johab bytes of a character.  glibc's JOHAB reads byte 0x5C as
 * the won sign (KS X 1003) and refuses the backslash; the toolkit's single
 * bytes are ASCII, so the byte of the backslash is the won sign's. */
Peer iconv_johab(char32_t c)
{
    return iconv_peer("JOHAB", "UTF-8", utf8_of(c == '\\' ? 0x20A9 : c));
}

TEST(Cp949Iconv, EveryJohabCharacterEncodesAsIconvDoes)
{
    std::size_t ks = 0;
    for (char32_t c : johab_characters()) {
        const Bytes u = utf8_of(c);
        const Peer johab = iconv_johab(c);
        ASSERT_TRUE(johab.ok) << std::hex << static_cast<unsigned>(c);
        /* The toolkit's Johab form is iconv's. */
        const Converted mine = convert(utf8_to_johab, u);
        ASSERT_EQ(mine.result.status, HAN_CONV_OK);
        ASSERT_EQ(hex(mine.out), hex(johab.out)) << std::hex << static_cast<unsigned>(c);

        const Peer cp949 = iconv_peer("CP949", "UTF-8", u);
        ASSERT_TRUE(cp949.ok);
        const Converted to_cp = convert(han_johab_to_cp949, johab.out);
        ASSERT_EQ(to_cp.result.status, HAN_CONV_OK) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(hex(to_cp.out), hex(cp949.out)) << std::hex << static_cast<unsigned>(c);

        const Peer euckr = iconv_peer("EUC-KR", "UTF-8", u);
        const Converted to_euc = convert(han_johab_to_euckr, johab.out);
        if (euckr.ok) {
            ks++;
            ASSERT_EQ(to_euc.result.status, HAN_CONV_OK) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(hex(to_euc.out), hex(euckr.out)) << std::hex << static_cast<unsigned>(c);
        } else {
            ASSERT_EQ(to_euc.result.status, HAN_CONV_NO_KSX1001) << std::hex << static_cast<unsigned>(c);
            ASSERT_EQ(to_euc.result.offset, 0u);
            const Converted marked = convert(han_johab_to_euckr, johab.out, HAN_CONV_FLAG_MARK);
            ASSERT_EQ(marked.result.status, HAN_CONV_OK);
            ASSERT_EQ(marked.result.marked, 1u);
            ASSERT_EQ(hex(marked.out), "3F");
        }
    }
    EXPECT_EQ(ks, 127u + 51u + 2350u);
}

TEST(Cp949Iconv, EveryJohabCharacterDecodesAsIconvDoes)
{
    for (char32_t c : johab_characters()) {
        const Bytes u = utf8_of(c);
        const Peer johab = iconv_johab(c);
        const Peer cp949 = iconv_peer("CP949", "UTF-8", u);
        ASSERT_TRUE(johab.ok && cp949.ok);
        const Converted from_cp = convert(han_cp949_to_johab, cp949.out);
        ASSERT_EQ(from_cp.result.status, HAN_CONV_OK) << hex(cp949.out);
        ASSERT_EQ(hex(from_cp.out), hex(johab.out)) << hex(cp949.out);
        const Converted imported = convert(han_johab_import, johab.out);
        ASSERT_EQ(imported.result.status, HAN_CONV_OK) << hex(johab.out);
        ASSERT_EQ(hex(imported.out), hex(johab.out));
        const Peer euckr = iconv_peer("EUC-KR", "UTF-8", u);
        if (euckr.ok) {
            const Converted from_euc = convert(han_euckr_to_johab, euckr.out);
            ASSERT_EQ(from_euc.result.status, HAN_CONV_OK) << hex(euckr.out);
            ASSERT_EQ(hex(from_euc.out), hex(johab.out)) << hex(euckr.out);
        } else {
            /* The extension syllable's CP949 bytes are no EUC-KR code. */
            const Converted from_euc = convert(han_euckr_to_johab, cp949.out);
            ASSERT_EQ(from_euc.result.status, HAN_CONV_BAD_CODE) << hex(cp949.out);
        }
    }
}

/* The toolkit's conversion of a text in one code to another, through the
 * mixed string: false when either step refuses it. */
bool convert_between(HanCode from, HanCode to, const Bytes& in, Bytes* out)
{
    Bytes mixed(in.size() + 1);
    const HanConvResult d = han_code_to_johab(from, in.data(), in.size(), mixed.data(), mixed.size(), 0);
    if (d.status != HAN_CONV_OK)
        return false;
    mixed.resize(d.length);
    if (to == HAN_CODE_JOHAB) {
        *out = mixed;
        return true;
    }
    Bytes encoded(mixed.size() / 2 * HAN_UTF8_PER_CODE + 2);
    HanConvResult e;
    if (to == HAN_CODE_UTF8) {
        mixed.push_back(0);
        e = han_johab_to_utf8(mixed.data(), reinterpret_cast<char*>(encoded.data()), encoded.size());
    } else if (to == HAN_CODE_CP949) {
        e = han_johab_to_cp949(mixed.data(), mixed.size(), encoded.data(), encoded.size(), 0);
    } else {
        e = han_johab_to_euckr(mixed.data(), mixed.size(), encoded.data(), encoded.size(), 0);
    }
    if (e.status != HAN_CONV_OK)
        return false;
    encoded.resize(e.length);
    *out = encoded;
    return true;
}

const HanCode all_codes[] = {HAN_CODE_UTF8, HAN_CODE_CP949, HAN_CODE_EUCKR, HAN_CODE_JOHAB};

/* Every symbol and hanja of KS X 1001, written by iconv in each code and
 * converted by the toolkit into each other code, is what iconv converts it
 * to; where iconv refuses (㉾ has no CP949 form in glibc), so does the
 * toolkit.  The mixed string holds glibc's Johab bytes. */
TEST(KsRepertoire, EveryCodePairBothWaysAsIconv)
{
    std::size_t chars = 0, refused = 0;
    for (const KsCharacter& k : ks_repertoire()) {
        chars++;
        const Bytes u = utf8_of_any(k.c);
        const Converted mixed = convert(utf8_to_johab, u);
        ASSERT_EQ(mixed.result.status, HAN_CONV_OK) << std::hex << static_cast<unsigned>(k.c);
        ASSERT_EQ(hex(mixed.out), hex(iconv_peer("JOHAB", "UTF-8", u).out)) << std::hex << static_cast<unsigned>(k.c);
        for (HanCode from : all_codes) {
            const Peer in = iconv_peer(han_code_name(from), "UTF-8", u);
            if (!in.ok) {
                refused++;
                Bytes ours;
                ASSERT_FALSE(convert_between(HAN_CODE_UTF8, from, u, &ours)) << std::hex << static_cast<unsigned>(k.c);
                continue;
            }
            for (HanCode to : all_codes) {
                if (to == from)
                    continue;
                const Peer theirs = iconv_peer(han_code_name(to), han_code_name(from), in.out);
                Bytes ours;
                const bool ok = convert_between(from, to, in.out, &ours);
                ASSERT_EQ(ok, theirs.ok) << han_code_name(from) << " to " << han_code_name(to) << " " << hex(in.out);
                if (ok) {
                    ASSERT_EQ(hex(ours), hex(theirs.out)) << han_code_name(from) << " to " << han_code_name(to);
                }
            }
        }
    }
    EXPECT_EQ(chars, 989u + 4888u);
    EXPECT_EQ(refused, 1u); /* ㉾ in CP949 */
}

/* The 268 compatibility ideographs (U+F900-U+FA0B), each a hanja KS X 1001
 * keeps twice under another reading, come back as themselves and not as
 * the unified ideograph they stand for. */
TEST(KsRepertoire, CompatibilityIdeographsRoundTrip)
{
    std::size_t count = 0;
    for (char32_t c = 0xF900; c <= 0xFA0B; c++) {
        const Bytes u = utf8_of(c);
        const Converted mixed = convert(utf8_to_johab, u);
        ASSERT_EQ(mixed.result.status, HAN_CONV_OK) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(mixed.out.size(), 2u);
        const JohabCode code = static_cast<JohabCode>(mixed.out[0] << 8 | mixed.out[1]);
        ASSERT_EQ(johab_kind(code), JOHAB_HANJA);
        EXPECT_EQ(han_unicode_from_johab(code), c);
        for (HanCode to : all_codes) {
            Bytes there, back;
            ASSERT_TRUE(convert_between(HAN_CODE_UTF8, to, u, &there)) << han_code_name(to);
            ASSERT_TRUE(convert_between(to, HAN_CODE_UTF8, there, &back)) << han_code_name(to);
            EXPECT_EQ(hex(back), hex(u)) << han_code_name(to) << " " << std::hex << static_cast<unsigned>(c);
        }
        count++;
    }
    EXPECT_EQ(count, 268u);
}

/* ---- glibc's quirks, which the conversions keep ---- */

/* glibc's JOHAB reads byte 5C as the won sign (KS X 1003) and refuses the
 * backslash; the toolkit's single bytes are ASCII: a Johab file's 5C is
 * read as the byte 5C, the mixed string's backslash, and written back as
 * it. */
TEST(GlibcQuirks, JohabByte5CIsTheBackslash)
{
    EXPECT_EQ(hex(iconv_peer("UTF-8", "JOHAB", Bytes{0x5C}).out), "E282A9");
    EXPECT_FALSE(iconv_peer("JOHAB", "UTF-8", Bytes{'\\'}).ok);
    const Converted read = convert(han_johab_import, Bytes{'a', 0x5C, 0xD9, 0x34});
    ASSERT_EQ(read.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(read.out), "615CD934");
    Bytes utf8;
    ASSERT_TRUE(convert_between(HAN_CODE_JOHAB, HAN_CODE_UTF8, Bytes{0x5C}, &utf8));
    EXPECT_EQ(hex(utf8), "5C");
}

/* glibc's CP949 lacks ㉾ (A2E8, added to KS X 1001 in 2002), which its
 * EUC-KR and JOHAB have: the CP949 bytes are no code, and the character
 * has no CP949 form (marked with the flag). */
TEST(GlibcQuirks, Cp949LacksTheCircledIeungU)
{
    EXPECT_FALSE(iconv_peer("UTF-8", "CP949", Bytes{0xA2, 0xE8}).ok);
    EXPECT_EQ(hex(iconv_peer("JOHAB", "EUC-KR", Bytes{0xA2, 0xE8}).out), "D9E8");
    EXPECT_EQ(convert(han_cp949_to_johab, Bytes{0xA2, 0xE8}).result.status, HAN_CONV_BAD_CODE);
    const Converted euc = convert(han_euckr_to_johab, Bytes{0xA2, 0xE8});
    ASSERT_EQ(euc.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(euc.out), "D9E8");
    const Converted to_cp = convert(han_johab_to_cp949, Bytes{'a', 0xD9, 0xE8});
    EXPECT_EQ(to_cp.result.status, HAN_CONV_NO_CP949);
    EXPECT_EQ(to_cp.result.offset, 1u);
    EXPECT_EQ(to_cp.result.value, 0xD9E8u);
    const Converted marked = convert(han_johab_to_cp949, Bytes{'a', 0xD9, 0xE8}, HAN_CONV_FLAG_MARK);
    ASSERT_EQ(marked.result.status, HAN_CONV_OK);
    EXPECT_EQ(marked.result.marked, 1u);
    EXPECT_EQ(hex(marked.out), "613F");
    EXPECT_EQ(hex(convert(han_johab_to_euckr, Bytes{0xD9, 0xE8}).out), "A2E8");
}

/* glibc's EUC-KR writes the won sign U+20A9 as ￦ (A3DC), which it reads
 * back as U+FFE6: one way only.  U+20A9 is no character of KS X 1001, so
 * the toolkit gives it no Johab form; ￦ goes both ways. */
TEST(GlibcQuirks, EucKrWritesTheWonSignOneWay)
{
    EXPECT_EQ(hex(iconv_peer("EUC-KR", "UTF-8", utf8_of(0x20A9)).out), "A3DC");
    EXPECT_EQ(hex(iconv_peer("UTF-8", "EUC-KR", Bytes{0xA3, 0xDC}).out), hex(utf8_of(0xFFE6)));
    const Converted won = convert(utf8_to_johab, utf8_of(0x20A9));
    EXPECT_EQ(won.result.status, HAN_CONV_NO_JOHAB);
    EXPECT_EQ(won.result.value, 0x20A9u);
    Bytes euc;
    ASSERT_TRUE(convert_between(HAN_CODE_UTF8, HAN_CODE_EUCKR, utf8_of(0xFFE6), &euc));
    EXPECT_EQ(hex(euc), "A3DC");
}

/* glibc's EUC-KR reads the bytes 80-9F alone, as the C1 controls; in a
 * mixed string a byte of 80 or more begins a two-byte code, so the toolkit
 * reads them as no code. */
TEST(GlibcQuirks, EucKrSingleBytes80To9FAreNoCode)
{
    EXPECT_EQ(hex(iconv_peer("UTF-8", "EUC-KR", Bytes{0x85}).out), "C285");
    for (unsigned b = 0x80; b <= 0x9F; b++) {
        const Converted r = convert(han_euckr_to_johab, Bytes{'a', static_cast<std::uint8_t>(b), 'b'});
        EXPECT_EQ(r.result.status, HAN_CONV_BAD_CODE) << b;
        EXPECT_EQ(r.result.offset, 1u) << b;
    }
}

/* ---- against iconv: every two-byte sequence with a lead byte ---- */

struct SweepCase {
    const char* name;
    const char* iconv_name;
    Conversion decode;
    std::uint8_t first_lead;
};

const SweepCase sweep_cases[] = {
    {"cp949", "CP949", han_cp949_to_johab, 0x81},
    {"euckr", "EUC-KR", han_euckr_to_johab, 0xA1},
};

class Cp949Sweep : public testing::TestWithParam<SweepCase> {};

/* Where iconv reads a character, the same Johab bytes as iconv's JOHAB
 * writes (syllables, jamo, symbols, hanja alike); where it refuses the
 * bytes, refused even when marking. */
TEST_P(Cp949Sweep, EveryTwoByteSequenceDecodesAsIconvDoes)
{
    const SweepCase& c = GetParam();
    std::size_t hangul = 0, ks = 0, refused = 0;
    for (unsigned lead = c.first_lead; lead <= 0xFE; lead++) {
        for (unsigned trail = 0; trail <= 0xFF; trail++) {
            const Bytes in = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
            const Peer johab = iconv_peer("JOHAB", c.iconv_name, in);
            const Converted plain = convert(c.decode, in);
            const Converted marked = convert(c.decode, in, HAN_CONV_FLAG_MARK);
            if (iconv_peer("UTF-8", c.iconv_name, in).ok) {
                /* Every character either code reads has a Johab form. */
                ASSERT_TRUE(johab.ok) << hex(in);
                ASSERT_EQ(plain.result.status, HAN_CONV_OK) << hex(in);
                ASSERT_EQ(hex(plain.out), hex(johab.out)) << hex(in);
                ASSERT_EQ(plain.out.size(), 2u) << "iconv reads " << hex(in) << " as one character";
                (johab.out[0] >= 0x84 && johab.out[0] <= 0xD3 ? hangul : ks)++;
            } else {
                refused++;
                ASSERT_NE(plain.result.status, HAN_CONV_OK) << hex(in);
                ASSERT_NE(plain.result.status, HAN_CONV_NO_JOHAB_CODE) << hex(in);
                ASSERT_NE(marked.result.status, HAN_CONV_OK) << hex(in);
                ASSERT_EQ(marked.result.offset, 0u) << hex(in);
            }
        }
    }
    EXPECT_EQ(hangul, c.first_lead == 0x81 ? 11172u + 51u : 2350u + 51u);
    EXPECT_EQ(ks, c.first_lead == 0x81 ? 938u - 1u + 4888u : 938u + 4888u); /* CP949: not ㉾ */
    EXPECT_GT(refused, 0u);
}

INSTANTIATE_TEST_SUITE_P(Codes, Cp949Sweep, testing::ValuesIn(sweep_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* Johab files: every code iconv reads is read to the same character
 * (combination codes, symbols and hanja); beyond those, only the lone
 * finals iconv writes otherwise and the 1080 syllables with a fill part
 * (19 initials and 21 vowels, each over 27 finals), which iconv has no
 * character for. */
TEST(JohabImport, EveryCodeAsIconv)
{
    std::size_t area = 0, partial = 0;
    for (unsigned lead = 0x80; lead <= 0xFF; lead++) {
        for (unsigned trail = 0; trail <= 0xFF; trail++) {
            const Bytes in = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
            const Peer u = iconv_peer("UTF-8", "JOHAB", in);
            const Converted mine = convert(han_johab_import, in);
            if (u.ok) {
                ASSERT_EQ(mine.result.status, HAN_CONV_OK) << hex(in);
                ASSERT_EQ(hex(mine.out), hex(in));
                area += lead >= 0xD8;
            } else if (mine.result.status == HAN_CONV_OK &&
                       johab_kind(static_cast<JohabCode>(lead << 8 | trail)) == JOHAB_PARTIAL) {
                partial++;
            } else if (mine.result.status == HAN_CONV_OK) {
                /* The toolkit also reads a lone final written fill-fill-final
                 * (0x8442 for ㄱ), which iconv writes as its initial. */
                const char32_t c = han_unicode_from_johab(static_cast<JohabCode>(lead << 8 | trail));
                ASSERT_TRUE(c >= 0x3131 && c <= 0x3163) << hex(in);
                ASSERT_NE(han_johab_from_unicode(c), lead << 8 | trail) << hex(in);
            } else {
                ASSERT_EQ(mine.result.status, HAN_CONV_BAD_CODE) << hex(in);
            }
        }
    }
    EXPECT_EQ(area, 938u + 4888u);
    EXPECT_EQ(partial, (19u + 21u) * 27u);
    /* And nothing else of that area is read. */
    const Bytes stray[] = {{0xD8, 0x31}, {0xD9, 0x30}, {0xD9, 0x80}, {0xDF, 0x31}, {0xFA, 0xA1}, {0xDA, 0xA1}};
    for (const Bytes& in : stray)
        EXPECT_EQ(convert(han_johab_import, in).result.status, HAN_CONV_BAD_CODE) << hex(in);
}

/* ---- malformed and truncated input ---- */

struct BadCase {
    const char* name;
    Conversion f;
    Bytes in;
    HanConvStatus status;
    std::size_t offset;
    std::uint32_t value;
    std::size_t kept; /* bytes written before the fault */
};

const BadCase bad_cases[] = {
    /* CP949 */
    {"cp949_lead_at_end", han_cp949_to_johab, {'a', 0xB0}, HAN_CONV_CUT_CODE, 1, 0xB0, 1},
    {"cp949_lead_at_end_after_syllable", han_cp949_to_johab, {0xC7, 0xD1, 0x81}, HAN_CONV_CUT_CODE, 2, 0x81, 2},
    {"cp949_trail_below_range", han_cp949_to_johab, {0xB0, 0x30}, HAN_CONV_BAD_CODE, 0, 0xB030, 0},
    {"cp949_trail_between_runs", han_cp949_to_johab, {'x', 0x81, 0x5B}, HAN_CONV_BAD_CODE, 1, 0x815B, 1},
    {"cp949_trail_ff", han_cp949_to_johab, {0xB0, 0xFF}, HAN_CONV_BAD_CODE, 0, 0xB0FF, 0},
    {"cp949_byte_80", han_cp949_to_johab, {0x80, 0x41}, HAN_CONV_BAD_CODE, 0, 0x80, 0},
    {"cp949_byte_ff", han_cp949_to_johab, {'a', 'b', 0xFF}, HAN_CONV_BAD_CODE, 2, 0xFF, 2},
    {"cp949_unassigned_symbol", han_cp949_to_johab, {0xA2, 0xFE}, HAN_CONV_BAD_CODE, 0, 0xA2FE, 0},
    {"cp949_empty_row_13", han_cp949_to_johab, {0xAD, 0xA1}, HAN_CONV_BAD_CODE, 0, 0xADA1, 0},
    {"cp949_user_row_41", han_cp949_to_johab, {0xC9, 0xA1}, HAN_CONV_BAD_CODE, 0, 0xC9A1, 0},
    {"cp949_user_row_94", han_cp949_to_johab, {0xFE, 0xFE}, HAN_CONV_BAD_CODE, 0, 0xFEFE, 0},
    {"cp949_past_last_extension", han_cp949_to_johab, {0xC6, 0x53}, HAN_CONV_BAD_CODE, 0, 0xC653, 0},
    {"cp949_no_extension_under_c7", han_cp949_to_johab, {0xC7, 0x41}, HAN_CONV_BAD_CODE, 0, 0xC741, 0},
    {"cp949_circled_ieung_u", han_cp949_to_johab, {'a', 0xA2, 0xE8}, HAN_CONV_BAD_CODE, 1, 0xA2E8, 1},
    {"cp949_empty_symbol_cell", han_cp949_to_johab, {0xA2, 0xE9}, HAN_CONV_BAD_CODE, 0, 0xA2E9, 0},
    {"cp949_row_12_end", han_cp949_to_johab, {0xAC, 0xFE}, HAN_CONV_BAD_CODE, 0, 0xACFE, 0},
    /* EUC-KR */
    {"euckr_extension_syllable", han_euckr_to_johab, {0x81, 0x41}, HAN_CONV_BAD_CODE, 0, 0x81, 0},
    {"euckr_low_trail", han_euckr_to_johab, {0xB0, 0x41}, HAN_CONV_BAD_CODE, 0, 0xB041, 0},
    {"euckr_lead_at_end", han_euckr_to_johab, {0xB0, 0xA1, 0xB0}, HAN_CONV_CUT_CODE, 2, 0xB0, 2},
    /* Johab files */
    {"johab_lead_at_end", han_johab_import, {'a', 0x88}, HAN_CONV_CUT_CODE, 1, 0x88, 1},
    {"johab_all_fill", han_johab_import, {0x84, 0x41}, HAN_CONV_BAD_CODE, 0, 0x8441, 0},
    {"johab_unassigned_final", han_johab_import, {0x88, 0x52}, HAN_CONV_BAD_CODE, 0, 0x8852, 0},
    {"johab_past_initials", han_johab_import, {0xD4, 0x61}, HAN_CONV_BAD_CODE, 0, 0xD461, 0},
    {"johab_row_4_jamo_cell", han_johab_import, {0xDA, 0xA1}, HAN_CONV_BAD_CODE, 0, 0xDAA1, 0},
    {"johab_empty_symbol_cell", han_johab_import, {0x88, 0x61, 0xD9, 0xE9}, HAN_CONV_BAD_CODE, 2, 0xD9E9, 2},
    {"johab_no_column", han_johab_import, {0xE0, 0x7F}, HAN_CONV_BAD_CODE, 0, 0xE07F, 0},
    /* Mixed strings out */
    {"to_cp949_lead_at_end", han_johab_to_cp949, {'a', 0x88}, HAN_CONV_CUT_CODE, 1, 0x88, 1},
    {"to_cp949_no_character", han_johab_to_cp949, {0x84, 0x41}, HAN_CONV_NO_UNICODE, 0, 0x8441, 0},
    {"to_cp949_lead_then_0", han_johab_to_cp949, {0x88, 0x00}, HAN_CONV_CUT_CODE, 0, 0x88, 0},
    {"to_euckr_extension", han_johab_to_euckr, {0x88, 0x61, 0x99, 0x74}, HAN_CONV_NO_KSX1001, 2, 0x9974, 2},
    {"to_cp949_circled_ieung_u", han_johab_to_cp949, {'a', 0xD9, 0xE8}, HAN_CONV_NO_CP949, 1, 0xD9E8, 1},
    {"to_cp949_empty_cell", han_johab_to_cp949, {0xD9, 0xE9}, HAN_CONV_NO_UNICODE, 0, 0xD9E9, 0},
    {"to_euckr_row_4_jamo_cell", han_johab_to_euckr, {0xDA, 0xA1}, HAN_CONV_NO_UNICODE, 0, 0xDAA1, 0},
};

class Cp949Bad : public testing::TestWithParam<BadCase> {};

TEST_P(Cp949Bad, StopAtTheFaultWithItsPlace)
{
    const BadCase& c = GetParam();
    Bytes out(c.in.size() + 1, 0xEE);
    const HanConvResult r = c.f(c.in.data(), c.in.size(), out.data(), out.size(), 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.length, c.kept);
    EXPECT_EQ(out[c.kept], 0); /* what came before stays a terminated string */
    char line[128];
    han_conv_describe(r, line, sizeof line);
    EXPECT_EQ(std::strchr(line, '\n'), nullptr);
    EXPECT_STRNE(line, "ok");
    /* Marking changes nothing for bytes that are no code. */
    if (c.status != HAN_CONV_NO_JOHAB_CODE && c.status != HAN_CONV_NO_KSX1001 && c.status != HAN_CONV_NO_CP949) {
        const HanConvResult m = c.f(c.in.data(), c.in.size(), out.data(), out.size(), HAN_CONV_FLAG_MARK);
        EXPECT_EQ(m.status, c.status);
        EXPECT_EQ(m.offset, c.offset);
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Cp949Bad, testing::ValuesIn(bad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* Symbols and hanja that the conversions once refused are read as their
 * codes. */
struct KsReadCase {
    const char* name;
    Conversion f;
    Bytes in;
    const char* out; /* hex */
};

const KsReadCase ks_read_cases[] = {
    {"cp949_hanja", han_cp949_to_johab, {0xB0, 0xA1, 0xCA, 0xA1}, "8861E031"},   /* 가伽 */
    {"cp949_symbol", han_cp949_to_johab, {0xA1, 0xA1}, "D931"},                  /* ideographic space */
    {"cp949_old_jamo", han_cp949_to_johab, {0xA4, 0xD5}, "DAD5"},                /* ㅥ */
    {"cp949_last_hanja", han_cp949_to_johab, {0xFD, 0xFE}, "F9FE"},              /* 詰 */
    {"euckr_circled_ieung_u", han_euckr_to_johab, {0xA2, 0xE8}, "D9E8"},         /* ㉾ */
    {"johab_hanja", han_johab_import, {0x88, 0x61, 0xE0, 0x31}, "8861E031"},
    {"johab_symbol_low_trail", han_johab_import, {0xD9, 0x34, 'x'}, "D93478"},  /* · then x */
    {"to_cp949_box", han_johab_to_cp949, {0xDB, 0xA3, 0xDB, 0xA1}, "A6A3A6A1"},  /* ┌─ */
    {"to_euckr_hanja", han_johab_to_euckr, {0xF7, 0xD3}, "F9D3"},                 /* 漢 */
};

class KsRead : public testing::TestWithParam<KsReadCase> {};

TEST_P(KsRead, SymbolsAndHanjaHaveTheirCodes)
{
    const KsReadCase& c = GetParam();
    const Converted r = convert(c.f, c.in);
    ASSERT_EQ(r.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(r.out), c.out);
    EXPECT_EQ(r.result.marked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, KsRead, testing::ValuesIn(ks_read_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* With the flag each character without a form in the target is one mark,
 * counted, and the text goes on: the characters outside KS X 1001 read
 * from UTF-8, the extension syllables written in EUC-KR, ㉾ written in
 * CP949. */
TEST(Cp949Convert, MarksAreCountedAndTheTextGoesOn)
{
    /* 한자 가 ★詰. in CP949: every character has its code. */
    const Bytes in = {0xC7, 0xD1, 0xC0, 0xDA, ' ', 0xB0, 0xA1, ' ', 0xA1, 0xDA, 0xFD, 0xFE, '.'};
    const Converted r = convert(han_cp949_to_johab, in, HAN_CONV_FLAG_MARK);
    ASSERT_EQ(r.result.status, HAN_CONV_OK);
    EXPECT_EQ(r.result.marked, 0u);
    const Converted back = convert(han_johab_to_cp949, r.out);
    ASSERT_EQ(back.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(back.out), hex(in));

    /* 가ก漢😀. from UTF-8: the Thai letter and the emoji are marked. */
    const char* u = "가ก漢😀.";
    const Converted from_utf8 = convert(utf8_to_johab, Bytes(u, u + std::strlen(u)), HAN_CONV_FLAG_MARK);
    ASSERT_EQ(from_utf8.result.status, HAN_CONV_OK);
    EXPECT_EQ(from_utf8.result.marked, 2u);
    EXPECT_EQ(hex(from_utf8.out), "88613FF7D33F2E");

    /* 똠 in EUC-KR and ㉾ in CP949. */
    const Converted euc = convert(han_johab_to_euckr, Bytes{0x99, 0x74, 0xD9, 0xE8}, HAN_CONV_FLAG_MARK);
    ASSERT_EQ(euc.result.status, HAN_CONV_OK);
    EXPECT_EQ(euc.result.marked, 1u);
    EXPECT_EQ(hex(euc.out), "3FA2E8");
    const Converted cp = convert(han_johab_to_cp949, Bytes{0x99, 0x74, 0xD9, 0xE8}, HAN_CONV_FLAG_MARK);
    ASSERT_EQ(cp.result.status, HAN_CONV_OK);
    EXPECT_EQ(cp.result.marked, 1u);
    EXPECT_EQ(hex(cp.out), hex(iconv_peer("CP949", "JOHAB", Bytes{0x99, 0x74}).out) + "3F");
}

TEST(Cp949Convert, MixedTextBothWays)
{
    /* "한글 Hangul 똠방각하 ㄱㅏ" in CP949: 똠 is an extension syllable. */
    const Peer cp = iconv_peer("CP949", "UTF-8", [] {
        const char* s = "한글 Hangul 똠방각하 ㄱㅏ\r\n";
        return Bytes(s, s + std::strlen(s));
    }());
    ASSERT_TRUE(cp.ok);
    const Converted mixed = convert(han_cp949_to_johab, cp.out);
    ASSERT_EQ(mixed.result.status, HAN_CONV_OK);
    char utf8[64];
    Bytes terminated = mixed.out;
    terminated.push_back(0);
    ASSERT_EQ(han_johab_to_utf8(terminated.data(), utf8, sizeof utf8).status, HAN_CONV_OK);
    EXPECT_STREQ(utf8, "한글 Hangul 똠방각하 ㄱㅏ\r\n");
    const Converted back = convert(han_johab_to_cp949, mixed.out);
    ASSERT_EQ(back.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(back.out), hex(cp.out));
    /* A 0 byte is text like any other. */
    const Converted zero = convert(han_cp949_to_johab, Bytes{'a', 0, 0xB0, 0xA1});
    ASSERT_EQ(zero.result.status, HAN_CONV_OK);
    EXPECT_EQ(hex(zero.out), "6100" "8861");
}

/* Long texts go 64 bytes at a time where they can: a text of every kind
 * of character in a fixed random order, as iconv converts it, in every
 * pair of codes; and a fault placed at every byte of a long run of KS X
 * 1001 characters is found there, whichever way the run was being read. */
TEST(Cp949Convert, LongTextsAsIconv)
{
    std::uint32_t seed = 7;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    /* Every KS X 1001 character but ㉾, which glibc's CP949 lacks. */
    std::vector<char32_t> ks;
    for (const KsCharacter& k : ks_repertoire())
        if (k.c != 0x327E)
            ks.push_back(k.c);
    Bytes utf8, euc_utf8;
    for (int k = 0; k < 30000; k++) {
        const std::uint32_t kind = next(14);
        char32_t c;
        if (kind < 2)
            c = " \n.,abcXYZ09"[next(12)];
        else if (kind < 3)
            c = 0x3131 + next(51);
        else if (kind < 8)
            c = 0xAC00 + next(11172);
        else if (kind < 10)
            c = 0xAC00 + next(3) * 28; /* runs of 가 개 갸, all in KS X 1001 */
        else
            c = ks[next(static_cast<std::uint32_t>(ks.size()))]; /* symbols and hanja */
        const Bytes one = utf8_of_any(c);
        utf8.insert(utf8.end(), one.begin(), one.end());
        if (iconv_peer("EUC-KR", "UTF-8", one).ok)
            euc_utf8.insert(euc_utf8.end(), one.begin(), one.end());
    }
    /* Both texts in every code, and each converted into each other code
     * (EUC-KR only the one without the extension syllables). */
    for (const Bytes* text : {&utf8, &euc_utf8}) {
        for (HanCode from : all_codes) {
            if (from == HAN_CODE_EUCKR && text == &utf8)
                continue;
            const Peer in = iconv_peer(han_code_name(from), "UTF-8", *text);
            ASSERT_TRUE(in.ok) << han_code_name(from);
            for (HanCode to : all_codes) {
                if (to == from || (to == HAN_CODE_EUCKR && text == &utf8))
                    continue;
                const Peer theirs = iconv_peer(han_code_name(to), han_code_name(from), in.out);
                ASSERT_TRUE(theirs.ok);
                Bytes ours;
                ASSERT_TRUE(convert_between(from, to, in.out, &ours)) << han_code_name(from) << " " << han_code_name(to);
                std::size_t at = 0;
                while (at < ours.size() && at < theirs.out.size() && ours[at] == theirs.out[at])
                    at++;
                EXPECT_TRUE(ours == theirs.out) << han_code_name(from) << " to " << han_code_name(to) << " differ at "
                                                << at << " of " << ours.size() << "/" << theirs.out.size();
            }
        }
    }

    /* 300 characters of KS X 1001 (mostly common syllables, some symbols
     * and hanja) and a space every so often, then a fault. */
    Bytes run;
    for (int k = 0; k < 300; k++) {
        if (next(3) == 0) {
            const Bytes one = iconv_peer("CP949", "UTF-8", utf8_of_any(ks[next(static_cast<std::uint32_t>(ks.size()))])).out;
            run.insert(run.end(), one.begin(), one.end());
        } else {
            run.push_back(static_cast<std::uint8_t>(0xB0 + next(25)));
            run.push_back(static_cast<std::uint8_t>(0xA1 + next(94)));
        }
        if (next(7) == 0)
            run.push_back(' ');
    }
    const Converted run_johab = convert(han_cp949_to_johab, run);
    ASSERT_EQ(run_johab.result.status, HAN_CONV_OK);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < run.size(); i += run[i] >= 0x80 ? 2 : 1)
        starts.push_back(i);
    for (std::size_t at : starts) {
        Bytes bad = run;
        bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(at), 0x80);
        const Converted r = convert(han_cp949_to_johab, bad);
        ASSERT_EQ(r.result.status, HAN_CONV_BAD_CODE) << at;
        ASSERT_EQ(r.result.offset, at);
        ASSERT_TRUE(std::equal(r.out.begin(), r.out.end(), run_johab.out.begin())) << at;
        ASSERT_EQ(r.out.size(), at);
        /* The way back meets an extension syllable (똠) there. */
        Bytes back_bad = run_johab.out;
        back_bad.insert(back_bad.begin() + static_cast<std::ptrdiff_t>(at), {0x99, 0x74});
        const Converted e = convert(han_johab_to_euckr, back_bad);
        ASSERT_EQ(e.result.status, HAN_CONV_NO_KSX1001) << at;
        ASSERT_EQ(e.result.offset, at);
        ASSERT_TRUE(std::equal(e.out.begin(), e.out.end(), run.begin())) << at;
        const Converted m = convert(han_johab_to_cp949, back_bad);
        ASSERT_EQ(m.result.status, HAN_CONV_OK) << at;
    }
}

/* A full output buffer ends every conversion without writing past it; run
 * under AddressSanitizer the buffers are exactly out_size long. */
TEST(Cp949Convert, SmallBuffersAreNeverOverrun)
{
    const Bytes cp949 = {'a', 0xC7, 0xD1, 0x8C, 0x63, 0xCA, 0xA1, 'z'};
    const Bytes johab = {'a', 0xD0, 0x65, 0x99, 0x74, 'z'};
    const Bytes euckr = {'a', 0xC7, 0xD1, 'z'};
    const Bytes utf8 = {'a', 0xED, 0x95, 0x9C, 'z'};
    struct Run {
        Conversion f;
        const Bytes* in;
        std::uint8_t flags;
    };
    const Run runs[] = {
        {han_cp949_to_johab, &cp949, HAN_CONV_FLAG_MARK}, {han_euckr_to_johab, &euckr, 0},
        {han_johab_import, &johab, 0},                    {han_johab_to_cp949, &johab, 0},
        {han_johab_to_euckr, &johab, HAN_CONV_FLAG_MARK}, {utf8_to_johab, &utf8, 0},
    };
    for (const Run& run : runs) {
        const Converted full = convert(run.f, *run.in, run.flags);
        for (std::size_t size = 0; size <= full.result.length + 1; size++) {
            Bytes out(size, 0xEE);
            const HanConvResult r = run.f(run.in->data(), run.in->size(), out.data(), size, run.flags);
            if (size > full.result.length) {
                EXPECT_EQ(r.status, full.result.status) << hex(*run.in) << " " << size;
            } else {
                EXPECT_EQ(r.status, HAN_CONV_NO_ROOM) << hex(*run.in) << " " << size;
                if (size > 0) {
                    EXPECT_EQ(out[r.length < size ? r.length : size - 1], 0);
                }
            }
            if (r.status == HAN_CONV_NO_ROOM && size > 0) {
                EXPECT_EQ(std::memcmp(out.data(), full.out.data(), r.length), 0);
            }
        }
    }
}

/* ---- guessing the code ---- */

struct GuessCase {
    const char* name;
    Bytes text;
    HanCode code;
};

const GuessCase guess_cases[] = {
    {"empty", {}, HAN_CODE_UTF8},
    {"ascii", {'H', 'i', '\n'}, HAN_CODE_UTF8},
    {"utf8_korean", {0xED, 0x95, 0x9C, 0xEA, 0xB8, 0x80}, HAN_CODE_UTF8},          /* 한글 */
    {"cp949_korean", {0xC7, 0xD1, 0xB1, 0xDB}, HAN_CODE_CP949},                    /* 한글 */
    {"johab_korean", {0xD0, 0x65, 0x8B, 0x69}, HAN_CODE_JOHAB},                    /* 한글 */
    {"cp949_extension", {0x8C, 0x63}, HAN_CODE_CP949},                             /* 똠 */
    /* Trail 0x7B is Johab's (final ㅌ), never CP949's: 같. */
    {"johab_only_trail", {0x88, 0x7B}, HAN_CODE_JOHAB},
    /* Both read one syllable: 0x8861 is 가 in Johab and 갽 in CP949. */
    {"tie_goes_to_cp949", {0x88, 0x61}, HAN_CODE_CP949},
    /* CP949 reads the jamo ㄱ, Johab the syllable 뱌: Johab has more. */
    {"more_syllables_in_johab", {0xA4, 0xA1}, HAN_CODE_JOHAB},
    /* CP949 reads a hanja, Johab the syllable 퉤; a hanja is read as well
     * as a syllable, so it is a tie. */
    {"hanja_ties_with_a_syllable", {0xCA, 0xC1}, HAN_CODE_CP949},
    /* The same for a symbol: ★ against 뫜. */
    {"symbol_ties_with_a_syllable", {0xA1, 0xDA}, HAN_CODE_CP949},
    /* Johab's hanja and symbols are no CP949 code (trail bytes 31-40). */
    {"johab_hanja", {0xE0, 0x31, 0xD9, 0x34}, HAN_CODE_JOHAB},
    /* CP949 reads the syllable 갂, Johab the jamo ㄱ. */
    {"more_syllables_in_cp949", {0x88, 0x41}, HAN_CODE_CP949},
    /* Neither reads it all: CP949 stops at the 0x80, Johab at once. */
    {"cp949_reads_further", {0xC7, 0xD1, 0x80}, HAN_CODE_CP949},
    {"johab_reads_further", {0xD0, 0x65, 0xD0, 0x65, 0xFF}, HAN_CODE_JOHAB},
    /* UTF-8 that is cut is not UTF-8. */
    {"cut_utf8", {0xEA, 0xB0}, HAN_CODE_CP949}, /* a hanja in either code: a tie */
};

class CodeGuess : public testing::TestWithParam<GuessCase> {};

TEST_P(CodeGuess, PicksTheCodeThatReadsIt)
{
    const GuessCase& c = GetParam();
    EXPECT_STREQ(han_code_name(han_code_guess(c.text.data(), c.text.size())), han_code_name(c.code));
}

INSTANTIATE_TEST_SUITE_P(Texts, CodeGuess, testing::ValuesIn(guess_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* A real sentence in each code, written by iconv, is guessed right. */
TEST(CodeGuessIconv, SentencesInEachCode)
{
    const char* s = "다람쥐 헌 쳇바퀴에 타고파. 똠방각하와 꽹과리!\n";
    const Bytes u(s, s + std::strlen(s));
    const struct {
        const char* name;
        HanCode code;
    } codes[] = {{"UTF-8", HAN_CODE_UTF8}, {"CP949", HAN_CODE_CP949}, {"JOHAB", HAN_CODE_JOHAB}};
    for (const auto& c : codes) {
        const Peer p = iconv_peer(c.name, "UTF-8", u);
        ASSERT_TRUE(p.ok);
        EXPECT_STREQ(han_code_name(han_code_guess(p.out.data(), p.out.size())), c.name);
        const Converted mixed = convert([](const std::uint8_t* in, std::size_t n, std::uint8_t* out,
                                           std::size_t size, std::uint8_t flags) {
            return han_code_to_johab(han_code_guess(in, n), in, n, out, size, flags);
        }, p.out);
        EXPECT_EQ(mixed.result.status, HAN_CONV_OK) << c.name;
        EXPECT_EQ(hex(mixed.out), hex(iconv_peer("JOHAB", "UTF-8", u).out)) << c.name;
    }
}

} // namespace
