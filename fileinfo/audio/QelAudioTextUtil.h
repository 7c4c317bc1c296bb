#pragma once
// Small text helpers shared by the audio tag readers.
#include <string>
#include <string_view>

// Characters below code 33 removed at both ends.
std::string TrimBelow33(std::string_view text);
// Trailing characters below code 33 removed.
std::string TrimRightBelow33(std::string_view text);
// ISO 8859-1 bytes as UTF-8 (every byte is the code point of its value).
std::string Latin1ToUTF8(std::string_view bytes);
// True when the bytes are well-formed UTF-8.
bool IsValidUTF8(std::string_view bytes);
// The fallback "ANSI" code page of this platform: Windows-1252.
std::string AnsiToUTF8(std::string_view bytes);
// UTF-16 units from bytes, little- or big-endian, joined as UTF-8.
std::string UTF16BytesToUTF8(const uint8_t* p, size_t units, bool bigEndian);
// ASCII letters a-z upper-cased, everything else unchanged.
std::string ASCIIUpper(std::string_view text);
// The file name without folder and without its last extension.
std::string BareFileName(std::string_view path);
// Fixed-decimal text with a "." separator and "," thousands separators.
std::string FormatFixedSep(double value, int decimals);
