// pc_pic.cpp - the 8259A programmable interrupt controller (master only).
//
// Ports:
//   20h write: OCW2 when bit 4 and bit 3 are clear; 20h is the non-specific
//              end of interrupt, which clears the highest-priority in-service
//              bit (ignored when none is set).  60h-67h: specific EOI.
//              ICW1 (bit 4 set) and OCW3 (bit 3 set) are accepted and ignored:
//              the controller stays in the BIOS's set-up (vectors 8-15,
//              edge triggered, fully nested).
//   20h read:  the interrupt request register.
//   21h write: the interrupt mask register; read: the mask.
// Priority: IRQ 0 highest, IRQ 7 lowest.  An IRQ is delivered when its
// request bit is set, its mask bit clear and no IRQ of equal or higher
// priority is in service; so a line is not delivered again before the
// handler has acknowledged it.
// Not modelled: the slave controller (IRQ 8-15), level-triggered mode,
// rotation, special mask mode, poll mode.
#include "platform/emu/pc_internal.h"

namespace {

std::uint8_t pc_pic_irr = 0; /* requests */
std::uint8_t pc_pic_isr = 0; /* in service */
std::uint8_t pc_pic_imr = 0; /* masked */

std::uint8_t pc_pic_read_20(std::uint16_t)
{
    return pc_pic_irr;
}

void pc_pic_write_20(std::uint16_t, std::uint8_t value)
{
    if (value & 0x10)
        return; /* ICW1: initialisation is not modelled */
    if (value & 0x08)
        return; /* OCW3: read-register selection and poll are not modelled */
    const int command = value >> 5;
    if (command == 1) { /* non-specific EOI */
        for (int irq = 0; irq < 8; irq++) {
            if (pc_pic_isr & (1 << irq)) {
                pc_pic_isr &= static_cast<std::uint8_t>(~(1 << irq));
                break;
            }
        }
    } else if (command == 3) { /* specific EOI */
        pc_pic_isr &= static_cast<std::uint8_t>(~(1 << (value & 7)));
    }
    pc_irq_cv.notify_all();
}

std::uint8_t pc_pic_read_21(std::uint16_t)
{
    return pc_pic_imr;
}

void pc_pic_write_21(std::uint16_t, std::uint8_t value)
{
    pc_pic_imr = value;
    pc_irq_cv.notify_all();
}

} // namespace

void pc_pic_init()
{
    pc_pic_irr = pc_pic_isr = pc_pic_imr = 0;
    pc_bus_claim(0x20, pc_pic_read_20, pc_pic_write_20);
    pc_bus_claim(0x21, pc_pic_read_21, pc_pic_write_21);
}

void pc_pic_raise(int irq)
{
    pc_pic_irr |= static_cast<std::uint8_t>(1 << irq);
    pc_irq_cv.notify_all();
}

void pc_pic_lower(int irq)
{
    pc_pic_irr &= static_cast<std::uint8_t>(~(1 << irq));
}

bool pc_pic_deliverable()
{
    for (int irq = 0; irq < 8; irq++) {
        if (pc_pic_isr & (1 << irq))
            return false;
        if ((pc_pic_irr & (1 << irq)) && !(pc_pic_imr & (1 << irq)))
            return true;
    }
    return false;
}

int pc_pic_acknowledge()
{
    for (int irq = 0; irq < 8; irq++) {
        if (pc_pic_isr & (1 << irq))
            return -1; /* this or a higher priority is in service */
        if ((pc_pic_irr & (1 << irq)) && !(pc_pic_imr & (1 << irq))) {
            pc_pic_irr &= static_cast<std::uint8_t>(~(1 << irq));
            pc_pic_isr |= static_cast<std::uint8_t>(1 << irq);
            return irq;
        }
    }
    return -1;
}
