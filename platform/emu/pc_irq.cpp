// pc_irq.cpp - interrupt vectors and the delivery of hardware interrupts.
//
// Vectors hold far pointers.  A handler is a C++ function; pc_handler_ptr
// enters it in a table and gives it the far pointer (code selector, 32-bit
// offset = PC_IRQ_OFFSET_BASE + 16 x table index), so a vector never holds a
// host address.  At start the vectors of IRQ 0-7 (8-15) point at handlers
// that stand for the BIOS:
//   vector 8  the clock tick: adds one to the 32-bit count at 0040:006Ch,
//             then acknowledges the interrupt controller;
//   vector 9  the keyboard: reads port 60h and keeps make codes in the BIOS
//             keyboard buffer (0040:001Eh, head at 001Ah, tail at 001Ch),
//             then acknowledges;
//   10-15     acknowledge only.
// Delivery: an IRQ that the controller grants is run on the vector 8 + IRQ,
// one handler at a time.  Stepped mode delivers on the calling thread from
// inside the pc_emu_* and pc_ calls that raise or let time pass; real-time
// mode has an interrupt thread that waits for the next PIT period or a
// raised line and delivers.  The program's pc_disable_interrupts holds
// delivery back until pc_enable_interrupts (in real-time mode it waits for a
// handler that is running to return); inside a handler the two calls only
// mark the interrupt flag, since no other handler can start meanwhile.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/emu/pc_internal.h"

namespace {

constexpr std::uint16_t PC_IRQ_CODE_SELECTOR = 0x0080;
constexpr std::uint32_t PC_IRQ_OFFSET_BASE = 0x1000;

PcFarPtr pc_irq_vectors[256];
std::vector<PcHandler> pc_irq_handlers; /* append-only, guarded by the bus lock */
std::atomic<std::uint64_t> pc_irq_delivered[8];

std::mutex pc_cpu_mutex;                 /* held while a handler runs (real time) */
std::atomic<bool> pc_irq_if{true};       /* the program's interrupt flag */
std::atomic<bool> pc_irq_cpu_held{false}; /* the program holds pc_cpu_mutex */
thread_local bool pc_irq_running_handler = false;

std::thread pc_irq_thread;
std::atomic<bool> pc_irq_thread_run{false};

void pc_irq_bios_eoi()
{
    pc_outp(0x20, 0x20);
}

/* pc_irq_bios_clock:
 *  vector 8 as the BIOS has it: the tick count at 46Ch.
 */
void pc_irq_bios_clock()
{
    pc_disable_interrupts();
    /* An atomic add on the word in memory (the builtin that
     * std::atomic_ref would use, which not every C++ library has). */
    __atomic_fetch_add(reinterpret_cast<std::uint32_t*>(pc_mem_base() + 0x46C), 1u, __ATOMIC_RELAXED);
    pc_irq_bios_eoi();
    pc_enable_interrupts();
}

/* pc_irq_bios_keyboard:
 *  vector 9 as the BIOS has it, reduced to a buffer of make codes.
 */
void pc_irq_bios_keyboard()
{
    pc_disable_interrupts();
    const std::uint8_t code = pc_inp(0x60);
    if (code < 0x80) {
        std::uint8_t* bda = pc_mem_base() + 0x400;
        const std::uint16_t head = static_cast<std::uint16_t>(bda[0x1A] | (bda[0x1B] << 8));
        const std::uint16_t tail = static_cast<std::uint16_t>(bda[0x1C] | (bda[0x1D] << 8));
        std::uint16_t next = static_cast<std::uint16_t>(tail + 2);
        if (next >= 0x3E)
            next = 0x1E;
        if (next != head) { /* full: the BIOS would beep and drop the key */
            bda[tail] = 0;
            bda[tail + 1] = code;
            bda[0x1C] = static_cast<std::uint8_t>(next & 0xFF);
            bda[0x1D] = static_cast<std::uint8_t>(next >> 8);
        }
    }
    pc_irq_bios_eoi();
    pc_enable_interrupts();
}

void pc_irq_bios_default()
{
    pc_disable_interrupts();
    pc_irq_bios_eoi();
    pc_enable_interrupts();
}

PcHandler pc_irq_lookup(PcFarPtr p)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    if (p.selector != PC_IRQ_CODE_SELECTOR || p.offset < PC_IRQ_OFFSET_BASE ||
        (p.offset - PC_IRQ_OFFSET_BASE) % 16 != 0)
        return nullptr;
    const std::uint32_t index = (p.offset - PC_IRQ_OFFSET_BASE) / 16;
    return index < pc_irq_handlers.size() ? pc_irq_handlers[index] : nullptr;
}

/* pc_irq_run:
 *  runs a handler as the processor would on an interrupt.  A vector that
 *  names no known handler is taken as an IRET: nothing runs (the interrupt
 *  stays in service at the controller, as it would on a PC).
 */
void pc_irq_run(PcFarPtr vector)
{
    PcHandler fn = pc_irq_lookup(vector);
    if (!fn)
        return;
    const bool outer = pc_irq_running_handler;
    pc_irq_running_handler = true;
    fn();
    pc_irq_running_handler = outer;
}

