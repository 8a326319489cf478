// Devices of the emulated PC driven through pc_outp and pc_inp, the way the
// toolkit reaches them, in stepped mode.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_emu.h"

namespace {

// Drives the emulated DAC, display status register, timer, interrupt controller, keyboard
// controller and conventional memory through the pc_ calls, then checks the result by reading the
// ports back or through the pc_emu_ inspection calls. Each test gets a freshly started machine, so
// port state, vectors and counts do not carry over. The handlers below go on vectors 8 and 9 and
// log into g_order and g_reads, which do outlive a test, so a test using them resets them first.
// Interrupts are delivered inside the call that makes them possible, which is why an expectation
// can follow it directly.
class Devices : public ::testing::Test {
protected:
    void SetUp() override { pc_emu_start(PcEmuConfig{}); }
    void TearDown() override { pc_emu_stop(); }
};

std::vector<int> g_order;
int g_reads = 0;

// Leaves IRQ 0 in service on return, so the test itself decides when the next request may come by
// writing 20h to port 20h.
void test_irq0_no_eoi()
{
    pc_disable_interrupts();
    g_order.push_back(0);
    pc_enable_interrupts();
}

// Logs the byte read, so g_order shows arrival order. Interrupts stay off across the acknowledge,
// so a byte already waiting is delivered once they are back on, not in the middle of the handler.
void test_irq1_read_and_eoi()
{
    pc_disable_interrupts();
    g_order.push_back(pc_inp(0x60));
    g_reads++;
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

// Takes the byte but leaves IRQ 1 in service: the next byte can move into the output buffer, yet
// raises no handler call until the test acknowledges.
void test_irq1_read_no_eoi()
{
    pc_disable_interrupts();
    g_order.push_back(pc_inp(0x60));
    pc_enable_interrupts();
}

std::uint32_t bios_ticks()
{
    return *reinterpret_cast<const std::uint32_t*>(pc_phys_ptr(0x46C));
}

} // namespace

TEST_F(Devices, UnclaimedPortsReadFFAndAreCounted)
{
    const std::uint64_t before = pc_emu_unclaimed_port_count();
    EXPECT_EQ(pc_inp(0x378), 0xFF);
    pc_outp(0x378, 0x12);
    EXPECT_EQ(pc_inp(0x41), 0xFF); /* PIT channel 1 is not modelled */
    // Two reads and one write: both directions count.
    EXPECT_EQ(pc_emu_unclaimed_port_count(), before + 3);
}

TEST_F(Devices, DacWritesAndReadsStepThroughRedGreenBlueAndAdvance)
{
    pc_outp(0x3C8, 254);
    const std::uint8_t values[] = {0x3F, 0x40 | 0x01, 0x20, 1, 2, 3}; /* entry 254, then 255 */
    for (std::uint8_t v : values)
        pc_outp(0x3C9, v);
    std::uint8_t rgb[3];
    pc_emu_dac(254, rgb);
    EXPECT_EQ(rgb[0], 0x3F);
    EXPECT_EQ(rgb[1], 0x01) << "only six bits are kept";
    EXPECT_EQ(rgb[2], 0x20);
    pc_emu_dac(255, rgb);
    EXPECT_EQ(rgb[0], 1);
    EXPECT_EQ(rgb[2], 3);

    // Reading has its own index port, 3C7h; the data port then steps through the entries as it
    // does for writes, so back[3] is the red of entry 255.
    pc_outp(0x3C7, 254);
    std::uint8_t back[6];
    for (auto& b : back)
        b = pc_inp(0x3C9);
    EXPECT_EQ(back[0], 0x3F);
    EXPECT_EQ(back[1], 0x01);
    EXPECT_EQ(back[3], 1);
    EXPECT_EQ(back[5], 3);
}

TEST_F(Devices, StringAccessesAreTheirSingleAccessesInOrder)
{
    /* Six bytes from entry 254 on: the DAC steps to 255 after the first blue. */
    const std::uint8_t values[] = {0x3F, 0x41, 0x20, 1, 2, 3};
    pc_outp(0x3C8, 254);
    // Taken after the index write, so that the difference covers just the six data bytes.
    const std::uint64_t start = pc_emu_now_ns();
    pc_outp_block(0x3C9, values, 6);
    EXPECT_EQ(pc_emu_now_ns() - start, 6 * PcEmuConfig{}.io_cost_ns) << "each byte takes an access's time";
    std::uint8_t rgb[3];
    pc_emu_dac(254, rgb);
    EXPECT_EQ(rgb[0], 0x3F);
    EXPECT_EQ(rgb[1], 0x01);
    pc_emu_dac(255, rgb);
    EXPECT_EQ(rgb[2], 3);

    pc_outp(0x3C7, 254);
    std::uint8_t back[6] = {};
    pc_inp_block(0x3C9, back, 6);
    const std::uint8_t want[] = {0x3F, 0x01, 0x20, 1, 2, 3};
    EXPECT_EQ(0, std::memcmp(back, want, 6));

    const std::uint64_t before = pc_emu_unclaimed_port_count();
    std::uint8_t none[4] = {};
    pc_inp_block(0x378, none, 4);
    pc_outp_block(0x378, values, 3);
    EXPECT_EQ(none[3], 0xFF);
    // Four bytes read and three written count as seven accesses, not two.
    EXPECT_EQ(pc_emu_unclaimed_port_count(), before + 7);
}

TEST_F(Devices, DacEntryChangesOnlyWhenBlueArrives)
{
    pc_outp(0x3C8, 7);
    pc_outp(0x3C9, 10);
    pc_outp(0x3C9, 20);
    std::uint8_t rgb[3];
    pc_emu_dac(7, rgb);
    // Red and green have been sent but are still held back, so the entry keeps its starting value.
    EXPECT_EQ(rgb[0], 0);
    pc_outp(0x3C9, 30);
    pc_emu_dac(7, rgb);
    EXPECT_EQ(rgb[0], 10);
    EXPECT_EQ(rgb[1], 20);
    EXPECT_EQ(rgb[2], 30);
}

TEST_F(Devices, RetraceBitFollowsA60HzDisplay)
{
    /* Poll 3DAh for 50 ms of virtual time and measure the rising edges. */
    std::vector<std::uint64_t> rises;
    // Starting from the current level keeps a poll that begins inside a retrace from counting as a
    // rising edge.
    bool last = (pc_inp(0x3DA) & 8) != 0;
    const std::uint64_t start = pc_emu_now_ns();
    std::uint64_t in_retrace = 0, samples = 0;
    // The loop ends because each port read itself moves the virtual clock on. 50 ms hold three
    // periods of about 16.7 ms, enough for the two edges a period needs.
    while (pc_emu_now_ns() - start < 50000000) {
        const bool now = (pc_inp(0x3DA) & 8) != 0;
        samples++;
        in_retrace += now;
        if (now && !last)
            rises.push_back(pc_emu_now_ns());
        last = now;
    }
    ASSERT_GE(rises.size(), 2u);
    for (std::size_t i = 1; i < rises.size(); i++) {
        const double period = static_cast<double>(rises[i] - rises[i - 1]);
        EXPECT_NEAR(period, 1e9 / 60, 2000.0);
    }
    // Polls are evenly spaced in virtual time, so the share of samples stands for the share of
    // time spent in retrace.
    const double share = static_cast<double>(in_retrace) / static_cast<double>(samples);
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.12);
}

