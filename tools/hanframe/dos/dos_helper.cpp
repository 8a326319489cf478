// dos_helper.cpp - HFRUN.COM, the helper that starts the DOS program, and
// what goes in and comes out of it.
//
// DOS runs the helper (hfrun.asm) from drive D:; it starts the program
// with its standard output and error in files of D: and writes down the
// exit status there, so that the run can print them after the PC ended.
// The program's path and command tail are fields after the helper's code.
#include <cstring>

#include "runner/runner.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

/* The bytes NASM makes of hfrun.asm (`nasm -f bin`); a test assembles it
 * and holds these to them. */
const std::uint8_t dos_helper_bytes[] = {
    0xBC, 0xC7, 0x06, 0xB4, 0x4A, 0xBB, 0x00, 0x10, 0xCD, 0x21, 0xBA, 0xA7,
    0x01, 0xB9, 0x01, 0x00, 0xE8, 0x5F, 0x00, 0xBA, 0xB2, 0x01, 0xB9, 0x02,
    0x00, 0xE8, 0x56, 0x00, 0x8C, 0x0E, 0x8D, 0x01, 0x8C, 0x0E, 0x91, 0x01,
    0x8C, 0x0E, 0x95, 0x01, 0xB8, 0x00, 0x4B, 0xBA, 0xC7, 0x01, 0xBB, 0x89,
    0x01, 0xCD, 0x21, 0xFA, 0x8C, 0xCB, 0x8E, 0xD3, 0xBC, 0xC7, 0x06, 0xFB,
    0xC6, 0x06, 0x88, 0x01, 0x01, 0xA2, 0x87, 0x01, 0x72, 0x0C, 0xB4, 0x4D,
    0xCD, 0x21, 0xA2, 0x87, 0x01, 0xC6, 0x06, 0x88, 0x01, 0x00, 0xB4, 0x3C,
    0x31, 0xC9, 0xBA, 0xBD, 0x01, 0xCD, 0x21, 0x72, 0x10, 0x89, 0xC3, 0xB4,
    0x40, 0xB9, 0x02, 0x00, 0xBA, 0x87, 0x01, 0xCD, 0x21, 0xB4, 0x3E, 0xCD,
    0x21, 0xB8, 0x00, 0x4C, 0xCD, 0x21, 0x51, 0xB4, 0x3C, 0x31, 0xC9, 0xCD,
    0x21, 0x59, 0x72, 0x0A, 0x89, 0xC3, 0xB4, 0x46, 0xCD, 0x21, 0xB4, 0x3E,
    0xCD, 0x21, 0xC3, 0x00, 0x00, 0x00, 0x00, 0x47, 0x02, 0x00, 0x00, 0x97,
    0x01, 0x00, 0x00, 0x97, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44,
    0x3A, 0x5C, 0x4F, 0x55, 0x54, 0x2E, 0x54, 0x58, 0x54, 0x00, 0x44, 0x3A,
    0x5C, 0x45, 0x52, 0x52, 0x2E, 0x54, 0x58, 0x54, 0x00, 0x44, 0x3A, 0x5C,
    0x53, 0x54, 0x2E, 0x54, 0x58, 0x54, 0x00,
};

} // namespace

const std::uint8_t* dos_helper_code(std::size_t* size)
{
    *size = sizeof dos_helper_bytes;
    return dos_helper_bytes;
}

bool dos_helper_image(const std::string& path, const std::string& tail, std::string* image, std::string* error)
{
    if (path.size() >= DOS_HELPER_FIELD) {
        *error = "the program's name is too long for DOS";
        return false;
    }
    if (tail.size() > DOS_TAIL_MAX) {
        *error = "the program's command tail is too long for DOS";
        return false;
    }
    image->assign(reinterpret_cast<const char*>(dos_helper_bytes), sizeof dos_helper_bytes);
    std::string field(DOS_HELPER_FIELD, '\0');
    field.replace(0, path.size(), path);
    *image += field;
    std::string tail_field(DOS_HELPER_FIELD, '\0');
    tail_field[0] = static_cast<char>(tail.size());
    tail_field.replace(1, tail.size(), tail);
    tail_field[1 + tail.size()] = '\r';
    *image += tail_field;
    return true;
}

DosHelperStatus dos_helper_status(const std::string& bytes)
{
    if (bytes.size() < 2)
        return DosHelperStatus{false, false, 0};
    return DosHelperStatus{true, bytes[1] == 0, static_cast<unsigned char>(bytes[0])};
}

bool dos_is_83(const std::string& name)
{
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
        return false;
    for (const char c : base + ext) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= ' ' || b >= 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c))
            return false;
    }
    return true;
}

std::string dos_upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool dos_tail(const std::vector<std::string>& args, std::string* tail, std::string* error)
{
    tail->clear();
    for (const std::string& a : args) {
        if (a.find_first_of("\"\r\n") != std::string::npos) {
            *error = "the argument '" + a + "' has a character a DOS command line cannot carry";
            return false;
        }
        *tail += ' ';
        *tail += a.empty() || a.find_first_of(" \t") != std::string::npos ? "\"" + a + "\"" : a;
    }
    if (tail->size() > DOS_TAIL_MAX) {
        *error = "the arguments take " + std::to_string(tail->size()) + " characters, and a DOS command line holds " +
                 std::to_string(DOS_TAIL_MAX);
        return false;
    }
    return true;
}

std::string dos_text_utf8(const std::string& bytes)
{
    std::string out, line;
    auto flush = [&](bool end) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out += runner_text_utf8(reinterpret_cast<const std::uint8_t*>(line.c_str()));
        if (end)
            out += '\n';
        line.clear();
    };
    for (const char c : bytes) {
        if (c == '\n')
            flush(true);
        else if (c != 0)
            line += c;
    }
    if (!line.empty())
        flush(false);
    return out;
}
