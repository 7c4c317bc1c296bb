// Prints the FNV-1a 64 hash of each named file's bytes (up to 64 KiB) and
// the byte detector's answer for them, one line each, and with -forms the
// same for the CR LF and one-line forms the corpus test makes; with
// -windows SOURCES SEED... the same for the windows the corpus test cuts
// from the texts in SOURCES (CorpusWindows.h), each followed by what the
// window is: source, seed, cjk or mix, length, border or cut, encoding.
// Built apart against an earlier build's core library, it records that
// build's answers (scripts/record-text-answers.sh).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "CorpusWindows.h"
#include "core/QelTextFiles.h"

namespace {

using corpuswindows::Hash;
using corpuswindows::MakeForm;

void Print(const std::string& bytes, const std::string& about = "") {
  if (bytes.size() < 2) return;
  std::printf("%016llx %d%s\n", static_cast<unsigned long long>(Hash(bytes)), DetectEncodingOfBytes(bytes, false),
              about.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "-windows") {
    std::vector<unsigned> seeds;
    for (int k = 3; k < argc; ++k) seeds.push_back(static_cast<unsigned>(std::stoul(argv[k])));
    for (const auto& w : corpuswindows::MakeWindows(argv[2], seeds))
      Print(w.bytes, " " + w.source + " " + std::to_string(w.seed) + " " + (w.cjkOnly ? "cjk" : "mix") + " " +
                         std::to_string(w.length) + " " + (w.cut ? "cut" : "border") + " " + w.encoding);
    return 0;
  }
  const bool forms = argc > 1 && std::string(argv[1]) == "-forms";
  std::string path;
  while (std::getline(std::cin, path)) {
    std::ifstream f(path, std::ios::binary);
    std::string bytes(65536, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(f.gcount()));
    if (!forms) {
      Print(bytes);
      continue;
    }
    const std::string enc = path.substr(path.rfind('.') + 1);
    const int unit = enc.starts_with("UTF-32") ? 4 : enc.starts_with("UTF-16") ? 2 : 1;
    const bool big = enc.ends_with("BE");
    for (int form = 0; form < 3; ++form) Print(MakeForm(bytes, unit, big, form));
  }
}
