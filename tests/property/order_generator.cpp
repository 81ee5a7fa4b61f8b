/*
 * Builds one random order from a seed, together with what a pack and unpack of it should find.
 * GenerateOrder draws the kinds of a file's sections first, then the framing lines, comments and
 * data of each section, and last a file name that suits the contents. A section keeps the lines
 * put into the input file apart from the lines and records expected to be copied. Bytes then joins
 * the input lines into file contents, and BuildModel puts the same sections into a device model.
 * All draws come from one random engine, so adding, removing or moving a draw changes the values
 * after it for the same seed.
 */
#include "property/order_generator.h"
#include "text/ascii_case.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>

namespace property {

namespace {

// One past the highest 24-bit address, which is what the three address bytes of an S2 record can
// hold.
constexpr std::uint32_t kAddressLimit = 0x1000000;
constexpr unsigned kMaxSRecordBytes = 251; // count byte 0xFF minus address and checksum
// The count byte of an Intel record covers the data alone, so all 255 values above zero are
// usable.
constexpr unsigned kMaxIntelBytes = 255;

// The single source of chance for an order. Pass it by reference: a copy would repeat the draws
// that the original goes on to make.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}

    // A number from lo to hi inclusive.
    std::uint32_t Range(std::uint32_t lo, std::uint32_t hi)
    {
        // lo must not be greater than hi, or the distribution is undefined. The standard does not
        // fix how the distribution maps engine values, so a seed may give another order with
        // another standard library.
        return std::uniform_int_distribution<std::uint32_t>(lo, hi)(m_engine);
    }
    // Chance(30) is true for 1 to 30 out of 1 to 100. It takes one draw whatever the result.
    bool Chance(unsigned percent) { return Range(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items)
    {
        // The list must hold an item: with an empty one, size() - 1 wraps round and the index is
        // far out of range. The reference points into the caller's list.
        return items[Range(0, static_cast<std::uint32_t>(items.size() - 1))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& items)
    {
        std::shuffle(items.begin(), items.end(), m_engine);
    }

private:
    std::mt19937_64 m_engine;
};

// The width is a minimum: Hex(10, 2) gives "0A", but Hex(0x1FF, 2) gives three digits. Callers
// mask or limit their values so that the record columns stay in place.
std::string Hex(unsigned value, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string SRecord(char type, std::uint32_t address, const std::vector<unsigned>& data)
{
    // The count covers three address bytes, the data and the checksum byte, hence 4 more than the
    // data; 251 data bytes make the full 255.
    const unsigned count = static_cast<unsigned>(data.size()) + 4;
    unsigned sum = count + (address >> 16 & 0xFF) + (address >> 8 & 0xFF) + (address & 0xFF);
    std::string line = std::string("S") + type + Hex(count, 2) + Hex(address, 6);
    for (unsigned b : data) {
        line += Hex(b, 2);
        sum += b;
    }
    // The checksum is the inverted low byte of the sum over count, address and data. With type 8,
    // address 0 and no data the sum is 4, its inverse FB, and the line S804000000FB.
    return line + Hex(~sum & 0xFF, 2);
}

// The address has four digits, so it must stay below 0x10000. The record type 00 adds nothing to
// the sum. Address 0x10 with the one byte 1 sums to 0x12, and the record is :0100100001EE.
std::string IntelRecord(std::uint32_t address, const std::vector<unsigned>& data)
{
    const unsigned count = static_cast<unsigned>(data.size());
    unsigned sum = count + (address >> 8 & 0xFF) + (address & 0xFF);
    std::string line = ":" + Hex(count, 2) + Hex(address, 4) + "00";
    for (unsigned b : data) {
        line += Hex(b, 2);
        sum += b;
    }
    // The outer mask matters when the low byte of the sum is 0: 0x100 would otherwise print as
    // three digits instead of 00.
    return line + Hex((0x100 - (sum & 0xFF)) & 0xFF, 2);
}

std::vector<unsigned> Bytes(Random& r, std::uint32_t count)
{
    std::vector<unsigned> data(count);
    for (unsigned& b : data)
        b = r.Range(0, 255);
    return data;
}

// A word of letters and digits.
std::string Word(Random& r, std::size_t lo, std::size_t hi)
{
    // Holds no blank and no ".", which other code here relies on: FirstWord splits at blanks, and
    // a "." in a model name would be taken for the start of the version.
    static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-#";
    std::string word;
    const std::size_t n = r.Range(static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi));
    for (std::size_t i = 0; i < n; ++i)
        word += kChars[r.Range(0, static_cast<std::uint32_t>(kChars.size() - 1))];
    return word;
}

std::string Blanks(Random& r, std::uint32_t hi) { return std::string(r.Range(0, hi), ' '); }

// A framing line: none, or a text of its own.
std::string FramingLine(Random& r, const std::vector<std::string>& texts)
{
    // A quarter of the lines are none, written as "NONE" or as an empty text. The rest are split
    // evenly between the shared texts, which make sections collide on purpose of the draw, and a
    // random text after "*\".
    if (r.Chance(25))
        return r.Chance(50) ? "NONE" : "";
    if (r.Chance(50))
        return r.Pick(texts);
    return "*\\" + Word(r, 1, 12) + (r.Chance(30) ? " " + Word(r, 1, 8) : "");
}

// The words of a comment with blanks of any length around and between them.
std::string SpacedWords(Random& r, const std::vector<std::string>& words)
{
    // The blanks are drawn anew at each call, so two calls with the same words give texts that
    // differ in spacing but not in words.
    std::string text = Blanks(r, 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i ? std::string(r.Range(1, 3), ' ') : std::string()) + words[i];
    return text + Blanks(r, 2);
}

// A comment for the input side and the one the output side compares.
void Comments(Random& r, GeneratedSection& s, bool bRom)
{
    // Out of ten values, 0 to 2 give no comment, 3 gives blanks and 4 to 9 give words. In the
    // first two forms the sides are drawn separately, so input and output may differ in writing
    // while both hold no word.
    const std::uint32_t form = r.Range(0, 9);
    if (form <= 2) { // no comment line
        s.inputComment = r.Chance(50) ? "NONE" : "";
        s.outputComment = r.Chance(50) ? "NONE" : "";
        return;
    }
    if (form == 3) { // blanks only: a line that holds no word
        s.inputComment = std::string(r.Range(1, 4), ' ');
        s.outputComment = std::string(r.Range(1, 4), ' ');
        return;
    }
    std::vector<std::string> words{Word(r, 1, bRom ? 20 : 12)};
    for (std::uint32_t n = r.Range(0, 3); n > 0; --n)
        words.push_back(Word(r, 1, 6));
    s.inputComment = SpacedWords(r, words);
    // Documents: the output side may also drop three characters of the
    // first word, as device INI files made for that reading do.
    if (!bRom && words[0].size() > 3 && r.Chance(40))
        words[0].erase(words[0].size() - 3);
    // After a cut the first word has lost its last three characters, as "ABCDE" becomes "AB"; the
    // size test above leaves at least one. The input comment was built earlier and keeps the full
    // word.
    s.outputComment = SpacedWords(r, words);
}

// Motorola S-record data from romStart, records of one length, the rest of
// the ROM a whole number of them; or (non-sequential) records anywhere in
// the ROM in any order.
void MotorolaData(Random& r, GeneratedSection& s, bool bNonSequential, bool bLastInFile)
{
    // Common lengths come up more often: 32 in 30 percent of cases, 16 in 28, and otherwise a
    // length from 1 to the longest record.
    const std::uint32_t length = r.Chance(30) ? 32 : r.Chance(40) ? 16 : r.Range(1, kMaxSRecordBytes);
    std::vector<RomRecord> layout;
    if (!bNonSequential) {
        // Capacity is the number of records the ROM has room for, used the number written. With
        // 32-byte records that is at most 128, so the ROM stays within 4096 bytes and may end in
        // an unused part.
        const std::uint32_t capacity = r.Range(1, std::max<std::uint32_t>(1, 4096 / length));
        const std::uint32_t used = r.Chance(20) ? capacity : r.Range(1, capacity);
        s.romSize = capacity * length;
        // A ROM starting here ends exactly at the address limit. The other starts reach at most
        // 0x8000 * 32 = 0x100000, so start plus size stays below the limit without a check.
        const std::uint32_t highest = kAddressLimit - s.romSize;
        s.romStart = r.Chance(10) ? highest : r.Range(0, 0x8000) * (r.Chance(50) ? 32 : 1);
        for (std::uint32_t i = 0; i < used; ++i)
            layout.push_back({s.romStart + i * length, length});
    } else {
        s.romSize = r.Range(1, 4096);
        s.romStart = r.Chance(10) ? kAddressLimit - s.romSize : r.Range(0, 0x100000);
        // Records of any length with gaps between them, inside the ROM.
        std::uint32_t at = s.romStart + (r.Chance(50) ? 0 : r.Range(0, 64));
        const std::uint32_t end = s.romStart + s.romSize;
        for (std::uint32_t n = r.Range(1, 12); n > 0 && at < end; --n) {
            // Cut to what is left of the ROM, so no record passes its end; the loop condition
            // leaves at least one byte. As the address just grows, records do not overlap.
            const std::uint32_t bytes = std::min(r.Range(1, kMaxSRecordBytes), end - at);
            layout.push_back({at, bytes});
            at += bytes + (r.Chance(50) ? 0 : r.Range(1, 40));
        }
        // The first offset of up to 64 bytes can lie past the end of a small ROM, for example 30
        // in a ROM of 10 bytes. The loop then adds nothing, and one byte at the start stands in.
        if (layout.empty())
            layout.push_back({s.romStart, 1});
        if (r.Chance(50))
            r.Shuffle(layout);
    }
    // S0 lines go to the input lines but not to the copied lines or the records. Their text is
    // free and has no valid count or checksum.
    for (std::uint32_t n = r.Chance(40) ? r.Range(1, 2) : 0; n > 0; --n)
        s.inputLines.push_back("S0" + Word(r, 0, 30));
    for (const RomRecord& rec : layout) {
        const std::string line = SRecord('2', rec.address, Bytes(r, rec.bytes));
        s.inputLines.push_back(line);
        s.copiedLines.push_back(line);
        s.records.push_back(rec);
    }
    // Leaving out the end record is possible just for the last section that reads the file;
    // otherwise the next section's lines would follow the data directly. The expected record is
    // stored even when it is not written.
    if (bLastInFile && r.Chance(30)) {
        s.endRecord = "S804000000FB"; // supplied at the end of the file
    } else {
        // Drawn with a free 24-bit address. It is kept in endRecord and not among the copied
        // lines, unlike the Intel end record.
        s.endRecord = SRecord('8', r.Range(0, 0xFFFFFF), {});
        s.inputLines.push_back(s.endRecord);
    }
}

// Intel HEX data from address 0 to exactly the ROM size.
void IntelData(Random& r, GeneratedSection& s, bool bNonSequential)
{
    const std::uint32_t length = r.Chance(40) ? 16 : r.Range(1, kMaxIntelBytes);
    // A section covers at most 4096 bytes, so record addresses fit their four digits, and even
    // 255-byte records give room for 16.
    const std::uint32_t count = r.Range(1, std::max<std::uint32_t>(1, std::min(0x10000u, 4096u) / length));
    s.romSize = count * length;
    // Does not enter the record addresses, which count from 0.
    s.romStart = r.Range(0, 0xFFFF);
    // Holds record numbers; a number times the length is the address. A shuffle leaves the last
    // entry in place, and as count is at least 1, end() - 1 is valid. It runs on an engine of its
    // own, seeded by one draw, so it takes the same number of draws for any count.
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Out of order only with the flag, and the record that reaches the
    // ROM size comes last.
    if (bNonSequential && r.Chance(60))
        std::shuffle(order.begin(), order.end() - 1, std::mt19937(r.Range(0, 1000000)));
    for (std::uint32_t i : order) {
        const std::string line = IntelRecord(i * length, Bytes(r, length));
        s.inputLines.push_back(line);
        s.copiedLines.push_back(line);
    }
    s.inputLines.push_back(":00000001FF");
    s.copiedLines.push_back(":00000001FF");
}

std::string TwoDigits(unsigned value)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", value);
    return buf;
}

std::string FirstWord(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::string();
    // Without a later blank, find gives npos and substr takes the rest of the text: " AB CD" gives
    // "AB" and "AB" stays whole.
    return text.substr(start, text.find(' ', start) - start);
}

// Comment lines that may stand anywhere after the model line.
void MaybeComment(Random& r, std::vector<std::string>& lines)
{
    if (r.Chance(20))
        lines.push_back(r.Chance(50) ? "*" : "* " + Word(r, 1, 10) + " " + Word(r, 1, 10));
}

// The first line of a document: the model line, with the version or with
// no "." at all.
std::string ModelLine(Random& r, const GeneratedOrder& order, const char* what, const std::string& version)
{
    // Just the first word of the model name is used, so "AB 12" may give "* AB FUNCTION OPTION Ver
    // 1.05". Without the version part, no piece of the line holds a ".".
    const std::string head = "*" + std::string(r.Range(1, 2), ' ') + FirstWord(order.modelName) + " " + what;
    return r.Chance(80) ? head + " Ver " + version : head;
}

void OptionData(Random& r, GeneratedSection& s, const GeneratedOrder& order)
{
    std::uint16_t number = 0;
    for (std::uint32_t n = r.Range(0, 4); n > 0; --n) {
        COptionDef d;
        // The step is at least 1, so numbers rise and do not repeat. Four options reach 1200 at
        // most, which fits the four digits of the name.
        number = static_cast<std::uint16_t>(number + r.Range(1, 300));
        d.m_wNumber = number;
        d.m_wMinSelect = static_cast<std::uint16_t>(r.Range(0, 20));
        // Starts at the minimum, so the range is not empty, and ends at 99 because selections are
        // written with two digits.
        d.m_wMaxSelect = static_cast<std::uint16_t>(r.Range(d.m_wMinSelect, 99));
        d.m_wMaxCount = static_cast<std::uint16_t>(r.Range(1, 5));
        d.m_wOptional = static_cast<std::uint16_t>(r.Chance(30) ? 1 : 0);
        s.options.push_back(d);
    }
    std::vector<std::string>& lines = s.inputLines;
    lines.push_back(ModelLine(r, order, "FUNCTION OPTION", order.optionVersion));
    for (const COptionDef& d : s.options) {
        MaybeComment(r, lines);
        char name[16];
        std::snprintf(name, sizeof name, r.Chance(20) ? "opt%04u" : "OPT%04u", static_cast<unsigned>(d.m_wNumber));
        std::string line = Blanks(r, 2) + name;
        // Writes between one and the permitted number of selections, each inside the option's
        // limits, so the line is valid by its own definition.
        for (std::uint32_t k = r.Range(1, d.m_wMaxCount); k > 0; --k)
            line += std::string(r.Range(1, 2), ' ') + TwoDigits(r.Range(d.m_wMinSelect, d.m_wMaxSelect));
        lines.push_back(line);
    }
    MaybeComment(r, lines);
    lines.push_back("*EOF");
    // A document is copied whole, with its comments and the *EOF line.
    s.copiedLines = lines;
}

void SegmentData(Random& r, GeneratedSection& s, const GeneratedOrder& order)
{
    s.firstSegment = static_cast<std::uint16_t>(r.Range(0, 40));
    s.lastSegment = static_cast<std::uint16_t>(s.firstSegment + r.Range(0, 6));
    // An inclusive last index, as for the segments: 0 to 3 means one to four areas on a line, for
    // one to seven segments.
    s.lastArea = static_cast<std::uint16_t>(r.Range(0, 3));
    for (std::uint32_t n = r.Range(0, 2); n > 0; --n) {
        const std::uint16_t low = static_cast<std::uint16_t>(r.Range(0, 0xF0));
        s.addrLow.push_back(low);
        s.addrHigh.push_back(static_cast<std::uint16_t>(r.Range(low, 0xFF)));
    }
    // An area code is two address digits and a bit digit, told apart as
    // text: an address offers 16 bit digits, and the six letters among them
    // also in lower case, so 22 codes. Ask for no more lines than the
    // permitted addresses hold, or the search for an unused code below
    // would never end.
    std::bitset<256> addresses;
    // The two ranges may overlap. Setting bits counts a shared address once, where adding up the
    // range lengths would promise codes that do not exist.
    for (std::size_t i = 0; i < s.addrLow.size(); ++i)
        for (unsigned a = s.addrLow[i]; a <= s.addrHigh[i]; ++a)
            addresses.set(a);
    // No range at all permits all 256 addresses. The 22 holds for an address of two digits; one
    // with letters offers more, since lowering changes the address too, so the product is a lower
    // limit.
    const std::size_t codes = (s.addrLow.empty() ? 256u : addresses.count()) * 22u;
    const std::size_t areas = s.lastArea + 1u;
    // With one permitted address there are 22 codes. Seven segments of four areas would need 28,
    // so 22 / 4 = 5 segments remain, which use 20. With four areas at most the quotient is at
    // least 5, and the subtraction cannot wrap.
    if ((s.lastSegment - s.firstSegment + 1u) * areas > codes)
        s.lastSegment = static_cast<std::uint16_t>(s.firstSegment + codes / areas - 1u);
    static const char kLetters[] = "SCPNM";
    std::string allowed;
    // The assignment inside the condition is meant: it stores the flag and tests it. The index
    // follows kLetters, and BuildModel reads the flags in the same order.
    for (int i = 0; i < 5; ++i)
        if ((s.allow[i] = static_cast<std::uint16_t>(r.Chance(50) ? 1 : 0)))
            allowed += kLetters[i];
    // At least one letter must be permitted, or the choice at the end of each segment line would
    // index an empty text.
    if (allowed.empty()) {
        s.allow[0] = 1;
        allowed = "S";
    }
    // Covers the whole section, so a code is used once among all segments and not just within a
    // line.
    std::set<std::string> used;
    std::vector<std::string>& lines = s.inputLines;
    lines.push_back(ModelLine(r, order, "LCD SEGMENT", order.segmentVersion));
    for (unsigned segment = s.firstSegment; segment <= s.lastSegment; ++segment) {
        MaybeComment(r, lines);
        std::string line = Blanks(r, 2) + std::to_string(segment);
        for (unsigned a = 0; a <= s.lastArea; ++a) {
            std::string code;
            do {
                unsigned address = r.Range(0, 0xFF);
                if (!s.addrLow.empty()) {
                    // Picks a range first and then an address in it, so a narrow range comes up as
                    // often as a wide one.
                    const std::size_t i = r.Range(0, static_cast<std::uint32_t>(s.addrLow.size() - 1));
                    address = r.Range(s.addrLow[i], s.addrHigh[i]);
                }
                code = Hex(address, 2) + Hex(r.Range(0, 15), 1);
                // Lowering happens before the code is entered in the set, so "A5F" and "a5f" count
                // as two codes. A code of digits stays the same and may have to be drawn again.
                if (r.Chance(20))
                    code = text::LowerAscii(code);
            } while (!used.insert(code).second);
            line += std::string(r.Range(1, 2), ' ') + code;
        }
        line += std::string(r.Range(1, 2), ' ') + allowed[r.Range(0, static_cast<std::uint32_t>(allowed.size() - 1))];
        lines.push_back(line);
    }
    MaybeComment(r, lines);
    lines.push_back("*EOF");
    s.copiedLines = lines;
}

std::string Extension(Random& r, const std::vector<std::string>& choices) { return r.Pick(choices); }

// Whether a file name makes the document model check read the file.
bool NamesDocument(const std::string& name)
{
    // Looks at the end of the whole name and asks for no "." before FDC or SDC, so a random word
    // that ends in "fdc" counts too, even without an extension.
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto ends = [&upper](const std::string& tail) {
        // The size comes first, since for a name shorter than the tail the subtraction would wrap.
        return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends("FDC") || ends("SDC") || ends("F.DOC") || ends("S.DOC");
}

} // namespace

std::string GeneratedFile::Bytes() const
{
    const std::string end = bCrLf ? "\r\n" : "\n";
    std::string bytes;
    for (const GeneratedSection& s : sections)
        for (const std::string& line : s.inputLines)
            bytes += line + end;
    // The mark stands behind the line end of the last line. A file without lines holds the mark
    // alone or nothing.
    if (bEndMark)
        bytes += '\x1A';
    return bytes;
}

GeneratedOrder GenerateOrder(std::uint64_t seed)
{
    Random r(seed);
    GeneratedOrder order;
    order.seed = seed;
    // The model name holds no ".": a document's version is found at the
    // first "." of its first line.
    order.modelName = Word(r, 1, 10) + (r.Chance(60) ? std::string(r.Range(1, 2), ' ') + Word(r, 1, 6) : "");
    order.optionVersion = std::to_string(r.Range(0, 9)) + "." + TwoDigits(r.Range(0, 99));
    order.segmentVersion = std::to_string(r.Range(0, 9)) + "." + std::to_string(r.Range(0, 9));
    order.bNonSequential = r.Chance(35) ? 1 : 0;

    const std::vector<std::string> framingTexts{"*\\ROM", "*\\END", "*\\OPTION", "*\\SEGMENT", "[DATA]"};
    std::set<std::string> startLinesSoFar; // of every section before
    std::set<std::string> namesSoFar;      // ignoring letter case
    const std::uint32_t fileCount = r.Range(1, 4);
    for (std::uint32_t f = 0; f < fileCount; ++f) {
        GeneratedFile file;
        file.bCrLf = r.Chance(50);
        file.bEndMark = r.Chance(15);
        // Zero is possible and gives a file without lines.
        const std::uint32_t sectionCount = r.Range(0, 3);
        // Kinds first: a Motorola section without end record must be the
        // last that reads the file.
        std::vector<std::uint16_t> kinds;
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::uint32_t k = r.Range(0, 10);
            // Of the eleven values, 0 to 3 give kind 1, and two each give kinds 0, 2 and 3. The
            // last picks among 4, 5, 9 and 100. The cast copies the picked number before the
            // temporary list is gone.
            kinds.push_back(static_cast<std::uint16_t>(k <= 3       ? 1
                                                           : k <= 5 ? 0
                                                           : k <= 7 ? 2
                                                           : k <= 9
                                                           ? 3
                                                           : r.Pick(std::vector<std::uint16_t>{4, 5, 9, 100})));
        }
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            GeneratedSection s;
            s.kind = kinds[i];
            // True when no later section has a kind up to KIND_LCD_SEGMENT. Sections of higher
            // kinds do not count, as they add no lines.
            const bool bLast = std::none_of(kinds.begin() + static_cast<long>(i) + 1, kinds.end(),
                                            [](std::uint16_t k) { return k <= KIND_LCD_SEGMENT; });
            s.endLine = FramingLine(r, framingTexts);
            // The unpack finds the limits of a document section by its start
            // line, in the first section that has it.
            do
                s.startLine = FramingLine(r, framingTexts);
            while ((s.kind == KIND_FUNCTION_OPTION || s.kind == KIND_LCD_SEGMENT) && startLinesSoFar.count(s.startLine));
            // Start lines of all kinds are remembered, so a document also avoids the one of an
            // earlier ROM section. ROM sections may repeat a start line; just documents draw
            // again.
            startLinesSoFar.insert(s.startLine);
            switch (s.kind) {
            case KIND_MOTOROLA_S:
                Comments(r, s, true);
                MotorolaData(r, s, order.bNonSequential, bLast);
                break;
            case KIND_INTEL_HEX:
                Comments(r, s, true);
                IntelData(r, s, order.bNonSequential);
                break;
            case KIND_FUNCTION_OPTION:
                Comments(r, s, false);
                OptionData(r, s, order);
                break;
            case KIND_LCD_SEGMENT:
                Comments(r, s, false);
                SegmentData(r, s, order);
                break;
            default:
                // Such a section gets no input lines, and both sides share one comment.
                s.inputComment = s.outputComment = Word(r, 0, 5);
                s.romSize = r.Range(0, 100);
                break;
            }
            file.sections.push_back(s);
        }
        // The name: a document's name only when the file begins with the
        // model line of a document, for the document model check reads it.
        const auto firstPacked = std::find_if(file.sections.begin(), file.sections.end(),
                                              [](const GeneratedSection& s) { return s.kind <= KIND_LCD_SEGMENT; });
        // Sections in front of firstPacked have no lines, so the file's first line comes from
        // firstPacked, and its kind decides which extensions fit.
        std::vector<std::string> extensions{".s", ".mot", ".hex", ".bin", ".usa", ".S19", ".x.y", ""};
        if (firstPacked != file.sections.end() && firstPacked->kind == KIND_FUNCTION_OPTION)
            extensions = {".fdc", ".FDC", "_f.doc", ".opt"};
        else if (firstPacked != file.sections.end() && firstPacked->kind == KIND_LCD_SEGMENT)
            extensions = {".sdc", ".Sdc", "_s.doc", ".seg"};
        // Repeats until the name is new, ignoring case, and is not a document's name on a file
        // that begins otherwise. The second test is needed despite the chosen extensions, because
        // the random word can end like a document name. A name refused there stays in the set,
        // which just keeps it from being drawn later.
        do {
            file.name = (r.Chance(30) ? Word(r, 1, 4) + " " : "") + Word(r, 1, 8) + (r.Chance(20) ? ".v2" : "")
                + Extension(r, extensions);
        } while (!namesSoFar.insert(text::LowerAscii(file.name)).second
                 || (NamesDocument(file.name)
                     && (firstPacked == file.sections.end() || firstPacked->kind < KIND_FUNCTION_OPTION)));
        order.files.push_back(file);
    }

