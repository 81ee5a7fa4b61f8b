#pragma once
// Every command that the README, docs/messages.md, the manual pages and the
// guides in docs/ give a user to run on their files: where it stands (the
// message whose fix it is, or the document) and the command as written. The
// docs test checks that the documents hold exactly these; the end-to-end
// tests run each on the kind of file it is for, so that no advice goes
// untested.

#include <ostream>

namespace test_support {

struct DocumentedCommand {
    const char* where;
    const char* command;
};

inline void PrintTo(const DocumentedCommand& c, std::ostream* os) { *os << c.where << ": " << c.command; }

inline constexpr DocumentedCommand kDocumentedCommands[] = {
    {"Hex data error : Not S record", "romprep DEVICE.INI IMAGE"},
    {"Hex data error : Not Intel record", "romprep DEVICE.INI IMAGE"},
    {"Hex data error : Illegal start address", "romprep DEVICE.INI IMAGE"},
    {"Hex data error : Data is not sequential", "romprep DEVICE.INI IMAGE"},
    {"Hex data error : Not enough the ROM data", "romprep DEVICE.INI IMAGE"},
    {"Hex data error : Data after the end record", "romprep DEVICE.INI IMAGE"},
    {"README.md", "romprep ord001/device.ini ord001/program.s19"},
    {"README.md", "romprep device.ini prog.mot"},
    {"README.md", "romprep device.ini app.srec"},
    {"README.md", "romprep -o order/rom.s device.ini boot.hex app.elf"},
    {"README.md", "romprep --fill 0 device.ini --binary-at 0x4000 prog.bin"},
    {"README.md", "romprep --remove-section .eeprom device.ini avr.elf"},
    {"README.md", "romprep device.ini --offset -0x08000000 app.elf"},
    {"README.md", "romprep device.ini program.s19"},
    {"README.md", "romprep --map device.ini program.s19"},
    {"README.md", "srecconv -h"},
    {"man/ravelist.1", "romprep ord001/device.ini ord001/program.s19"},
    {"man/romprep.1", "romprep device.ini app.srec"},
    {"man/romprep.1", "romprep -o order/rom.s device.ini boot.hex app.elf"},
    {"man/romprep.1", "romprep --fill 0 device.ini --binary-at 0x4000 prog.bin"},
    {"man/romprep.1", "romprep --remove-section .eeprom device.ini avr.elf"},
    {"man/romprep.1", "romprep device.ini --offset -0x08000000 app.elf"},
    {"man/srecconv.1", "srecconv -f 0 -s 3 -l 16 -o rom.s37 /usr/share/ravelist/examples/order/rom.s"},
};

// The commands of docs/worked-example.md. They work on the files that the
// document itself writes, so its own test (tests/e2e/worked_example_test.cpp)
// runs them, in the document's order, with every other step of it.
inline constexpr DocumentedCommand kWorkedExampleCommands[] = {
    {"docs/worked-example.md", "romprep device.ini clock.elf"},
    {"docs/worked-example.md", "romprep -o back/check.s device.ini back/rom.s"},
};

} // namespace test_support
