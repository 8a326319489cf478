// peer_words.h - the words the differentials against libhangul type: the
// readings of libhangul-data's hanja dictionary.
#pragma once

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "hangul/hangul.h"

/* The hanja dictionary of libhangul-data: lines "reading:hanja:comment". */
inline const char* const PEER_WORD_LIST = "/usr/share/libhangul/hanja/hanja.txt";

/* The distinct readings made only of modern syllables. */
inline std::vector<std::string> peer_words()
{
    std::vector<std::string> words;
    std::set<std::string> seen;
    std::ifstream in(PEER_WORD_LIST);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string word = line.substr(0, line.find(':'));
        bool syllables = !word.empty() && word.size() % 3 == 0;
        for (std::size_t i = 0; syllables && i < word.size(); i += 3) {
            char32_t c = 0;
            syllables = han_utf8_next(reinterpret_cast<const unsigned char*>(word.c_str()) + i, &c) == 3 &&
                        c >= 0xAC00 && c <= 0xD7A3;
        }
        if (syllables && seen.insert(word).second)
            words.push_back(word);
    }
    return words;
}