TEST_F(Devices, PitCountSetsTheRateOfIrq0)
{
    // A count of 0 means 65536, the slowest rate, hence the separate column for the count in
    // force.
    struct Case {
        std::uint16_t count;
        std::uint32_t expected_in_force;
        double hz;
    } cases[] = {
        {11931, 11931, double(PC_PIT_CLOCK_HZ) / 11931},
        {1193, 1193, double(PC_PIT_CLOCK_HZ) / 1193},
        {0, 65536, double(PC_PIT_CLOCK_HZ) / 65536},
    };
    for (const Case& c : cases) {
        pc_emu_start(PcEmuConfig{});
        pc_outp(0x43, 0x34);
        // Low byte first, then high: 11931 is 2E9Bh and goes out as 9Bh, 2Eh.
        pc_outp(0x40, c.count & 0xFF);
        pc_outp(0x40, c.count >> 8);
        EXPECT_EQ(pc_emu_pit_count(), c.expected_in_force);
        const std::uint64_t before = pc_emu_irq_count(0);
        const std::uint32_t ticks_before = bios_ticks();
        pc_emu_advance_ns(2000000000);
        // Two seconds were run, so half the interrupts is the rate in Hz; the tolerance of 1
        // absorbs a tick cut off at either end.
        const double got = static_cast<double>(pc_emu_irq_count(0) - before) / 2.0;
        EXPECT_NEAR(got, c.hz, 1.0) << "count " << c.count;
        /* The BIOS clock handler on vector 8 counts every one of them. */
        EXPECT_EQ(bios_ticks() - ticks_before, pc_emu_irq_count(0) - before);
    }
}

