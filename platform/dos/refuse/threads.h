// threads.h - refused in a DOS program: the toolchain puts this folder before the
// system headers, so that what cannot work on DOS stops the compile with a
// line that names it, rather than failing when the program runs.
#error "<threads.h> is not available in a DOS program: a DOS program has one thread, so there are no threads to make or wait for"
