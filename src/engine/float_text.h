#pragma once
// Floating-point numbers to and from text with std::to_chars / std::from_chars results. Where the
// standard library has no floating-point charconv (the browser's), double-conversion does the work.
#include <charconv>

namespace mk {

// The shortest text that reads back as v, laid out as std::to_chars(first, last, v) does.
std::to_chars_result FloatToChars(char* first, char* last, float v);
// As std::from_chars(first, last, v) with the general format.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& v);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& v);

// The double-conversion forms, whatever the library has; the tests hold them to the standard's.
std::to_chars_result PortableFloatToChars(char* first, char* last, float v);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, float& v);
std::from_chars_result PortableFloatFromChars(const char* first, const char* last, double& v);

}  // namespace mk
