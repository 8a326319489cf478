// cmd_iconv.cpp - `hanframe iconv -f FROM -t TO [FILE...]`: text between
// UTF-8, CP949, EUC-KR and Johab, with the toolkit's own conversions.
//
// It keeps to iconv's conventions: code names in any case (UTF-8, CP949 or
// UHC, EUC-KR, JOHAB), standard input when no file is named ("-" names it
// too), standard output unless -o FILE, -l lists the codes.  Each file is
// read whole and converted through the toolkit's mixed string, so what it
// carries is what the toolkit knows: ASCII, the 11172 syllables and every
// character of KS X 1001 (its jamo, symbols and hanja).  Without -c the first character with no form on that
// road, or the first bytes that are no code, end the conversion with one
// line naming the file and the byte; what came before is written.  With -c
// such characters and bytes are left out, one line on standard error
// counts them, and the exit status is 1.  Exit status 0 when everything was
// converted, 1 otherwise.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "files/files.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

const char* const ICONV_USAGE = "-f FROM -t TO [-c] [-o FILE] [FILE...]  |  -l";


/* iconv_fault_length:
 *  how many input bytes -c leaves out at a fault: the whole character when
 *  it has no form, one byte of bytes that are no code.
 */
std::size_t iconv_fault_length(HanCode from, const HanConvResult& r, const std::uint8_t* in, std::size_t len)
{
    const std::size_t at = r.offset;
    if (r.status != HAN_CONV_NO_JOHAB && r.status != HAN_CONV_NO_JOHAB_CODE)
        return 1;
    if (from != HAN_CODE_UTF8)
        return 2;
    std::size_t n = 1;
    while (at + n < len && n < 4 && (in[at + n] & 0xC0) == 0x80)
        n++;
    return n;
}

struct IconvOutcome {
    bool failed;           /* stopped at a fault (without -c) */
    HanConvResult fault;   /* that fault, its offset in the input; or where
                              the room given ran out */
    std::size_t omitted;   /* characters and bytes left out (with -c) */
};

/* iconv_decode:
 *  the input as a mixed string (embedded 0 bytes included), at most limit
 *  bytes of it; with omit, faults are left out and counted.
 */
IconvOutcome iconv_decode(HanCode from, const std::vector<std::uint8_t>& in, bool omit, std::size_t limit,
                          std::vector<std::uint8_t>* mixed)
{
    IconvOutcome outcome = {false, {}, 0};
    mixed->assign(in.size() + 1, 0);
    std::size_t i = 0, o = 0;
    while (i <= in.size()) {
        const std::size_t room = limit - o + 1 < in.size() + 1 - o ? limit - o + 1 : in.size() + 1 - o;
        HanConvResult r = han_code_to_johab(from, in.data() + i, in.size() - i, mixed->data() + o, room, 0);
        o += r.length;
        r.offset += i;
        if (r.status == HAN_CONV_NO_ROOM)
            outcome.fault = r;
        if (r.status == HAN_CONV_OK || r.status == HAN_CONV_NO_ROOM)
            break;
        if (!omit) {
            outcome.failed = true;
            outcome.fault = r;
            break;
        }
        outcome.omitted++;
        i = r.offset + iconv_fault_length(from, r, in.data(), in.size());
    }
    mixed->resize(o);
    return outcome;
}

/* iconv_encode:
 *  the mixed string in the target code.  Only EUC-KR and CP949 lack some
 *  of its characters (the syllables outside KS X 1001; ㉾, which glibc's
 *  CP949 lacks); a fault's offset is its place in the mixed string.
 */
IconvOutcome iconv_encode(HanCode to, const std::vector<std::uint8_t>& mixed, bool omit,
                          std::vector<std::uint8_t>* out)
{
    IconvOutcome outcome = {false, {}, 0};
    out->assign(mixed.size() / 2 * HAN_UTF8_PER_CODE + mixed.size() % 2 + 1, 0);
    std::size_t o = 0;
    if (to == HAN_CODE_JOHAB) {
        std::copy(mixed.begin(), mixed.end(), out->begin());
        o = mixed.size();
    } else if (to == HAN_CODE_UTF8) {
        /* han_johab_to_utf8 stops at a 0 byte: the text goes over in
         * pieces, each 0 byte copied between them. */
        std::vector<std::uint8_t> piece;
        for (std::size_t i = 0; i <= mixed.size(); i++) {
            if (i < mixed.size() && mixed[i] != 0) {
                piece.push_back(mixed[i]);
                continue;
            }
            piece.push_back(0);
            const HanConvResult r = han_johab_to_utf8(piece.data(), reinterpret_cast<char*>(out->data() + o),
                                                      out->size() - o);
            o += r.length;
            if (i < mixed.size())
                (*out)[o++] = 0;
            piece.clear();
        }
    } else {
        std::size_t i = 0;
        while (i < mixed.size()) {
            const HanConvResult r =
                to == HAN_CODE_CP949
                    ? han_johab_to_cp949(mixed.data() + i, mixed.size() - i, out->data() + o, out->size() - o, 0)
                    : han_johab_to_euckr(mixed.data() + i, mixed.size() - i, out->data() + o, out->size() - o, 0);
            o += r.length;
            if (r.status == HAN_CONV_OK)
                break;
            if (!omit) {
                outcome.failed = true;
                outcome.fault = r;
                outcome.fault.offset += i;
                break;
            }
            outcome.omitted++;
            i += r.offset + 2;
        }
    }
    out->resize(o);
    return outcome;
}

