// test_hanja_words.cpp - the Hanja key by the word: WORDS.DIC and HANJA.DIC
// as the key looks them up (ime_hanja_lookup) beside libhangul's
// hanja_table_match_suffix on the list they were made from; a word at the
// field's maximum and one of which only a tail is a word; the pick in the
// text; damaged and missing files, and a dictionary fetched at the first
// lookup.
#include <gtest/gtest.h>
#include <hangul.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "ime/ime.h"
#include "peer_words.h"

namespace {

const char* const WORDS_DIC = HF_RUN_DIR "/WORDS.DIC";
const char* const HANJA_DIC = HF_RUN_DIR "/HANJA.DIC";

/* Both dictionaries open for a test, closed after it. */
class HanjaWords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(han_dic_open(HANJA_DIC), HAN_DIC_OPEN);
        ASSERT_EQ(han_words_open(WORDS_DIC), HAN_WORDS_OPEN);
    }
    void TearDown() override
    {
        han_words_close();
        han_dic_close();
        han_words_fetch = nullptr;
    }
};

std::string utf8_of(const std::uint8_t* text, std::size_t length)
{
    std::vector<std::uint8_t> z(text, text + length);
    z.push_back(0);
    char out[1024];
    return han_johab_to_utf8(z.data(), out, sizeof out).status == HAN_CONV_OK ? std::string(out) : "(no UTF-8)";
}

/* johab_of:
 *  UTF-8 text as a mixed string in a field's buffer (zeros after it);
 *  false when a character has no Johab form.
 */
bool johab_of(const std::string& utf8, std::uint8_t* text, std::size_t size)
{
    std::memset(text, 0, size);
    return han_utf8_to_johab(utf8.c_str(), text, size).status == HAN_CONV_OK;
}

/* The texts of the candidates the key lists for `word`, in order. */
std::vector<std::string> ours_for(const std::string& word)
{
    static std::uint8_t text[300];
    static ImeHanjaCandidates found;
    std::vector<std::string> out;
    if (!johab_of(word, text, sizeof text))
        return out;
    const std::uint16_t cursor = static_cast<std::uint16_t>(std::strlen(reinterpret_cast<char*>(text)));
    if (!ime_hanja_lookup(text, cursor, &found))
        return out;
    for (std::uint16_t n = 0; n < found.count; n++)
        out.push_back(utf8_of(found.list[n].text, found.list[n].text_length));
    return out;
}

/* libhangul's hanja_table_match_suffix for `word`, filtered to what the
 * toolkit's text can hold: every character of the value with a Johab form.
 * Of the last syllable's own candidates, as HANJA.DIC keeps them, only
 * single characters that are no syllable stay: hanja.txt gives two
 * one-syllable readings a two-character value (신:莘洞, 영:榮洞, place
 * names with 洞), which a syllable's list does not offer. */
std::vector<std::string> peer_for(const HanjaTable* table, const std::string& word)
{
    std::vector<std::string> out;
    HanjaList* l = hanja_table_match_suffix(table, word.c_str());
    if (!l)
        return out;
    std::uint8_t scratch[600];
    for (int n = 0; n < hanja_list_get_size(l); n++) {
        const std::string key = hanja_list_get_nth_key(l, static_cast<unsigned>(n));
        const std::string value = hanja_list_get_nth_value(l, static_cast<unsigned>(n));
        if (!johab_of(value, scratch, sizeof scratch))
            continue;
        if (key.size() == 3) {
            char32_t c = 0;
            const std::size_t bytes = han_utf8_next(reinterpret_cast<const unsigned char*>(value.c_str()), &c);
            if (bytes != value.size() || johab_kind(han_johab_from_unicode(c)) == JOHAB_SYLLABLE)
                continue;
        }
        out.push_back(value);
    }
    hanja_list_delete(l);
    return out;
}

std::string joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

/* The multi-syllable readings of the list, each once. */
std::vector<std::string> dictionary_words()
{
    std::vector<std::string> words;
    for (const std::string& w : peer_words())
        if (w.size() >= 6)
            words.push_back(w);
    return words;
}

/* ---- beside libhangul ---- */

/* 1000 words drawn from the dictionary, and each with a syllable before
 * it that makes no word with it: the same candidates in the same order. */
