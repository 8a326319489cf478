// dos_math.cpp - the part of the maths library that newlib's sources (built
// beside the runtime) do not give under the name the compiler asks for.
#include <cmath>

extern "C" void sincos(double x, double* s, double* c)
{
    *s = std::sin(x);
    *c = std::cos(x);
}
