// no_johab_form.cc - must not compile: ก (Thai, outside KS X 1001) has no
// Johab form.
#include "hangul/hangul.h"

static constexpr auto text = han_johab_text("한ก");
const std::uint8_t* no_johab_form_text = text;
