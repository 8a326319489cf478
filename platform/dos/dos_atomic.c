/* dos_atomic.c - the atomic operations GCC leaves to a library call on a
 * 386, which has no CMPXCHG or XADD of its own: a std::shared_ptr's count,
 * std::atomic's read-modify-write operations.
 *
 * A DOS program has one thread and one processor, so an operation is
 * atomic when no interrupt handler can come between its read and its
 * write: each one runs with the interrupts off and puts the interrupt flag
 * back as it was.  Every memory order is the strongest there is.  Built as
 * C, where these names may be defined as the functions GCC calls. */
#include <stdbool.h>
#include <stdint.h>
#include <string.h>

/* Saves the whole EFLAGS register in flags, then masks interrupts. The save has to come before the
   cli: taken after it, the saved interrupt flag would read as off whatever the caller's state was.
   The "memory" clobber keeps the compiler from moving a memory access up across the cli, out of
   the protected stretch. flags must be a 32-bit local of the function using the macro, since popl
   fills a full register. */
#define DOS_ATOMIC_BEGIN(flags) __asm__ volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(flags) : : "memory")
/* Reloads the saved EFLAGS instead of executing sti, so code that already had interrupts off, an
   interrupt handler for one, does not get them turned on by an atomic operation. The "memory"
   clobber makes the compiler finish the operation's write before this point. "cc" is listed
   because popfl replaces the arithmetic flags too, so no comparison result may be kept in them
   across it. Each BEGIN needs its END on the way out, with the same variable. */
#define DOS_ATOMIC_END(flags) __asm__ volatile("pushl %0\n\tpopfl" : : "r"(flags) : "memory", "cc")

/* Defines two functions from one expression: the fetch_name form returns the value before the
   operation, the name_fetch form the value after it. expr is pasted into the bodies and must use
   their own names, old and v. C does the arithmetic on small types in int, so the cast to T cuts
   the result back to size: for uint8_t, 250 + 10 gives 260 and stores 4, and the two forms return
   250 and 4. order is ignored because masking is the same for every memory order. */
#define DOS_ATOMIC_FETCH(name, expr, n, T)                                                       \
    T __atomic_fetch_##name##_##n(volatile void* p, T v, int order)                            \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        const T old = *(volatile T*)p;                                                          \
        *(volatile T*)p = (T)(expr);                                                            \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)order;                                                                            \
        return old;                                                                             \
    }                                                                                           \
    T __atomic_##name##_fetch_##n(volatile void* p, T v, int order)                            \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        const T old = *(volatile T*)p;                                                          \
        const T now = (T)(expr);                                                                \
        *(volatile T*)p = now;                                                                  \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)order;                                                                            \
        return now;                                                                             \
    }

/* Emits the sixteen functions of one operand size; n is only pasted into the names, so it must
   equal the size of T in bytes. A compare-exchange that fails copies the value it found into
   *expected, so a retry loop needs no separate load: with 5 in memory, expected 4 and desired 9,
   it returns false and sets expected to 5, and a second call stores 9. It fails only on a real
   mismatch, so weak makes no difference. */
#define DOS_ATOMIC_SIZE(n, T)                                                                    \
    DOS_ATOMIC_FETCH(add, old + v, n, T)                                                        \
    DOS_ATOMIC_FETCH(sub, old - v, n, T)                                                        \
    DOS_ATOMIC_FETCH(and, old & v, n, T)                                                        \
    DOS_ATOMIC_FETCH(or, old | v, n, T)                                                         \
    DOS_ATOMIC_FETCH(xor, old ^ v, n, T)                                                        \
    DOS_ATOMIC_FETCH(nand, ~(old & v), n, T)                                                    \
    T __atomic_exchange_##n(volatile void* p, T v, int order)                                  \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        const T old = *(volatile T*)p;                                                          \
        *(volatile T*)p = v;                                                                    \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)order;                                                                            \
        return old;                                                                             \
    }                                                                                           \
    bool __atomic_compare_exchange_##n(volatile void* p, void* expected, T desired, bool weak,  \
                                        int success, int failure)                               \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        const T have = *(volatile T*)p;                                                         \
        const bool same = have == *(T*)expected;                                                \
        if (same)                                                                               \
            *(volatile T*)p = desired;                                                          \
        else                                                                                    \
            *(T*)expected = have;                                                               \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)weak;                                                                             \
        (void)success;                                                                          \
        (void)failure;                                                                          \
        return same;                                                                            \
    }                                                                                           \
    T __atomic_load_##n(const volatile void* p, int order)                                     \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        const T v = *(const volatile T*)p;                                                      \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)order;                                                                            \
        return v;                                                                               \
    }                                                                                           \
    void __atomic_store_##n(volatile void* p, T v, int order)                                  \
    {                                                                                           \
        uint32_t flags;                                                                         \
        DOS_ATOMIC_BEGIN(flags);                                                                \
        *(volatile T*)p = v;                                                                    \
        DOS_ATOMIC_END(flags);                                                                  \
        (void)order;                                                                            \
    }

/* The types are unsigned so that results wrap modulo the size; signed atomics pass through as the
   same bits. At 8 bytes even a plain load or store takes more than one 32-bit access, which is why
   those are masked as well. Adding 1 to 0xFFFFFFFF, for example, changes both halves, and a
   handler running between the two writes would see a value that was never stored. The lines take
   no semicolon, as each expansion ends with a function body. */
DOS_ATOMIC_SIZE(1, uint8_t)
DOS_ATOMIC_SIZE(2, uint16_t)
DOS_ATOMIC_SIZE(4, uint32_t)
DOS_ATOMIC_SIZE(8, uint64_t)
