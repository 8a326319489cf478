// hanjadic.cpp - HANJA.DIC and WORDS.DIC, the dictionaries of the line
// editor's Hanja key, from libhangul's lists.
//
//   hf_hanjadic --hanja hanja.txt --symbols mssymbol.txt -o HANJA.DIC
//   hf_hanjadic --hanja hanja.txt --words -o WORDS.DIC
//
// Both lists have lines "key:value:comment" ('#' starts a comment line),
// the values of a key most frequent first.  The dictionary keeps, from the
// hanja list, the keys that are single syllables and of their values the
// single characters KS X 1001 has (hanja, as it happens), with the comment
// as the meaning; from the symbol list, the keys that are lone consonants
// (ㄱ...ㅎ) and the values KS X 1001 has, the symbols grouped under each.
// Each key's candidates stay in the list's own order.  The layout is
// hanja_dic.h's; the file is written whole or not at all.  With --words the
// tool writes the word dictionary instead (hanja_words.h): from the hanja
// list, the keys of two syllables or more and the values whose every
// character KS X 1001 has, whatever their length.
#include <algorithm>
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

/* dic_each_entry:
 *  calls entry(key, value, meaning) for each line KEY:VALUE:MEANING of a
 *  list (lines of any length, CR LF or LF; comments and other lines passed
 *  over); false with the reason when the file cannot be read.
 */
template <typename Entry>
bool dic_each_entry(const std::string& path, std::string* why, Entry entry)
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
        if (!line.empty() && line[0] != '#' && b != std::string::npos)
            entry(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
        line.clear();
    }
    const bool read = !std::ferror(f);
    std::fclose(f);
    if (!read)
        *why = "cannot read " + path;
    return read;
}

/* dic_read_list:
 *  the keys of one list that `wanted` takes, and their candidates; false
 *  with the reason when the file cannot be read.
 */
