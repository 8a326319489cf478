// compose.h - the composer's former header name: see ime/composer.h.
#include "ime/composer.h"