/* pc_irq_deliver_one:
 *  delivers the interrupt the controller grants now; false when none.
 */
bool pc_irq_deliver_one()
{
    int irq;
    PcFarPtr vector;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        if (!pc_irq_if.load(std::memory_order_relaxed))
            return false;
        irq = pc_pic_acknowledge();
        if (irq < 0)
            return false;
        vector = pc_irq_vectors[8 + irq];
    }
    pc_irq_delivered[irq].fetch_add(1, std::memory_order_relaxed);
    pc_irq_run(vector);
    return true;
}

void pc_irq_thread_main()
{
    while (pc_irq_thread_run.load()) {
        {
            std::unique_lock<std::mutex> cpu(pc_cpu_mutex);
            while (pc_irq_deliver_one()) {
            }
        }
        std::unique_lock<std::mutex> lock(pc_bus_mutex);
        const std::uint64_t next_ns = pc_clock_poll_real_time_locked();
        /* An interrupt that became due since the deliveries above (raised
         * by the poll, or by a device while the bus was free) is delivered
         * before any wait: its line's notification came while no one
         * waited.  (The program's pc_enable_interrupts needs no such look:
         * while its interrupt flag is clear it holds pc_cpu_mutex, which
         * the delivery above waits for.) */
        if (pc_pic_deliverable())
            continue;
        /* Wake for the next PIT period, or earlier when a line is raised,
         * acknowledged or unmasked: each of those notifies with the bus
         * lock held, so none is missed between the look above and the
         * wait.  The bound only limits what a notification lost some
         * other way could cost. */
        const std::uint64_t now = pc_clock_now_locked();
        if (next_ns > now && pc_irq_thread_run.load())
            pc_irq_cv.wait_for(lock, std::chrono::nanoseconds(std::min<std::uint64_t>(next_ns - now, 100000000)));
    }
}

} // namespace

void pc_irq_reset()
{
    pc_irq_handlers.clear();
    for (auto& v : pc_irq_vectors)
        v = PcFarPtr{0, 0};
    for (auto& c : pc_irq_delivered)
        c = 0;
    pc_irq_if = true;
    pc_set_vector(8, pc_handler_ptr(pc_irq_bios_clock));
    pc_set_vector(9, pc_handler_ptr(pc_irq_bios_keyboard));
    const PcFarPtr other = pc_handler_ptr(pc_irq_bios_default);
    for (int v = 10; v < 16; v++)
        pc_set_vector(static_cast<std::uint8_t>(v), other);
    std::uint8_t* bda = pc_mem_base() + 0x400;
    bda[0x1A] = bda[0x1C] = 0x1E;
    bda[0x1B] = bda[0x1D] = 0x00;
}

bool pc_irq_in_handler()
{
    return pc_irq_running_handler;
}

void pc_irq_service()
{
    if (pc_irq_running_handler || pc_config.mode != PcEmuMode::STEPPED)
        return;
    while (pc_irq_deliver_one()) {
    }
}

void pc_irq_thread_start()
{
    pc_irq_thread_run = true;
    pc_irq_thread = std::thread(pc_irq_thread_main);
}

void pc_irq_thread_stop()
{
    if (!pc_irq_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        pc_irq_thread_run = false;
    }
    pc_irq_cv.notify_all();
    pc_irq_thread.join();
}

PcFarPtr pc_handler_ptr(PcHandler fn)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    std::size_t index = 0;
    while (index < pc_irq_handlers.size() && pc_irq_handlers[index] != fn)
        index++;
    if (index == pc_irq_handlers.size())
        pc_irq_handlers.push_back(fn);
    return PcFarPtr{PC_IRQ_CODE_SELECTOR, static_cast<std::uint32_t>(PC_IRQ_OFFSET_BASE + 16 * index)};
}

PcFarPtr pc_get_vector(std::uint8_t n)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_irq_vectors[n];
}

void pc_set_vector(std::uint8_t n, PcFarPtr handler)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    pc_irq_vectors[n] = handler;
}

void pc_chain(PcFarPtr handler)
{
    pc_irq_run(handler);
}

void pc_disable_interrupts()
{
    if (pc_irq_running_handler) {
        pc_irq_if.store(false, std::memory_order_relaxed);
        return;
    }
    pc_machine_poll();
    if (pc_config.mode == PcEmuMode::REAL_TIME && !pc_irq_cpu_held.load()) {
        pc_cpu_mutex.lock();
        pc_irq_cpu_held = true;
    }
    pc_irq_if.store(false, std::memory_order_relaxed);
}

void pc_enable_interrupts()
{
    pc_irq_if.store(true, std::memory_order_relaxed);
    if (pc_irq_running_handler)
        return;
    if (pc_irq_cpu_held.load()) {
        pc_irq_cpu_held = false;
        pc_cpu_mutex.unlock();
        pc_irq_cv.notify_all();
    }
    pc_irq_service();
}

std::uint64_t pc_emu_irq_count(int irq)
{
    return irq >= 0 && irq < 8 ? pc_irq_delivered[irq].load(std::memory_order_relaxed) : 0;
}
