// no_johab_form.cc - must not compile: 中 has no Johab form.
#include "hangul/hangul.h"

static constexpr auto text = han_johab_text("한中");
const std::uint8_t* no_johab_form_text = text;
