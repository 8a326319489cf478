// cmd_johab.cpp - `hanframe johab encode TEXT` / `hanframe johab decode HEX`.
//
// encode prints the mixed-string bytes of UTF-8 text as hex, two digits a
// byte, a space between bytes ("한A" gives "D0 65 41"); decode takes such
// hex (spaces optional, several arguments joined) and prints the UTF-8.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

/* johab_hex_digit:
 *  Value of a hex digit, -1 for anything else.
 */
int johab_hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* johab_encode:
 *  Prints the Johab bytes of the UTF-8 text.
 */
int johab_encode(const char* text)
{
    std::vector<std::uint8_t> out(std::strlen(text) + 1);
    const HanConvResult r = han_utf8_to_johab(text, out.data(), out.size());
    if (r.status != HAN_CONV_OK) {
        char why[128];
        han_conv_describe(r, why, sizeof why);
        return report_fail("%s", why);
    }
    for (std::size_t i = 0; i < r.length; i++)
        std::printf(i ? " %02X" : "%02X", out[i]);
    std::printf("\n");
    return 0;
}

/* johab_decode:
 *  Prints the UTF-8 of the Johab bytes given in hex over argv[first..].
 */
int johab_decode(int argc, char** argv, int first)
{
    std::vector<std::uint8_t> bytes;
    int high = -1;
    for (int a = first; a < argc; a++) {
        for (const char* p = argv[a]; *p; p++) {
            if (*p == ' ' || *p == ',' || *p == '\t')
                continue;
            const int d = johab_hex_digit(*p);
            if (d < 0)
                return report_usage("'%c' is not a hex digit", *p);
            if (high < 0) {
                high = d;
                continue;
            }
            if (high * 16 + d == 0)
                return report_usage("byte 00 at byte %zu would end the text", bytes.size());
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0)
        return report_usage("odd number of hex digits");
    bytes.push_back(0);
    std::vector<char> out(bytes.size() / 2 * HAN_UTF8_PER_CODE + 2);
    const HanConvResult r = han_johab_to_utf8(bytes.data(), out.data(), out.size());
    if (r.status != HAN_CONV_OK) {
        char why[128];
        han_conv_describe(r, why, sizeof why);
        return report_fail("%s", why);
    }
    std::printf("%s\n", out.data());
    return 0;
}

/* johab_run:
 *  Dispatches on encode or decode.
 */
int johab_run(int argc, char** argv)
{
    if (argc >= 3 && !std::strcmp(argv[1], "encode")) {
        if (argc > 3)
            return report_usage("encode takes one TEXT argument (quote it)");
        return johab_encode(argv[2]);
    }
    if (argc >= 3 && !std::strcmp(argv[1], "decode"))
        return johab_decode(argc, argv, 2);
    return report_usage("usage: hanframe johab encode TEXT | hanframe johab decode HEX");
}

const HfCommandRegistrar johab_command({"johab", "encode TEXT | decode HEX",
                                        "UTF-8 text to Johab bytes in hex, and back",
                                        johab_run});

} // namespace
