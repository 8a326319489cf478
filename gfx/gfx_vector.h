// gfx_vector.h - whether the vector forms of gfx's fast paths are built.
//
// A fast path's SSE2 and AVX2 forms live in files of their own beside its
// plain form (rle_decode_sse2.cpp and rle_decode_avx2.cpp beside
// rle_decode.cpp, palette_sse2.cpp and palette_avx2.cpp beside
// palette.cpp).  They hold code only where the compiler targets SSE2, as
// every x86-64 compiler does; the AVX2 functions are compiled for AVX2 by
// their own attribute and run only where the processor has it.  Elsewhere,
// in the DOS build for the 386 among others, those files compile to
// nothing, and the plain file, which tests this constant with
// `if constexpr`, calls none of their functions.
#pragma once

#if defined(__SSE2__)
inline constexpr bool GFX_SSE2 = true;
#else
inline constexpr bool GFX_SSE2 = false;
#endif