TEST_F(HanjaWords, TheSameCandidatesInTheSameOrderAsLibhangulsMatchSuffix)
{
    HanjaTable* table = hanja_table_load(PEER_WORD_LIST);
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> words = dictionary_words();
    ASSERT_GT(words.size(), 100000u);
    std::mt19937 random(1000);
    std::size_t differences = 0, candidates = 0, with_words = 0;
    for (int n = 0; n < 1000; n++) {
        const std::string& word = words[random() % words.size()];
        for (const std::string& w : {word, std::string("쀍") + word}) {
            const std::vector<std::string> ours = ours_for(w), peer = peer_for(table, w);
            candidates += ours.size();
            with_words += ours.size() > peer_for(table, w.substr(w.size() - 3)).size();
            if (ours != peer && ++differences <= 10)
                ADD_FAILURE() << w << ":\n  ours      " << joined(ours) << "\n  libhangul " << joined(peer);
        }
    }
    hanja_table_delete(table);
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(candidates, 5000u);
    EXPECT_GT(with_words, 1900u) << "nearly every word should have a word's candidates before its syllable's";
}

/* ---- at the edges of the field ---- */

TEST_F(HanjaWords, AWordAtTheFieldsMaximumAndAWordOfWhichOnlyATailMatches)
{
    HanjaTable* table = hanja_table_load(PEER_WORD_LIST);
    ASSERT_NE(table, nullptr);
    /* 127 syllables, the editor's longest field (max 255), ending in
     * 대한민국: its endings up to the longest word are looked up. */
    std::string longest;
    for (int n = 0; n < 123; n++)
        longest += "가";
    longest += "대한민국";
    const std::vector<std::string> ours = ours_for(longest);
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front(), "大韓民國");
    EXPECT_EQ(ours, peer_for(table, longest));
    /* Before 민국 no syllable makes a word with it (한민국 is none): 민국's
     * candidates, then 국's. */
    const std::vector<std::string> tail = ours_for("쀍쀍대쀍한민국");
    EXPECT_EQ(tail, peer_for(table, "쀍쀍대쀍한민국"));
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.front(), "民國");
    EXPECT_EQ(tail, ours_for("민국"));
    hanja_table_delete(table);

    /* The key looks back only over Hangul: a space, a letter or a hanja
     * ends the word. */
    for (const char* before : {"대한 ", "대한a", "大韓"})
        EXPECT_EQ(ours_for(std::string(before) + "민국"), ours_for("민국")) << before;
}

/* ---- the pick in the text ---- */

TEST_F(HanjaWords, APickReplacesItsEndingAndKeepsWithinTheField)
{
    struct Case {
        const char* before;  /* the text, the cursor at its end */
        const char* pick;    /* the candidate picked */
        std::uint8_t max;
        const char* after;
    } cases[] = {
        {"우리대한민국", "大韓民國", 50, "우리大韓民國"},
        {"우리대한민국", "民國", 50, "우리대한民國"},
        {"우리대한민국", "國", 50, "우리대한민國"},
        /* A value longer than its reading, as the list has a few, fits
         * while the field has room, and changes nothing where it has not. */
        {"구천", "龜川洞", 50, "龜川洞"},
        {"구천", "龜川洞", 5, "구천"},
        /* And a shorter one leaves nothing behind it. */
        {"몽고", "莫臥兒蒙古", 50, "莫臥兒蒙古"},
        {"신서란토", "新西蘭", 50, "新西蘭"},
    };
    for (const Case& c : cases) {
        std::uint8_t text[300];
        ASSERT_TRUE(johab_of(c.before, text, sizeof text));
        const std::uint16_t cursor = static_cast<std::uint16_t>(std::strlen(reinterpret_cast<char*>(text)));
        static ImeHanjaCandidates found;
        ASSERT_TRUE(ime_hanja_lookup(text, cursor, &found)) << c.before;
        int picked = -1;
        for (std::uint16_t n = 0; n < found.count && picked < 0; n++)
            if (utf8_of(found.list[n].text, found.list[n].text_length) == c.pick)
                picked = n;
        ASSERT_GE(picked, 0) << c.before << " lists no " << c.pick;
        const std::uint16_t after = ime_hanja_apply(text, cursor, c.max, found, static_cast<std::uint16_t>(picked));
        EXPECT_EQ(utf8_of(text, std::strlen(reinterpret_cast<char*>(text))), c.after) << c.before << " " << c.pick;
        EXPECT_EQ(after, std::strlen(reinterpret_cast<char*>(text))) << c.before;
        for (std::size_t p = after; p < sizeof text; p++)
            ASSERT_EQ(text[p], 0) << c.before << ": byte " << p;
    }
}

/* ---- files that are not as they should be ---- */

