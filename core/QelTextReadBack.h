// Text files of ours that a reader takes with encoding detection.
#pragma once
#include <string>
#include <string_view>

// The bytes to write for AText, text in UTF-8 that is read back through
// DetectEncodingOfBytes and DecodeTextBytes: AText as it is, or with the
// UTF-8 mark before it where the detection would take it for another
// encoding (bytes that are no UTF-8, a guess of wide text) and not give its
// bytes back. Files that read back unmarked stay as they were written.
std::string TextReadingBack(std::string_view AText);
