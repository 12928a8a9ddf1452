#pragma once
// The classic runtime's text and number semantics that the exercise files and the wire depend on.
// Positions are 1-based as in the files' own rules; texts are Windows-1252 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vb {

// Val: the leading number of a text (blanks before it skipped, an optional sign, digits, one ".", an exponent
// "E"/"D"; "&H"/"&O" prefixes), else 0.
double val(std::string_view text);

// Integer (16 bits) and Long (32 bits) conversion: halves go to even; nullopt on overflow.
std::optional<int16_t> cint(double v);
std::optional<int32_t> clng(double v);
// The same, with the result clamped instead of failing, for values only this program reads.
int16_t cint_sat(double v);
int32_t clng_sat(double v);

// Str: a leading blank for a non-negative number; 15 significant digits (7 for a Single); no 0 before ".".
std::string str(double v);
std::string str_single(float v);
// A number as the file writer puts it: Str without the leading blank.
std::string num(double v);
std::string num_single(float v);
// A C library's number text ("1.5e+020", "0.5") in the classic runtime's form ("1.5E+20", ".5").
std::string forma_classica(std::string s);

// Two upper-case hex digits; a number above 255 keeps only its last two.
std::string hex2(int64_t n);
// Hex without padding, upper case (negative numbers in 32-bit two's complement).
std::string hex(int64_t n);

// Mid(s, start[, length]) with start >= 1; past the end gives "".
std::string mid(std::string_view s, int64_t start, int64_t length = -1);
std::string left(std::string_view s, int64_t n);
std::string right(std::string_view s, int64_t n);
// InStr(start, s, find): 1-based position, 0 when absent; an empty find gives start when start <= len+1.
int64_t instr(int64_t start, std::string_view s, std::string_view find);
inline int64_t instr(std::string_view s, std::string_view find) { return instr(1, s, find); }
// InStrRev: last position of find that begins at or before start (-1: the end).
int64_t instrrev(std::string_view s, std::string_view find, int64_t start = -1);

// Trim, LTrim, RTrim remove blanks (character 32) only.
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);

std::string ucase(std::string_view s);
std::string lcase(std::string_view s);

// Replace(s, find, with), every occurrence left to right.
std::string replace(std::string_view s, std::string_view find, std::string_view with);

} // namespace vb
