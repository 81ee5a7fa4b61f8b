#include "check/messages.h"

#include <iterator>
#include <string_view>

namespace {

// Where each message stands. The two completion notices come first, then
// the general messages in code order, then each data-error category's
// block in code order. The last code of each category came later: it names
// an entry at the table's end, one per category in the order of the blocks.
constexpr std::size_t kFirstGeneralEntry = MSG_ENTRY_UNPACK_COMPLETED + 1;
constexpr std::size_t kFirstHexEntry = kFirstGeneralEntry + MSG_NOT_CONFIGURATION + 1;
constexpr std::size_t kFirstOptionEntry = kFirstHexEntry + HEX_ERROR_DATA_AFTER_END;
constexpr std::size_t kFirstSegmentEntry = kFirstOptionEntry + OPTION_ERROR_DATA_AFTER_END;
constexpr std::size_t kFirstAppendedEntry = kFirstSegmentEntry + SEGMENT_ERROR_DATA_AFTER_END;
// The general codes after the first five follow the appended data errors.
constexpr int kFirstAppendedGeneralCode = MSG_CANT_READ;
constexpr int kLastGeneralCode = MSG_OUTPUT_IS_OUTPUT;
constexpr std::size_t kFirstAppendedGeneralEntry = kFirstAppendedEntry + 3;

// The entry numbers the system has always had: general = code + 2, the
// blocks at 7, 19 and 29, the later codes from 39 on.
static_assert(kFirstGeneralEntry == 2 && kFirstHexEntry == 7 && kFirstOptionEntry == 19
              && kFirstSegmentEntry == 29 && kFirstAppendedEntry == 39);
static_assert(kFirstAppendedGeneralEntry == 42);
static_assert(kFirstAppendedGeneralEntry + (kLastGeneralCode - kFirstAppendedGeneralCode + 1) == kMessageCount);

constexpr std::size_t kNoEntry = kMessageCount;

// The entries of one data-error category.
struct CategoryBlock {
    int category;
    std::size_t firstEntry;    // entry of code 0
    int lastCode;              // codes below it stand in the block
    std::size_t appendedEntry; // entry of lastCode, at the table's end
};

constexpr CategoryBlock kCategoryBlocks[] = {
    {DATA_ERROR_HEX, kFirstHexEntry, HEX_ERROR_DATA_AFTER_END, kFirstAppendedEntry},
    {DATA_ERROR_OPTION, kFirstOptionEntry, OPTION_ERROR_DATA_AFTER_END, kFirstAppendedEntry + 1},
    {DATA_ERROR_SEGMENT, kFirstSegmentEntry, SEGMENT_ERROR_DATA_AFTER_END, kFirstAppendedEntry + 2},
};

constexpr std::size_t DataErrorEntry(int category, int code)
{
    for (const CategoryBlock& block : kCategoryBlocks) {
        if (block.category != category)
            continue;
        if (code == block.lastCode)
            return block.appendedEntry;
        if (code < 0 || code > block.lastCode)
            return kNoEntry;
        return block.firstEntry + static_cast<std::size_t>(code);
    }
    return kNoEntry;
}

constexpr std::size_t GeneralEntry(int code)
{
    if (code < MSG_CANT_OPEN || code > kLastGeneralCode)
        return kNoEntry;
    if (code >= kFirstAppendedGeneralCode)
        return kFirstAppendedGeneralEntry + static_cast<std::size_t>(code - kFirstAppendedGeneralCode);
    return kFirstGeneralEntry + static_cast<std::size_t>(code);
}

// How a row is reached besides a data-error category (DATA_ERROR_..., all
// above these): by a completion notice or by a general message code.
constexpr int kByNotice = -1;
constexpr int kByGeneralCode = 0;

struct MessageRow {
    int form;         // kByNotice, kByGeneralCode or a data-error category
    int code;         // the notice, the general code or the category's code
    const char* text;
};

constexpr std::size_t EntryOf(const MessageRow& row)
{
    switch (row.form) {
    case kByNotice:
        if (row.code != MSG_ENTRY_PACK_COMPLETED && row.code != MSG_ENTRY_UNPACK_COMPLETED)
            return kNoEntry;
        return static_cast<std::size_t>(row.code);
    case kByGeneralCode: return GeneralEntry(row.code);
    default: return DataErrorEntry(row.form, row.code);
    }
}

// Every message by its name; written in table order, but each row goes to
// the entry its name gives.
constexpr MessageRow kMessageRows[] = {
    {kByNotice, MSG_ENTRY_PACK_COMPLETED, "Pack completed!"},
    {kByNotice, MSG_ENTRY_UNPACK_COMPLETED, "Unpack completed!"},
    {kByGeneralCode, MSG_CANT_OPEN, "Can't open file : %s"},
    {kByGeneralCode, MSG_FILE_NAME, "File name error : %s"},
    {kByGeneralCode, MSG_CANT_WRITE, "Can't write file : %s"},
    {kByGeneralCode, MSG_ILLEGAL_CHAR, "Illegal character : %s"},
    {kByGeneralCode, MSG_NOT_CONFIGURATION, "document file is not configuration."},
    {DATA_ERROR_HEX, HEX_ERROR_NOT_S_RECORD, "Hex data error : Not S record"},
    {DATA_ERROR_HEX, HEX_ERROR_NOT_SEQUENTIAL, "Hex data error : Data is not sequential"},
    {DATA_ERROR_HEX, HEX_ERROR_ILLEGAL_DATA, "Hex data error : Illegal data"},
    {DATA_ERROR_HEX, HEX_ERROR_TOO_MANY_DATA, "Hex data error : Too many data in one line"},
    {DATA_ERROR_HEX, HEX_ERROR_CHECK_SUM, "Hex data error : Check sum error"},
    {DATA_ERROR_HEX, HEX_ERROR_NOT_INTEL_RECORD, "Hex data error : Not Intel record"},
    {DATA_ERROR_HEX, HEX_ERROR_CAPACITY_OVER, "Hex data error : ROM capacity over"},
    {DATA_ERROR_HEX, HEX_ERROR_NOT_ENOUGH_DATA, "Hex data error : Not enough the ROM data"},
    {DATA_ERROR_HEX, HEX_ERROR_START_MARK, "Hex data error : Illegal start mark"},
    {DATA_ERROR_HEX, HEX_ERROR_END_MARK, "Hex data error : Illegal end mark"},
    {DATA_ERROR_HEX, HEX_ERROR_COMMENT, "Hex data error : Illegal comment"},
    {DATA_ERROR_HEX, HEX_ERROR_ILLEGAL_START_ADDRESS, "Hex data error : Illegal start address"},
    {DATA_ERROR_OPTION, OPTION_ERROR_START_MARK, "Option data error : Illegal start mark"},
    {DATA_ERROR_OPTION, OPTION_ERROR_OPTION_NUMBER, "Option data error : Illegal option number"},
    {DATA_ERROR_OPTION, OPTION_ERROR_SELECT_NUMBER, "Option data error : Illegal select number"},
    {DATA_ERROR_OPTION, OPTION_ERROR_END_MARK, "Option data error : Illegal end mark"},
    {DATA_ERROR_OPTION, OPTION_ERROR_COMMENT, "Option data error : Illegal comment"},
    {DATA_ERROR_OPTION, OPTION_ERROR_MASK_NOT_ENOUGH, "Option data error : Mask data is not enough"},
    {DATA_ERROR_OPTION, OPTION_ERROR_MODEL_NAME, "Option data error : Illegal model name"},
    {DATA_ERROR_OPTION, OPTION_ERROR_VERSION, "Option data error : Illegal version"},
    {DATA_ERROR_OPTION, OPTION_ERROR_SELECTION_NAME, "Option data error : Illegal selection name"},
    {DATA_ERROR_OPTION, OPTION_ERROR_SELECTION_NOT_ENOUGH, "Option data error : Selection is not enough"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_START_MARK, "LCD segment data error : Illegal start mark"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_SEGMENT_NO, "LCD segment data error : Illegal segment No"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_AREA, "LCD segment data error : Illegal segment area"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_OUTPUT, "LCD segment data error : Illegal segment output specification"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_END_MARK, "LCD segment data error : Illegal end mark"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_IN_LINE, "LCD segment data error : Illegal data in this line"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_COMMENT, "LCD segment data error : Illegal comment"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_NOT_ENOUGH, "LCD segment data error : Data is not enough"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_MODEL_NAME, "LCD segment data error : Illegal model name"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_VERSION, "LCD segment data error : Illegal version"},
    // Records after the end of a data file's last section, which pack would
    // otherwise leave out of the packed file without a word.
    {DATA_ERROR_HEX, HEX_ERROR_DATA_AFTER_END, "Hex data error : Data after the end record"},
    {DATA_ERROR_OPTION, OPTION_ERROR_DATA_AFTER_END, "Option data error : Data after the end mark"},
    {DATA_ERROR_SEGMENT, SEGMENT_ERROR_DATA_AFTER_END, "LCD segment data error : Data after the end mark"},
    // A read error, which would otherwise end the file where it happened.
    {kByGeneralCode, MSG_CANT_READ, "Can't read file : %s"},
    // An output that is a file the run reads or writes already.
    {kByGeneralCode, MSG_PACKED_IS_INI, "Packed file is the device INI file : %s"},
    {kByGeneralCode, MSG_PACKED_IS_PROPERTIES, "Packed file is the properties file : %s"},
    {kByGeneralCode, MSG_PACKED_IS_INPUT, "Packed file is an input file : %s"},
    {kByGeneralCode, MSG_OUTPUT_IS_INI, "Output file is the device INI file : %s"},
    {kByGeneralCode, MSG_OUTPUT_IS_PROPERTIES, "Output file is the properties file : %s"},
    {kByGeneralCode, MSG_OUTPUT_IS_PACKED, "Output file is the packed file : %s"},
    {kByGeneralCode, MSG_OUTPUT_IS_OUTPUT, "Output file is another output file : %s"},
};

// Each row names an entry, and no two rows the same one: with as many rows
// as entries, every entry then holds exactly one text.
constexpr bool EachRowHasAnEntryOfItsOwn()
{
    std::array<int, kMessageCount> rowsAt{};
    for (const MessageRow& row : kMessageRows) {
        const std::size_t entry = EntryOf(row);
        if (entry == kNoEntry || rowsAt[entry]++ != 0)
            return false;
    }
    return true;
}
static_assert(std::size(kMessageRows) == kMessageCount);
static_assert(EachRowHasAnEntryOfItsOwn());

// The words every data error of a category begins with.
constexpr std::string_view CategoryWords(int form)
{
    switch (form) {
    case DATA_ERROR_HEX: return "Hex data error : ";
    case DATA_ERROR_OPTION: return "Option data error : ";
    case DATA_ERROR_SEGMENT: return "LCD segment data error : ";
    default: return "";
    }
}

// A code given a row of another category's text fails here.
constexpr bool EachDataErrorNamesItsCategory()
{
    for (const MessageRow& row : kMessageRows)
        if (!std::string_view(row.text).starts_with(CategoryWords(row.form)))
            return false;
    return true;
}
static_assert(EachDataErrorNamesItsCategory());

constexpr std::array<const char*, kMessageCount> TableOfRows()
{
    std::array<const char*, kMessageCount> table{};
    for (const MessageRow& row : kMessageRows)
        table[EntryOf(row)] = row.text;
    return table;
}

} // namespace

constexpr std::array<const char*, kMessageCount> g_apszMessages = TableOfRows();

const char* GeneralMessageText(int code)
{
    const std::size_t entry = GeneralEntry(code);
    return entry == kNoEntry ? nullptr : g_apszMessages[entry];
}

const char* DataErrorMessage(int category, int code)
{
    if (category == DATA_ERROR_FILE)
        return "Illegal data in the file.";
    const std::size_t entry = DataErrorEntry(category, code);
    return entry == kNoEntry ? nullptr : g_apszMessages[entry];
}