    const std::vector<std::string> packedNames{"ORD7X1.pa0", "XY1A01.pa1", "ord 12.pa0", "A.pa0", "my order.v2.pa0",
                                               "PACKED", "x 1 .pa2", "ORD.pa0"};
    order.packedName = r.Pick(packedNames);
    // The packed file must not share a name with a data file, again ignoring case, as both may lie
    // in one folder.
    if (namesSoFar.count(text::LowerAscii(order.packedName)))
        order.packedName = "packed-" + order.packedName;
    order.bSecurity = r.Chance(50);
    order.securityVersion = r.Chance(70) ? "M03" : Word(r, 1, 8);
    // A password needs a security block. The version and the password are filled in even when
    // their flags are off, so readers have to test the flags first.
    order.bPassword = order.bSecurity && r.Chance(70);
    // Some passwords hold a blank and %s, which code using the text as a printf format would
    // change.
    order.password = Word(r, 1, 20) + (r.Chance(30) ? " %s" + Word(r, 0, 4) : "");
    return order;
}

void GeneratedOrder::BuildModel(CDeviceInfo& model) const
{
    // Empties the model first, so that one used before does not keep its files.
    model.Clear();
    model.m_strModelName = modelName;
    model.m_strOptionVersion = optionVersion;
    model.m_strSegmentVersion = segmentVersion;
    for (const GeneratedFile& f : files) {
        auto in = std::make_unique<CInputFile>();
        auto out = std::make_unique<COutputFile>();
        in->m_strPath = f.name;
        out->m_strPath = f.name;
        // Input and output sections are added in pairs, so the same index names the same section
        // on both sides.
        for (const GeneratedSection& s : f.sections) {
            auto is = std::make_unique<CInputSection>();
            is->m_strStartLine = s.startLine;
            is->m_strEndLine = s.endLine;
            is->m_nKind = s.kind;
            is->m_strComment = s.inputComment;
            is->m_dwRomStart = s.romStart;
            is->m_dwRomSize = s.romSize;
            // The model owns copies of the options, so changing it does not touch the order.
            for (const COptionDef& d : s.options)
                is->m_aOptions.push_back(std::make_unique<COptionDef>(d));
            is->m_wFirstSegment = s.firstSegment;
            is->m_wLastSegment = s.lastSegment;
            is->m_wLastArea = s.lastArea;
            is->m_awAddrLow = s.addrLow;
            is->m_awAddrHigh = s.addrHigh;
            // The index order is S, C, P, N, M, as in the letters that SegmentData draws from;
            // changing one without the other would permit the wrong letters.
            is->m_wAllowS = s.allow[0];
            is->m_wAllowC = s.allow[1];
            is->m_wAllowP = s.allow[2];
            is->m_wAllowN = s.allow[3];
            is->m_wAllowM = s.allow[4];
            in->m_aSections.push_back(std::move(is));

            auto os = std::make_unique<COutputSection>();
            os->m_strStartLine = s.startLine;
            os->m_strEndLine = s.endLine;
            os->m_nKind = s.kind;
            // The one field in which the two sides can differ; framing lines and kind are the
            // same. The output side gets no ROM, option or segment values.
            os->m_strComment = s.outputComment;
            out->m_aSections.push_back(std::move(os));
        }
        model.m_aInputFiles.push_back(std::move(in));
        model.m_aOutputFiles.push_back(std::move(out));
    }
    // Both fields take the same name. The security block, the password and the non-sequential flag
    // are not put into the model and have to be passed on separately.
    model.m_strPackedFile = packedName;
    model.m_strUnpackSource = packedName;
}

} // namespace property