/* The latch command holds the count left at that moment until both of its
 * bytes are read, however far the counter has run on since, and a read
 * after them sees the count running again.  Port accesses take no time
 * here: only the clock's own steps do, 1 ms each (1193.18 input cycles),
 * well within one period of 4096 cycles (3.4 ms). */
TEST_F(Devices, PitCounterLatchReadsTheCountLeft)
{
    PcEmuConfig config;
    config.io_cost_ns = 0;
    pc_emu_start(config);
    const auto read_count = [] {
        const int lo = pc_inp(0x40);
        return lo | pc_inp(0x40) << 8;
    };
    pc_outp(0x43, 0x34); /* channel 0, low then high, mode 2 */
    pc_outp(0x40, 0x00);
    pc_outp(0x40, 0x10); /* 4096: the period starts */
    pc_emu_advance_ns(1000000);
    pc_outp(0x43, 0x00); /* latch: about 4096 - 1193 = 2903 left */
    pc_emu_advance_ns(1000000);
    const int lo = pc_inp(0x40);
    pc_emu_advance_ns(1000000);
    const int hi = pc_inp(0x40);
    EXPECT_NEAR(lo | hi << 8, 2903, 1) << "the count of the moment of the latch, both bytes";
    EXPECT_NEAR(read_count(), 4096 - 3580, 1) << "unlatched again: the count 3 ms in";
    EXPECT_EQ(pc_emu_irq_count(0), 0u);
}

TEST_F(Devices, PicHoldsAnIrqUntilItIsAcknowledged)
{
    g_order.clear();
    pc_set_vector(8, pc_handler_ptr(test_irq0_no_eoi));
    pc_emu_raise_irq(0);
    pc_emu_raise_irq(0);
    EXPECT_EQ(g_order.size(), 1u) << "no EOI yet: the second request waits";
    pc_outp(0x20, 0x20);
    EXPECT_EQ(g_order.size(), 2u) << "delivered right after the acknowledge";
}

TEST_F(Devices, PicMaskAndPriority)
{
    g_order.clear();
    pc_set_vector(8, pc_handler_ptr(test_irq0_no_eoi));
    pc_set_vector(9, pc_handler_ptr(test_irq1_read_and_eoi));
    pc_outp(0x21, 0x01); /* mask IRQ 0 */
    pc_emu_raise_irq(0);
    EXPECT_TRUE(g_order.empty());
    pc_outp(0x21, 0x00);
    ASSERT_EQ(g_order.size(), 1u) << "unmasking lets the request through";
    /* IRQ 0 is in service without an EOI: IRQ 1, of lower priority, waits. */
    pc_emu_key_byte(0x1E);
    EXPECT_EQ(g_order.size(), 1u);
    pc_outp(0x20, 0x20);
    // The acknowledge ends IRQ 0 and lets the waiting IRQ 1 in; its handler logs the key byte,
    // which tells it from the 0 logged before.
    ASSERT_EQ(g_order.size(), 2u);
    EXPECT_EQ(g_order[1], 0x1E);
}

TEST_F(Devices, KeyboardControllerGivesOneIrqPerByte)
{
    g_order.clear();
    g_reads = 0;
    pc_set_vector(9, pc_handler_ptr(test_irq1_read_and_eoi));
    for (std::uint8_t b : {0xE0, 0x4D, 0xE0, 0xCD})
        pc_emu_key_byte(b);
    EXPECT_EQ(g_reads, 4);
    EXPECT_EQ(g_order, (std::vector<int>{0xE0, 0x4D, 0xE0, 0xCD}));
    EXPECT_EQ(pc_inp(0x64) & 1, 0) << "output buffer empty";
}