std::string read_all(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string write_temp(const std::string& name, const std::string& bytes)
{
    const std::string path = testing::TempDir() + "hanframe-words-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

/* A damaged WORDS.DIC is found out at open (its header, its size) or at
 * the lookup that reads the damage (an index record, a block): one warning
 * line, no word found, and the syllable's candidates as before. */
TEST_F(HanjaWords, DamagedFilesFindNoWordAndSayItOnce)
{
    const std::string good = read_all(WORDS_DIC);
    ASSERT_GT(good.size(), 1000000u);
    const std::uint32_t blocks = static_cast<std::uint8_t>(good[12]) | static_cast<std::uint8_t>(good[13]) << 8 |
                                 static_cast<std::uint8_t>(good[14]) << 16 |
                                 static_cast<std::uint32_t>(static_cast<std::uint8_t>(good[15])) << 24;
    const std::size_t blocks_at = HAN_WORDS_HEADER_SIZE + blocks * HAN_WORDS_INDEX_RECORD;
    struct Case {
        const char* what;
        std::string bytes;
        HanWordsStatus at_open;
    };
    std::vector<Case> cases;
    cases.push_back({"cut", good.substr(0, good.size() - 1), HAN_WORDS_DAMAGED});
    cases.push_back({"empty", "", HAN_WORDS_DAMAGED});
    std::string magic = good;
    magic[0] = 'X';
    cases.push_back({"magic", magic, HAN_WORDS_DAMAGED});
    std::string longest = good;
    longest[6] = 99;
    cases.push_back({"longest", longest, HAN_WORDS_DAMAGED});
    /* Every index record a key of FFh: no longer in order, nor a key. */
    std::string index = good;
    for (std::size_t p = HAN_WORDS_HEADER_SIZE + 1; p < blocks_at; p += HAN_WORDS_INDEX_RECORD)
        index[p] = static_cast<char>(0xFF);
    cases.push_back({"index", index, HAN_WORDS_OPEN});
    /* Every block's first key length odd. */
    std::string block = good;
    for (std::size_t p = blocks_at; p < block.size(); p += HAN_WORDS_BLOCK)
        block[p] = 5;
    cases.push_back({"block", block, HAN_WORDS_OPEN});
    /* Every byte of the blocks but the keys' lengths 0: texts of none. */
    std::string zeros = good;
    for (std::size_t p = blocks_at; p < zeros.size(); p++)
        if (static_cast<std::uint8_t>(zeros[p]) >= 0x80)
            zeros[p] = 0;
    cases.push_back({"zeros", zeros, HAN_WORDS_OPEN});
    const std::vector<std::string> syllable = ours_for("국");
    ASSERT_FALSE(syllable.empty());
    for (const Case& c : cases) {
        const std::string path = write_temp(c.what, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(han_words_open(path.c_str()), c.at_open) << c.what;
        EXPECT_EQ(ours_for("대한민국"), ours_for("국")) << c.what;
        EXPECT_EQ(ours_for("대한민국"), syllable) << c.what << ": and again";
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(han_words_status(), HAN_WORDS_DAMAGED) << c.what;
        EXPECT_NE(err.find("is damaged"), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": " << err;
        std::remove(path.c_str());
    }
    /* Missing: one line at open, then nothing more. */
    testing::internal::CaptureStderr();
    EXPECT_EQ(han_words_open("/no/such/WORDS.DIC"), HAN_WORDS_MISSING);
    EXPECT_EQ(ours_for("대한민국"), syllable);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/no/such/WORDS.DIC cannot be opened"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

/* ---- a dictionary fetched at the first lookup ---- */

std::string g_fetch_to;   /* where the fetch puts the file */
int g_fetches = 0;

bool fetch_copy(const char* path)
{
    g_fetches++;
    if (g_fetch_to.empty())
        return false;
    std::ofstream(path, std::ios::binary) << read_all(WORDS_DIC);
    return true;
}

TEST_F(HanjaWords, AFileThatIsNotThereYetIsFetchedAtTheFirstLookup)
{
    const std::string path = testing::TempDir() + "hanframe-words-" + std::to_string(getpid()) + "-fetched";
    std::remove(path.c_str());
    han_words_fetch = fetch_copy;
    g_fetch_to = path;
    g_fetches = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(han_words_open(path.c_str()), HAN_WORDS_LATER);
    EXPECT_EQ(g_fetches, 0) << "nothing fetched before a word is looked up";
    EXPECT_EQ(ours_for("대한민국").front(), "大韓民國");
    EXPECT_EQ(ours_for("대한민국").front(), "大韓民國");
    EXPECT_EQ(g_fetches, 1) << "fetched once";
    EXPECT_EQ(han_words_status(), HAN_WORDS_OPEN);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::remove(path.c_str());

    /* A fetch that fails: one line, the syllable's candidates, no fetch again. */
    g_fetch_to.clear();
    g_fetches = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(han_words_open(path.c_str()), HAN_WORDS_LATER);
    EXPECT_EQ(ours_for("대한민국"), ours_for("국"));
    EXPECT_EQ(g_fetches, 1);
    EXPECT_EQ(han_words_status(), HAN_WORDS_MISSING);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot be opened"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

} // namespace
