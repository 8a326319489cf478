// hanjadic.cpp - HANJA.DIC, the dictionary of the line editor's Hanja key,
// from libhangul's lists.
//
//   hf_hanjadic --hanja hanja.txt --symbols mssymbol.txt -o HANJA.DIC
//
// Both lists have lines "key:value:comment" ('#' starts a comment line),
// the values of a key most frequent first.  The dictionary keeps, from the
// hanja list, the keys that are single syllables and of their values the
// single characters KS X 1001 has (hanja, as it happens), with the comment
// as the meaning; from the symbol list, the keys that are lone consonants
// (ㄱ...ㅎ) and the values KS X 1001 has, the symbols grouped under each.
// Each key's candidates stay in the list's own order.  The layout is
// hanja_dic.h's; the file is written whole or not at all.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files/files.h"
#include "hangul/hangul.h"
#include "report/report.h"

namespace {

struct DicCandidate {
    JohabCode code;
    std::vector<std::uint8_t> meaning; /* a mixed string, at most 255 bytes */
};

typedef std::map<JohabCode, std::vector<DicCandidate>> DicKeys;

/* dic_one_character:
 *  the one character a UTF-8 field holds, 0 when it holds none or more.
 */
char32_t dic_one_character(const std::string& field)
{
    char32_t c = 0;
    const std::size_t n = han_utf8_next(reinterpret_cast<const unsigned char*>(field.c_str()), &c);
    return n != 0 && n == field.size() ? c : 0;
}

/* dic_meaning:
 *  a comment as a mixed string: what has no Johab form marked, cut at a
 *  character to at most 255 bytes.
 */
std::vector<std::uint8_t> dic_meaning(const std::string& comment)
{
    std::vector<std::uint8_t> out(comment.size() + 1);
    const HanConvResult r = han_code_to_johab(HAN_CODE_UTF8, reinterpret_cast<const std::uint8_t*>(comment.data()),
                                              comment.size(), out.data(), out.size(), HAN_CONV_FLAG_MARK);
    out.resize(r.status == HAN_CONV_OK ? r.length : 0);
    std::size_t keep = 0;
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t n = out[i] >= 0x80 ? 2 : 1;
        if (i + n > 255)
            break;
        i += n;
        keep = i;
    }
    out.resize(keep);
    return out;
}

/* dic_read_list:
 *  the keys of one list that `wanted` takes, and their candidates; false
 *  with the reason when the file cannot be read.
 */
template <typename Wanted>
bool dic_read_list(const std::string& path, Wanted wanted, DicKeys* keys, std::string* why)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = "cannot open " + path;
        return false;
    }
    std::string line;
    char chunk[1024];
    while (std::fgets(chunk, sizeof chunk, f)) {
        line += chunk;
        if (line.empty() || (line.back() != '\n' && !std::feof(f)))
            continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        if (!line.empty() && line[0] != '#' && b != std::string::npos) {
            const char32_t key = dic_one_character(line.substr(0, a));
            const char32_t value = dic_one_character(line.substr(a + 1, b - a - 1));
            const JohabCode key_code = han_johab_from_unicode(key), code = han_johab_from_unicode(value);
            const JohabKind kind = johab_kind(code);
            if (wanted(key) && code != 0 && kind != JOHAB_SYLLABLE)
                (*keys)[key_code].push_back(DicCandidate{code, dic_meaning(line.substr(b + 1))});
        }
        line.clear();
    }
    const bool read = !std::ferror(f);
    std::fclose(f);
    if (!read)
        *why = "cannot read " + path;
    return read;
}

void dic_put16(std::vector<std::uint8_t>* out, std::uint32_t v)
{
    out->push_back(static_cast<std::uint8_t>(v));
    out->push_back(static_cast<std::uint8_t>(v >> 8));
}

void dic_put32(std::vector<std::uint8_t>* out, std::uint32_t v)
{
    dic_put16(out, v & 0xFFFF);
    dic_put16(out, v >> 16);
}

} // namespace

int main(int argc, char** argv)
{
    report_set_name("hf_hanjadic");
    std::string hanja, symbols, out;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--hanja" && i + 1 < argc)
            hanja = argv[++i];
        else if (a == "--symbols" && i + 1 < argc)
            symbols = argv[++i];
        else if (a == "-o" && i + 1 < argc)
            out = argv[++i];
        else
            return report_usage("usage: hf_hanjadic --hanja hanja.txt --symbols mssymbol.txt -o HANJA.DIC");
    }
    if (hanja.empty() || symbols.empty() || out.empty())
        return report_usage("usage: hf_hanjadic --hanja hanja.txt --symbols mssymbol.txt -o HANJA.DIC");

    DicKeys keys;
    std::string why;
    if (!dic_read_list(hanja, [](char32_t k) { return k >= 0xAC00 && k <= 0xD7A3; }, &keys, &why) ||
        !dic_read_list(symbols, [](char32_t k) { return k >= 0x3131 && k <= 0x314E; }, &keys, &why))
        return report_fail("%s", why.c_str());
    if (keys.empty())
        return report_fail("%s and %s hold no key with a character of KS X 1001", hanja.c_str(), symbols.c_str());
    if (keys.size() > HAN_DIC_MAX_KEYS)
        return report_fail("%zu keys, more than the %u a dictionary holds", keys.size(),
                           static_cast<unsigned>(HAN_DIC_MAX_KEYS));

    /* The entries, then the index over them, then the header. */
    std::vector<std::uint8_t> entries, index;
    std::size_t candidates = 0, hanja_count = 0, syllable_keys = 0;
    for (const auto& [key, list] : keys) {
        const std::size_t start = entries.size();
        for (const DicCandidate& c : list) {
            entries.push_back(static_cast<std::uint8_t>(c.code >> 8));
            entries.push_back(static_cast<std::uint8_t>(c.code & 0xFF));
            entries.push_back(static_cast<std::uint8_t>(c.meaning.size()));
            entries.insert(entries.end(), c.meaning.begin(), c.meaning.end());
            hanja_count += johab_kind(c.code) == JOHAB_HANJA;
        }
        if (entries.size() - start > HAN_DIC_MAX_ENTRY_BYTES)
            return report_fail("the entries of one key take %zu bytes, more than the %u a lookup reads",
                               entries.size() - start, static_cast<unsigned>(HAN_DIC_MAX_ENTRY_BYTES));
        dic_put16(&index, key);
        dic_put16(&index, static_cast<std::uint32_t>(list.size()));
        dic_put32(&index, static_cast<std::uint32_t>(start));
        candidates += list.size();
        syllable_keys += johab_kind(key) == JOHAB_SYLLABLE;
    }
    std::vector<std::uint8_t> file(HAN_DIC_MAGIC, HAN_DIC_MAGIC + 4);
    dic_put16(&file, HAN_DIC_VERSION);
    dic_put16(&file, static_cast<std::uint32_t>(keys.size()));
    dic_put32(&file, static_cast<std::uint32_t>(entries.size()));
    dic_put32(&file, 0);
    file.insert(file.end(), index.begin(), index.end());
    file.insert(file.end(), entries.begin(), entries.end());
    if (!files_write(out, file.data(), file.size(), &why))
        return report_fail("%s", why.c_str());
    std::printf("HANJA.DIC: %zu keys (%zu syllables, %zu consonants), %zu candidates (%zu hanja, %zu symbols), "
                "%zu bytes\n",
                keys.size(), syllable_keys, keys.size() - syllable_keys, candidates, hanja_count,
                candidates - hanja_count, file.size());
    return 0;
}