/* iconv_convert:
 *  one input converted and written; false after its fault's line.
 */
bool iconv_convert(const std::string& name, const std::vector<std::uint8_t>& in, HanCode from, HanCode to,
                   bool omit, std::FILE* out, std::vector<std::uint8_t>* kept, std::size_t* omitted)
{
    std::vector<std::uint8_t> mixed, bytes;
    const IconvOutcome dec = iconv_decode(from, in, omit, in.size(), &mixed);
    const IconvOutcome enc = iconv_encode(to, mixed, omit, &bytes);
    *omitted += dec.omitted + enc.omitted;
    HanConvResult fault = dec.fault;
    bool failed = dec.failed;
    if (enc.failed) {
        /* The first fault of the whole road: the encoder's, found at its
         * place in the mixed string; its place in the input is where the
         * decoder, given no more room than that, stops. */
        std::vector<std::uint8_t> prefix;
        fault = enc.fault;
        fault.offset = iconv_decode(from, in, omit, enc.fault.offset, &prefix).fault.offset;
        failed = true;
    }
    if (kept)
        kept->insert(kept->end(), bytes.begin(), bytes.end());
    else if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        report_fail("cannot write the output");
        return false;
    }
    if (failed) {
        char why[160];
        han_conv_describe(fault, why, sizeof why);
        report_fail("%s: cannot convert: %s", name.c_str(), why);
        return false;
    }
    return true;
}

int iconv_run(int argc, char** argv)
{
    const char *from_name = nullptr, *to_name = nullptr, *out_path = nullptr;
    bool omit = false, list = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "-f" && has_value) {
            from_name = argv[++i];
        } else if (a.rfind("--from-code=", 0) == 0) {
            from_name = argv[i] + 12;
        } else if (a == "-t" && has_value) {
            to_name = argv[++i];
        } else if (a.rfind("--to-code=", 0) == 0) {
            to_name = argv[i] + 10;
        } else if (a == "-o" && has_value) {
            out_path = argv[++i];
        } else if (a.rfind("--output=", 0) == 0) {
            out_path = argv[i] + 9;
        } else if (a == "-c") {
            omit = true;
        } else if (a == "-l" || a == "--list") {
            list = true;
        } else if (a == "-" || a.empty() || a[0] != '-') {
            files.push_back(a);
        } else {
            return report_usage("unknown or incomplete option '%s' (usage: hanframe iconv %s)", argv[i],
                           ICONV_USAGE);
        }
    }
    if (list) {
        std::printf("UTF-8, UTF8\nCP949, UHC\nEUC-KR, EUCKR\nJOHAB\n");
        return 0;
    }
    HanCode from, to;
    if (!from_name || !to_name)
        return report_usage("usage: hanframe iconv %s", ICONV_USAGE);
    if (!han_code_from_name(from_name, &from))
        return report_usage("conversion from '%s' is not supported (hanframe iconv -l lists the codes)",
                       from_name);
    if (!han_code_from_name(to_name, &to))
        return report_usage("conversion to '%s' is not supported (hanframe iconv -l lists the codes)", to_name);
    if (files.empty())
        files.push_back("-");

    /* To standard output the text goes as it is converted, as far as it
     * converts; a file named by -o is written once, whole, and only after
     * a run without a fault: a failed run leaves it as it was. */
    std::vector<std::uint8_t> kept;
    std::vector<std::uint8_t>* to_file = out_path ? &kept : nullptr;
    bool ok = true;
    std::size_t omitted = 0;
    for (const std::string& file : files) {
        std::vector<std::uint8_t> in;
        if (!(file == "-" ? files_read_stream(stdin, &in) : files_read(file, &in))) {
            report_fail("cannot open input file %s: %s", file.c_str(), std::strerror(errno));
            ok = false;
            break;
        }
        if (!iconv_convert(file == "-" ? "standard input" : file, in, from, to, omit, stdout, to_file, &omitted)) {
            ok = false;
            break;
        }
    }
    if (omitted > 0)
        report_fail("left out what could not be converted: %zu character(s) or byte(s)", omitted);
    if (out_path && ok) {
        std::string error;
        if (!files_write(out_path, kept.data(), kept.size(), &error)) {
            report_fail("%s", error.c_str());
            ok = false;
        }
    } else if (!out_path && std::fflush(stdout) != 0) {
        report_fail("cannot write the output");
        ok = false;
    }
    return ok && omitted == 0 ? 0 : 1;
}

const HfCommandRegistrar iconv_command({"iconv", ICONV_USAGE,
                                        "convert text between UTF-8, CP949 (UHC), EUC-KR and JOHAB, as iconv does",
                                        iconv_run});

} // namespace
