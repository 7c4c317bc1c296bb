#include "settingspages/QelFileNameCreator.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/QelBasic.h"
#include "settingspages/SaveSettingsContainerModel.h"

namespace {

// One path component may hold at most this many bytes on Linux file systems.
constexpr size_t MaxComponentBytes = 255;
// Room kept for the "-N" a free name may need.
constexpr size_t UniqueSuffixRoom = 6;
constexpr int32_t MaxUniqueTries = 9999;

std::string TrimControl(const std::string& S) {
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= 32) --e;
  return S.substr(b, e - b);
}

// Cuts to at most N bytes without splitting a UTF-8 sequence.
std::string CutUTF8(const std::string& S, size_t N) {
  if (S.size() <= N) return S;
  size_t e = N;
  // At most three steps back: a character has at most four bytes, and a run
  // of stray continuation bytes must not swallow the whole name.
  for (int i = 0; i < 3 && e > 0 && (static_cast<unsigned char>(S[e]) & 0xC0) == 0x80; ++i) --e;
  return S.substr(0, e);
}

std::string Pad(int64_t V, int Width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", Width, static_cast<long long>(V));
  return buf;
}

bool IsKeep(const std::string& S) { return S.empty() || S == KeepToken; }

bool PathTaken(const std::string& P) {
  struct stat st;
  return ::lstat(P.c_str(), &st) == 0;
}

}  // namespace

TFileNameCreatorObj::TFileNameCreatorObj() {
  FExtensionAlwaysLowerCase = true;
  FRemoveDisallowedChars = true;
  FDisallowedCharReplacement = "_";
  Reset();
}

void TFileNameCreatorObj::Reset() {
  FFileNameOld.clear();
  FFolderOld.clear();
  FNameOld.clear();
  FExtensionOld.clear();
  FFolderNew.clear();
  FNameNew.clear();
  FExtensionNew.clear();
  FFileNumber = 1;
  FFileCount = 1;
  FKeepSubDirs = false;
  FKeepSubDirsBaseDir.clear();
}

void TFileNameCreatorObj::SetFileNameOld(const std::string& AValue) {
  FFileNameOld = AValue;
  SplitFilePath(AValue, FFolderOld, FNameOld, FExtensionOld);
}

void TFileNameCreatorObj::SetFolderNew(const std::string& AValue) {
  std::string s = TrimControl(AValue);
  if (s != FFolderNew) FFolderNew = s;
}

void TFileNameCreatorObj::SetNameNew(const std::string& AValue) {
  std::string s = TrimControl(AValue);
  if (s != FNameNew) FNameNew = s;
}

void TFileNameCreatorObj::SetExtensionNew(const std::string& AValue) {
  std::string s = TrimControl(AValue);
  if (s != FExtensionNew) FExtensionNew = s;
}

void TFileNameCreatorObj::SetKeepSubDirsBaseDir(const std::string& AValue) {
  if (AValue == FKeepSubDirsBaseDir) return;
  FKeepSubDirsBaseDir = AValue;
  if (!FKeepSubDirsBaseDir.empty() && FKeepSubDirsBaseDir.back() != '/') FKeepSubDirsBaseDir += '/';
}

std::string TFileNameCreatorObj::CleanComponent(const std::string& AText) const {
  // The replacement itself must be harmless, or it would bring back what it replaces.
  std::string rep = FDisallowedCharReplacement;
  for (unsigned char c : rep)
    if (c < 32 || c == 127 || c == '/' || c == '\\') {
      rep = "_";
      break;
    }
  if (!rep.empty() && rep.find_first_not_of('.') == std::string::npos) rep = "_";
  std::string out;
  out.reserve(AText.size());
  for (unsigned char c : AText) {
    bool bad = c < 32 || c == 127 || c == '/';
    if (!bad && FRemoveDisallowedChars)
      bad = c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    if (bad)
      out += rep;
    else
      out += static_cast<char>(c);
  }
  out = CutUTF8(out, MaxComponentBytes);
  if (!out.empty() && out.find_first_not_of('.') == std::string::npos) {
    // "." and ".." name folders, never a file.
    out.assign(out.size(), '_');
  }
  return out;
}

