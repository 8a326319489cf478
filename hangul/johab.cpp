// johab.cpp - glyph index tables of the Johab field values.
#include "hangul/johab.h"

/* Initial consonants: value - 1 for the 19 consonants (values 2-20). */
const std::uint8_t johab_initial_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 fill */
    1,  /*  2 ㄱ */
    2,  /*  3 ㄲ */
    3,  /*  4 ㄴ */
    4,  /*  5 ㄷ */
    5,  /*  6 ㄸ */
    6,  /*  7 ㄹ */
    7,  /*  8 ㅁ */
    8,  /*  9 ㅂ */
    9,  /* 10 ㅃ */
    10, /* 11 ㅅ */
    11, /* 12 ㅆ */
    12, /* 13 ㅇ */
    13, /* 14 ㅈ */
    14, /* 15 ㅉ */
    15, /* 16 ㅊ */
    16, /* 17 ㅋ */
    17, /* 18 ㅌ */
    18, /* 19 ㅍ */
    19, /* 20 ㅎ */
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /* 21-31 unassigned */
};

/* Medial vowels: the 21 vowels in the order of their values. */
const std::uint8_t johab_medial_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 unassigned */
    0,  /*  2 fill */
    1,  /*  3 ㅏ */
    2,  /*  4 ㅐ */
    3,  /*  5 ㅑ */
    4,  /*  6 ㅒ */
    5,  /*  7 ㅓ */
    0,  /*  8 unassigned */
    0,  /*  9 unassigned */
    6,  /* 10 ㅔ */
    7,  /* 11 ㅕ */
    8,  /* 12 ㅖ */
    9,  /* 13 ㅗ */
    10, /* 14 ㅘ */
    11, /* 15 ㅙ */
    0,  /* 16 unassigned */
    0,  /* 17 unassigned */
    12, /* 18 ㅚ */
    13, /* 19 ㅛ */
    14, /* 20 ㅜ */
    15, /* 21 ㅝ */
    16, /* 22 ㅞ */
    17, /* 23 ㅟ */
    0,  /* 24 unassigned */
    0,  /* 25 unassigned */
    18, /* 26 ㅠ */
    19, /* 27 ㅡ */
    20, /* 28 ㅢ */
    21, /* 29 ㅣ */
    0,  /* 30 unassigned */
    0,  /* 31 unassigned */
};

/* Final consonants: value - 1 up to ㅁ, value - 2 from ㅂ on. */
const std::uint8_t johab_final_index[32] = {
    0,  /*  0 unassigned */
    0,  /*  1 fill: no final */
    1,  /*  2 ㄱ */
    2,  /*  3 ㄲ */
    3,  /*  4 ㄳ */
    4,  /*  5 ㄴ */
    5,  /*  6 ㄵ */
    6,  /*  7 ㄶ */
    7,  /*  8 ㄷ */
    8,  /*  9 ㄹ */
    9,  /* 10 ㄺ */
    10, /* 11 ㄻ */
    11, /* 12 ㄼ */
    12, /* 13 ㄽ */
    13, /* 14 ㄾ */
    14, /* 15 ㄿ */
    15, /* 16 ㅀ */
    16, /* 17 ㅁ */
    0,  /* 18 unassigned */
    17, /* 19 ㅂ */
    18, /* 20 ㅄ */
    19, /* 21 ㅅ */
    20, /* 22 ㅆ */
    21, /* 23 ㅇ */
    22, /* 24 ㅈ */
    23, /* 25 ㅊ */
    24, /* 26 ㅋ */
    25, /* 27 ㅌ */
    26, /* 28 ㅍ */
    27, /* 29 ㅎ */
    0,  /* 30 unassigned */
    0,  /* 31 unassigned */
};
