#pragma once
// Every command that the README, docs/messages.md, the manual pages and the
// guides in docs/ give a user to run on their files: where it stands (the
// message whose fix it is, or the document) and the command as written. The
// docs test checks that the documents hold exactly these; the end-to-end
// tests run each on the kind of file it is for, so that no advice goes
// untested.

#include <ostream>

namespace test_support {

// What the end-to-end test (tests/e2e/documented_commands_test.cpp, one
// check of its own for each) makes for a command and what it holds the
// command's result to.
enum class CommandCheck {
    // A command of docs/worked-example.md: that document's test runs it,
    // in the document's order, on the files the document writes.
    InTheWorkedExample,
    // The fix of a data error: the order whose INI file names rom.s, where
    // the user put the toolchain's image, is refused with the row's message;
    // the command, run on that image, makes rom.s and the order packs to it.
    FixOfS1Records,              // objcopy's S1 records of a program below 64 KiB
    FixOfExtendedAddressHex,     // srec_cat's Intel HEX, which begins with an extended linear address record
    FixOfImageAboveTheRomStart,  // objcopy's S-records of a program that begins above the ROM's start
    FixOfShortLastRecord,        // objcopy's S2 records of 16 bytes, the last one shorter
    FixOfImageShorterThanTheRom, // objcopy's Intel HEX of a program that fills part of the ROM
    FixOfImageAfterAnEndRecord,  // a boot loader's S-records with an application joined on after its S8 record
    // The example order as installed, copied into the folder it names; the
    // order packs to the example's program.
    ExampleOrderInItsFolder,
    // The example order in the current folder: the order packs to the
    // example's program, and the command prints what the README shows
    // after "$ COMMAND", the checksums of the ROM included.
    ExamplePrintsWhatTheReadmeShows,
    // An order whose device.ini names rom.s: the command makes rom.s from
    // the images it names, and the order packs to their bytes (the fill
    // elsewhere).
    ObjcopySRecords,           // prog.mot: S1 records of objcopy
    ObjcopySRecordsAbove64KiB, // app.srec: 70 KiB of objcopy's S2 records
    IntelHexAndElfMerged,      // boot.hex of objcopy, app.elf linked behind it; into order/rom.s
    RawBinaryFilledWithZeros,  // prog.bin at 0x4000, the rest of the ROM 0x00
    EepromSectionLeftOut,      // avr.elf: the flash's bytes as objcopy -R .eeprom gives them
    ElfMovedByTheOffset,       // app.elf linked at 0x08000000, for a ROM at 0
    // srecconv's usage text begins with its version and usage lines.
    SrecconvUsage,
    // The installed example's rom.s as S3 records of 16 bytes: the
    // example's program, byte for byte.
    ExampleAsS3RecordsOf16Bytes,
};

struct DocumentedCommand {
    const char* where;
    const char* command;
    CommandCheck check;
};

inline void PrintTo(const DocumentedCommand& c, std::ostream* os) { *os << c.where << ": " << c.command; }

inline constexpr DocumentedCommand kDocumentedCommands[] = {
    {"Hex data error : Not S record", "romprep DEVICE.INI IMAGE", CommandCheck::FixOfS1Records},
    {"Hex data error : Not Intel record", "romprep DEVICE.INI IMAGE", CommandCheck::FixOfExtendedAddressHex},
    {"Hex data error : Illegal start address", "romprep DEVICE.INI IMAGE", CommandCheck::FixOfImageAboveTheRomStart},
    {"Hex data error : Data is not sequential", "romprep DEVICE.INI IMAGE", CommandCheck::FixOfShortLastRecord},
    {"Hex data error : Not enough the ROM data", "romprep DEVICE.INI IMAGE", CommandCheck::FixOfImageShorterThanTheRom},
    {"Hex data error : Data after the end record", "romprep DEVICE.INI IMAGE",
     CommandCheck::FixOfImageAfterAnEndRecord},
    {"README.md", "romprep ord001/device.ini ord001/program.s19", CommandCheck::ExampleOrderInItsFolder},
    {"README.md", "romprep device.ini prog.mot", CommandCheck::ObjcopySRecords},
    {"README.md", "romprep device.ini app.srec", CommandCheck::ObjcopySRecordsAbove64KiB},
    {"README.md", "romprep -o order/rom.s device.ini boot.hex app.elf", CommandCheck::IntelHexAndElfMerged},
    {"README.md", "romprep --fill 0 device.ini --binary-at 0x4000 prog.bin", CommandCheck::RawBinaryFilledWithZeros},
    {"README.md", "romprep --remove-section .eeprom device.ini avr.elf", CommandCheck::EepromSectionLeftOut},
    {"README.md", "romprep device.ini --offset -0x08000000 app.elf", CommandCheck::ElfMovedByTheOffset},
    {"README.md", "romprep device.ini program.s19", CommandCheck::ExamplePrintsWhatTheReadmeShows},
    {"README.md", "romprep --map device.ini program.s19", CommandCheck::ExamplePrintsWhatTheReadmeShows},
    {"README.md", "srecconv -h", CommandCheck::SrecconvUsage},
    {"man/ravelist.1", "romprep ord001/device.ini ord001/program.s19", CommandCheck::ExampleOrderInItsFolder},
    {"man/romprep.1", "romprep device.ini app.srec", CommandCheck::ObjcopySRecordsAbove64KiB},
    {"man/romprep.1", "romprep -o order/rom.s device.ini boot.hex app.elf", CommandCheck::IntelHexAndElfMerged},
    {"man/romprep.1", "romprep --fill 0 device.ini --binary-at 0x4000 prog.bin",
     CommandCheck::RawBinaryFilledWithZeros},
    {"man/romprep.1", "romprep --remove-section .eeprom device.ini avr.elf", CommandCheck::EepromSectionLeftOut},
    {"man/romprep.1", "romprep device.ini --offset -0x08000000 app.elf", CommandCheck::ElfMovedByTheOffset},
    {"man/srecconv.1", "srecconv -f 0 -s 3 -l 16 -o rom.s37 /usr/share/ravelist/examples/order/rom.s",
     CommandCheck::ExampleAsS3RecordsOf16Bytes},
};

// The commands of docs/worked-example.md. They work on the files that the
// document itself writes, so its own test (tests/e2e/worked_example_test.cpp)
// runs them, in the document's order, with every other step of it.
inline constexpr DocumentedCommand kWorkedExampleCommands[] = {
    {"docs/worked-example.md", "romprep device.ini clock.elf", CommandCheck::InTheWorkedExample},
    {"docs/worked-example.md", "romprep -o back/check.s device.ini back/rom.s", CommandCheck::InTheWorkedExample},
};

} // namespace test_support