std::string TFileNameCreatorObj::Expand(const std::string& APattern, const std::tm& At) const {
  const std::string text = NormalizeKeepToken(APattern, 0);
  std::string folder1 = FFolderOld;
  while (folder1.size() > 1 && folder1.back() == '/') folder1.pop_back();
  if (size_t p = folder1.rfind('/'); p != std::string::npos) folder1.erase(0, p + 1);
  int digits = 1;
  for (int64_t c = FFileCount; c >= 10; c /= 10) ++digits;
  const std::string yyyy = Pad(At.tm_year + 1900, 4);
  const std::string mm = Pad(At.tm_mon + 1, 2), dd = Pad(At.tm_mday, 2);
  const std::string hh = Pad(At.tm_hour, 2), ii = Pad(At.tm_min, 2), ss = Pad(At.tm_sec, 2);

  auto value = [&](const std::string& t, std::string& v) -> bool {
    // Without a folder of its own the original lies in the current one; an
    // empty value would turn "%folder%/new" into a folder at the root.
    // The folder token may still be in a translated form typed by hand.
    if (t == "folder" || t == "ordner" || t == "carpeta" || t == "dossier") v = FFolderOld.empty() ? "." : FFolderOld;
    // Values taken from the original file's name become single components,
    // so that they cannot add folders or climb out of one.
    else if (t == "folder1" || t == "ordner1" || t == "carpeta1" || t == "dossier1") v = CleanComponent(folder1);
    else if (t == "name") v = CleanComponent(FNameOld);
    else if (t == "num") v = std::to_string(FFileNumber);
    else if (t == "abs0num") v = Pad(FFileNumber, digits);
    else if (t == "abs") v = std::to_string(FFileCount);
    else if (t == "yyyy" || t == "jjjj") v = yyyy;
    else if (t == "yy" || t == "jj") v = yyyy.substr(yyyy.size() - 2);
    else if (t == "mm") v = mm;
    else if (t == "dd" || t == "tt") v = dd;
    else if (t == "d" || t == "t") v = std::to_string(At.tm_mday);
    else if (t == "hh") v = hh;
    else if (t == "ii") v = ii;
    else if (t == "ss") v = ss;
    else if (t == "date") v = yyyy + "-" + mm + "-" + dd;
    else if (t == "time") v = hh + "-" + ii + "-" + ss;
    else return false;
    return true;
  };

  // One left-to-right pass: a token is read whole, so "%name%t%num%" never
  // matches "%t%" across two tokens.
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      size_t e = text.find('%', i + 1);
      std::string v;
      if (e != std::string::npos && value(text.substr(i + 1, e - i - 1), v)) {
        out += v;
        i = e + 1;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string TFileNameCreatorObj::CreateFolder(const std::tm& At) const {
  std::string folder = IsKeep(FFolderNew) ? FFolderOld : Expand(FFolderNew, At);
  if (folder.find(KeepToken) != std::string::npos) folder = ReplaceAll(folder, KeepToken, FFolderOld);
  // A relative folder lies beside the original file.
  if (!folder.empty() && folder[0] != '/' && !FFolderOld.empty()) folder = FFolderOld + "/" + folder;
  if (FKeepSubDirs && !FKeepSubDirsBaseDir.empty()) {
    std::string old = FFolderOld + "/";
    if (old.compare(0, FKeepSubDirsBaseDir.size(), FKeepSubDirsBaseDir) == 0) {
      TStrArray parts;
      ExplodeByChars(parts, CharSetOf("/"), old.substr(FKeepSubDirsBaseDir.size()));
      for (const std::string& p : parts) {
        if (p.empty() || p == ".") continue;
        folder += "/" + CleanComponent(p);
      }
    }
  }
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string TFileNameCreatorObj::CreateName(const std::tm& At) const {
  std::string name = IsKeep(FNameNew) ? FNameOld : Expand(FNameNew, At);
  if (name.find(KeepToken) != std::string::npos) name = ReplaceAll(name, KeepToken, FNameOld);
  return CleanComponent(name);
}

std::string TFileNameCreatorObj::CreateExtension(const std::tm& At) const {
  std::string ext = IsKeep(FExtensionNew) ? FExtensionOld : Expand(FExtensionNew, At);
  if (ext.find(KeepToken) != std::string::npos) ext = ReplaceAll(ext, KeepToken, FExtensionOld);
  while (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  ext = CleanComponent(ext);
  if (FExtensionAlwaysLowerCase) ext = UTF8LowerCase(ext);
  return ext;
}

std::string TFileNameCreatorObj::CreateFileName(const std::tm& At, bool AOverwrite) const {
  const std::string folder = CreateFolder(At);
  const std::string ext = CreateExtension(At);
  std::string name = CreateName(At);
  if (name.empty()) return {};
  const std::string tail = ext.empty() ? std::string() : "." + ext;
  if (tail.size() + UniqueSuffixRoom >= MaxComponentBytes) return {};
  name = CutUTF8(name, MaxComponentBytes - tail.size() - UniqueSuffixRoom);
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) return {};
  const std::string head = folder.empty() ? std::string() : (folder == "/" ? folder : folder + "/");
  std::string path = head + name + tail;
  if (AOverwrite || !PathTaken(path)) return path;
  for (int32_t n = 2; n <= MaxUniqueTries; ++n) {
    path = head + name + "-" + std::to_string(n) + tail;
    if (!PathTaken(path)) return path;
  }
  return {};
}

std::string TFileNameCreatorObj::CreateFileName(bool AOverwrite) const {
  std::time_t now = std::time(nullptr);
  std::tm at{};
  localtime_r(&now, &at);
  return CreateFileName(at, AOverwrite);
}