template <typename Wanted>
bool dic_read_list(const std::string& path, Wanted wanted, DicKeys* keys, std::string* why)
{
    return dic_each_entry(path, why, [&](const std::string& k, const std::string& v, const std::string& meaning) {
        const char32_t key = dic_one_character(k);
        const JohabCode key_code = han_johab_from_unicode(key), code = han_johab_from_unicode(dic_one_character(v));
        if (wanted(key) && code != 0 && johab_kind(code) != JOHAB_SYLLABLE)
            (*keys)[key_code].push_back(DicCandidate{code, dic_meaning(meaning)});
    });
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

/* ---- the word dictionary ---- */

/* A word's candidates: the texts as mixed strings, with their meanings. */
struct WordCandidate {
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> meaning;
};
typedef std::map<std::vector<std::uint8_t>, std::vector<WordCandidate>> WordKeys;

/* words_johab:
 *  a UTF-8 field as a mixed string; false when a character of it has no
 *  Johab form, or when it is no field a word dictionary takes.
 */
bool words_johab(const std::string& field, std::vector<std::uint8_t>* out)
{
    out->assign(field.size() * 2 + 1, 0);
    const HanConvResult r = han_code_to_johab(HAN_CODE_UTF8, reinterpret_cast<const std::uint8_t*>(field.data()),
                                              field.size(), out->data(), out->size(), 0);
    if (r.status != HAN_CONV_OK)
        return false;
    out->resize(r.length);
    return true;
}

/* words_is_key:
 *  whether a mixed string is a word's key: two syllables or more, every
 *  character a syllable or a lone jamo, no longer than a key may be.
 */
bool words_is_key(const std::vector<std::uint8_t>& key)
{
    if (key.size() < 4 || key.size() % 2 != 0 || key.size() > 2u * HAN_WORDS_MAX_SYLLABLES)
        return false;
    for (std::size_t i = 0; i < key.size(); i += 2) {
        const JohabKind kind = johab_kind(static_cast<JohabCode>(key[i] << 8 | key[i + 1]));
        if (kind != JOHAB_SYLLABLE && kind != JOHAB_JAMO)
            return false;
    }
    return true;
}

/* words_read:
 *  the words of the hanja list and their candidates; false with the reason
 *  when the file cannot be read.
 */
bool words_read(const std::string& path, WordKeys* keys, std::size_t* dropped, std::string* why)
{
    return dic_each_entry(path, why, [&](const std::string& k, const std::string& v, const std::string& meaning) {
        std::vector<std::uint8_t> key, text;
        if (!words_johab(k, &key) || !words_is_key(key))
            return;
        if (words_johab(v, &text) && !text.empty() && text.size() <= 255)
            (*keys)[key].push_back(WordCandidate{text, dic_meaning(meaning)});
        else
            ++*dropped;
    });
}

/* words_entry:
 *  a word's entry as a block holds it.
 */
std::vector<std::uint8_t> words_entry(const std::vector<std::uint8_t>& key, const std::vector<WordCandidate>& list)
{
    std::vector<std::uint8_t> e;
    e.push_back(static_cast<std::uint8_t>(key.size()));
    e.insert(e.end(), key.begin(), key.end());
    e.push_back(static_cast<std::uint8_t>(list.size()));
    for (const WordCandidate& c : list) {
        e.push_back(static_cast<std::uint8_t>(c.text.size()));
        e.insert(e.end(), c.text.begin(), c.text.end());
        e.push_back(static_cast<std::uint8_t>(c.meaning.size()));
        e.insert(e.end(), c.meaning.begin(), c.meaning.end());
    }
    return e;
}

/* words_write:
 *  WORDS.DIC from the words: entries packed into blocks in key order, each
 *  block's first key in the index; 0, or 1 with the error printed.
 */
int words_write(const WordKeys& keys, std::size_t dropped, const std::string& out)
{
    std::vector<std::uint8_t> index, blocks, block;
    std::size_t longest = 0, candidates = 0, block_count = 0;
    auto close_block = [&]() {
        block.resize(HAN_WORDS_BLOCK, 0);
        blocks.insert(blocks.end(), block.begin(), block.end());
        block.clear();
        block_count++;
    };
    for (const auto& [key, list] : keys) {
        if (list.size() > 255)
            return report_fail("a word has %zu candidates, more than the 255 an entry holds", list.size());
        const std::vector<std::uint8_t> entry = words_entry(key, list);
        if (entry.size() > HAN_WORDS_BLOCK)
            return report_fail("a word's entry takes %zu bytes, more than a block's %u", entry.size(),
                               static_cast<unsigned>(HAN_WORDS_BLOCK));
        if (block.size() + entry.size() > HAN_WORDS_BLOCK)
            close_block();
        if (block.empty()) {
            std::vector<std::uint8_t> record(HAN_WORDS_INDEX_RECORD, 0);
            record[0] = static_cast<std::uint8_t>(key.size());
            std::copy(key.begin(), key.end(), record.begin() + 1);
            index.insert(index.end(), record.begin(), record.end());
        }
        block.insert(block.end(), entry.begin(), entry.end());
        longest = std::max(longest, key.size() / 2);
        candidates += list.size();
    }
    if (!block.empty())
        close_block();
    std::vector<std::uint8_t> file(HAN_WORDS_MAGIC, HAN_WORDS_MAGIC + 4);
    dic_put16(&file, HAN_WORDS_VERSION);
    dic_put16(&file, static_cast<std::uint32_t>(longest));
    dic_put32(&file, static_cast<std::uint32_t>(keys.size()));
    dic_put32(&file, static_cast<std::uint32_t>(block_count));
    dic_put16(&file, HAN_WORDS_BLOCK);
    file.resize(HAN_WORDS_HEADER_SIZE, 0);
    file.insert(file.end(), index.begin(), index.end());
    file.insert(file.end(), blocks.begin(), blocks.end());
    std::string why;
    if (!files_write(out, file.data(), file.size(), &why))
        return report_fail("%s", why.c_str());
    std::printf("WORDS.DIC: %zu words, %zu candidates (%zu left out: no KS X 1001 form), the longest %zu "
                "syllables, %zu blocks, %zu bytes\n",
                keys.size(), candidates, dropped, longest, block_count, file.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    report_set_name("hf_hanjadic");
    const char* const usage =
        "usage: hf_hanjadic --hanja hanja.txt --symbols mssymbol.txt -o HANJA.DIC, or --hanja hanja.txt --words -o "
        "WORDS.DIC";
    std::string hanja, symbols, out;
    bool words = false;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--hanja" && i + 1 < argc)
            hanja = argv[++i];
        else if (a == "--symbols" && i + 1 < argc)
            symbols = argv[++i];
        else if (a == "--words")
            words = true;
        else if (a == "-o" && i + 1 < argc)
            out = argv[++i];
        else
            return report_usage("%s", usage);
    }
    if (words) {
        if (hanja.empty() || out.empty() || !symbols.empty())
            return report_usage("%s", usage);
        WordKeys keys;
        std::size_t dropped = 0;
        std::string why;
        if (!words_read(hanja, &keys, &dropped, &why))
            return report_fail("%s", why.c_str());
        if (keys.empty())
            return report_fail("%s holds no word with a conversion in KS X 1001", hanja.c_str());
        return words_write(keys, dropped, out);
    }
    if (hanja.empty() || symbols.empty() || out.empty())
        return report_usage("%s", usage);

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
