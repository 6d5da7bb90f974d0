#pragma once
// Reading of user food files (portdat.1 and import files): the line check, the
// reading of a file into its accepted lines with counting and progress, and the
// adding of those lines to the food list. No window is needed here.
#include "platform/string_list.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PortDatLineCheck { Skipped, Rejected, Accepted };

// The NAMEs (text before the first `*`) of the lines a food list holds, made
// ready for the duplicate test: a NAME is a duplicate when, with A to Z
// lowered, it equals a held NAME or is an end piece of one. Built once per
// file read; a lookup costs a binary search.
class HeldNames {
public:
    explicit HeldNames(const TStringList& foodList);
    // True when name (not lowered) equals or ends some held NAME, A to Z
    // compared without case.
    bool EndsAHeldName(std::string_view name) const;

private:
    // Each held NAME lowered and reversed, in byte order: x ends a NAME exactly
    // when reversed x begins one of these, and the first of these not less
    // than reversed x is then such a one.
    std::vector<std::string> reversedNames_;
    // A filter over the last one to three bytes (A to Z lowered) of every held
    // NAME: a NAME whose bit is not set ends no held NAME.
    std::vector<std::uint64_t> endings_;
};

// The longest line a user food file may hold; the longest line of the
// built-in table is 198 bytes. Readers of user food files hold no more of a
// line than one byte past it.
constexpr std::size_t MaxPortDatLineLength = 4096;

// The tests of the line check that look at the line alone:
// Rejected when the line is longer than MaxPortDatLineLength bytes;
// Skipped unless the line holds exactly four `*` and does not end in one;
// Rejected when NAME or MEASURE is empty, when AMOUNT or GRAM WEIGHT is not
// digits with at most one "." (at least one digit), or when CALORIES is not
// digits only. Accepted otherwise, with the NAME in *name when given.
PortDatLineCheck CheckPortDatLineFields(std::string_view line, std::string_view* name = nullptr);

// The full line check: the field tests, then the duplicate test against the
// food list. This form scans the list line by line from position 0 and suits
// a single line; it changes nothing.
PortDatLineCheck CheckPortDatLine(std::string_view line, const TStringList& foodList);
// The line of foodList that the duplicate test rejects a line of this NAME
// for: the first, from position 0 on, whose NAME the given NAME equals or
// ends, A to Z compared without case. Nothing when the NAME is no duplicate.
std::optional<std::string> DuplicateTestHit(std::string_view name, const TStringList& foodList);
// The same check with the food list's NAMEs made ready beforehand.
PortDatLineCheck CheckPortDatLine(std::string_view line, const HeldNames& held);

// Told the length of every line read, its line end not counted.
class ReadProgress {
public:
    virtual ~ReadProgress() = default;
    virtual void LineRead(std::size_t length) = 0;
};

// The size in bytes of the file at path, or nothing when nothing of that name
// is there. Anything that is there but is no regular file counts as 0 bytes.
std::optional<std::uint64_t> LookUpFileSize(const std::string& path);

// Reads the file at path line by line (a line ends at CR, CR LF or a lone LF;
// Ctrl-Z ends the file) through the line check against foodList as it stands
// before the reading. Each accepted line adds 1 to addedCount, each rejected
// one 1 to rejectedCount; progress (when given) hears of every line. Gives the
// accepted lines in file order. A file error raises EInOutError at once; the
// counters then keep what they had counted.
//
// The file is read a buffer at a time; the whole lines of each buffer are
// checked on several threads at once when they are long enough.
struct UserFoodFileReading {
    std::size_t bufferSize = 8 << 20;
    // Each thread takes at least this many bytes of a buffer's lines.
    std::size_t runBytes = 256 << 10;
};
std::vector<std::string> ReadUserFoodFile(const std::string& path, const TStringList& foodList,
                                          int& addedCount, int& rejectedCount,
                                          ReadProgress* progress = nullptr,
                                          UserFoodFileReading reading = {});

// ReadUserFoodFile, then the accepted lines added to foodList in file order (a
// line equal to one held is dropped). Nothing of the file reaches foodList
// when the reading fails.
void LoadUserFoodFile(const std::string& path, TStringList& foodList, int& addedCount,
                      int& rejectedCount, ReadProgress* progress = nullptr);

// The plain way, kept as the reference that the two above must equal: every
// line scans the food list for its duplicate test, and every accepted line is
// added by its own sorted insertion.
std::vector<std::string> ReadUserFoodFileDirect(const std::string& path,
                                                const TStringList& foodList, int& addedCount,
                                                int& rejectedCount,
                                                ReadProgress* progress = nullptr);
void LoadUserFoodFileDirect(const std::string& path, TStringList& foodList, int& addedCount,
                            int& rejectedCount, ReadProgress* progress = nullptr);
