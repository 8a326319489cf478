// bad_utf8.cc - must not compile: the text is not UTF-8.
#include "hangul/hangul.h"

static constexpr auto text = han_johab_text("A\xFF");
const std::uint8_t* bad_utf8_text = text;