TEST_F(Devices, KeyboardBytesWaitForTheAcknowledgeAndTheQueueIsBounded)
{
    g_order.clear();
    pc_set_vector(9, pc_handler_ptr(test_irq1_read_no_eoi));
    pc_emu_key_byte(0x10);
    pc_emu_key_byte(0x11);
    EXPECT_EQ(g_order, (std::vector<int>{0x10}));
    EXPECT_EQ(pc_inp(0x64) & 1, 1) << "the second byte is in the output buffer";
    // Ends the first interrupt; the second byte is then read and leaves IRQ 1 in service again.
    pc_outp(0x20, 0x20);
    EXPECT_EQ(g_order, (std::vector<int>{0x10, 0x11}));

    // With interrupts off nothing drains the queue, so the sum below counts the bytes it had room
    // for.
    pc_disable_interrupts();
    int accepted = 0;
    for (int i = 0; i < 200; i++)
        accepted += pc_emu_key_byte(0x20);
    EXPECT_LT(accepted, 200) << "a full keyboard buffer drops bytes";
    EXPECT_GE(accepted, 16);
    pc_enable_interrupts();
}

TEST_F(Devices, BiosKeyboardHandlerKeepsMakeCodes)
{
    for (std::uint8_t b : {0x1E, 0x9E, 0x30, 0xB0})
        pc_emu_key_byte(b);
    const std::uint8_t* bda = pc_phys_ptr(0x400);
    // Head and tail are 16-bit offsets from 400h, so they index bda directly. Each key takes a
    // word with the scan code in its high byte, hence head + 1 and head + 3; the two break codes
    // store nothing.
    const int head = bda[0x1A] | (bda[0x1B] << 8);
    const int tail = bda[0x1C] | (bda[0x1D] << 8);
    EXPECT_EQ(tail - head, 4) << "two make codes, one word each";
    EXPECT_EQ(bda[head + 1], 0x1E);
    EXPECT_EQ(bda[head + 3], 0x30);
}

TEST_F(Devices, InterruptsMaskedByTheProgramWaitForTheUnmask)
{
    g_order.clear();
    pc_set_vector(9, pc_handler_ptr(test_irq1_read_and_eoi));
    pc_disable_interrupts();
    pc_emu_key_byte(0x1C);
    EXPECT_TRUE(g_order.empty());
    pc_enable_interrupts();
    EXPECT_EQ(g_order, (std::vector<int>{0x1C}));
}

TEST_F(Devices, ChainRunsTheSavedHandler)
{
    const PcFarPtr bios = pc_get_vector(8);
    const std::uint32_t before = bios_ticks();
    // Calls the handler directly without raising an IRQ, so the tick count rises by exactly one.
    pc_chain(bios);
    EXPECT_EQ(bios_ticks(), before + 1);
    const PcFarPtr mine = pc_handler_ptr(test_irq0_no_eoi);
    EXPECT_FALSE(mine == bios);
    EXPECT_EQ(pc_handler_ptr(test_irq0_no_eoi), mine) << "one far pointer per function";
    pc_set_vector(8, mine);
    EXPECT_EQ(pc_get_vector(8), mine);
}

TEST_F(Devices, ConventionalMemoryBlocks)
{
    PcEmuConfig config;
    // Two blocks of 17 paragraphs use 34 of the 40, so a third cannot fit. The machine is started
    // again because SetUp used the default configuration.
    config.dos_paragraphs = 40;
    pc_emu_start(config);
    const PcDosBlock a = pc_dos_alloc(17);
    const PcDosBlock b = pc_dos_alloc(17);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_NE(a.selector, b.selector);
    EXPECT_GE(b.segment, a.segment + 17) << "blocks do not overlap";
    EXPECT_FALSE(pc_dos_alloc(17).ok) << "only 6 paragraphs are left";
    EXPECT_EQ(pc_emu_dos_blocks_held(), 2u);
    pc_dos_free(a.selector);
    // With 6 paragraphs left over, this can succeed only in the place of the freed block.
    const PcDosBlock c = pc_dos_alloc(17);
    ASSERT_TRUE(c.ok);
    EXPECT_EQ(c.segment, a.segment) << "the freed space is used again";
    // A segment times 16 is a physical address, and conventional memory is one contiguous array;
    // 100000h, the first address past 1 MB, gives null.
    EXPECT_EQ(pc_phys_ptr(c.segment * 16u), pc_phys_ptr(0) + c.segment * 16u);
    EXPECT_EQ(pc_phys_ptr(0x100000), nullptr);
}
