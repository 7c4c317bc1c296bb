#pragma once
// Derives the path of a new output file from an original file and the
// folder, name and extension patterns the save-settings container collects.
#include <cstdint>
#include <ctime>
#include <string>

class TFileNameCreatorObj {
 public:
  TFileNameCreatorObj();
  virtual ~TFileNameCreatorObj() = default;

  void Reset();

  const std::string& FileNameOld() const { return FFileNameOld; }
  void SetFileNameOld(const std::string& AValue);
  const std::string& FolderOld() const { return FFolderOld; }
  void SetFolderOld(const std::string& AValue) { FFolderOld = AValue; }
  const std::string& NameOld() const { return FNameOld; }
  void SetNameOld(const std::string& AValue) { FNameOld = AValue; }
  const std::string& ExtensionOld() const { return FExtensionOld; }
  void SetExtensionOld(const std::string& AValue) { FExtensionOld = AValue; }
  const std::string& FolderNew() const { return FFolderNew; }
  void SetFolderNew(const std::string& AValue);
  const std::string& NameNew() const { return FNameNew; }
  void SetNameNew(const std::string& AValue);
  const std::string& ExtensionNew() const { return FExtensionNew; }
  void SetExtensionNew(const std::string& AValue);
  int32_t FileNumber() const { return FFileNumber; }
  void SetFileNumber(int32_t AValue) { FFileNumber = AValue; }
  int32_t FileCount() const { return FFileCount; }
  void SetFileCount(int32_t AValue) { FFileCount = AValue; }
  bool ExtensionAlwaysLowerCase() const { return FExtensionAlwaysLowerCase; }
  void SetExtensionAlwaysLowerCase(bool AValue) { FExtensionAlwaysLowerCase = AValue; }
  bool KeepSubDirs() const { return FKeepSubDirs; }
  void SetKeepSubDirs(bool AValue) { FKeepSubDirs = AValue; }
  const std::string& KeepSubDirsBaseDir() const { return FKeepSubDirsBaseDir; }
  void SetKeepSubDirsBaseDir(const std::string& AValue);
  bool RemoveDisallowedChars() const { return FRemoveDisallowedChars; }
  void SetRemoveDisallowedChars(bool AValue) { FRemoveDisallowedChars = AValue; }
  const std::string& DisallowedCharReplacement() const { return FDisallowedCharReplacement; }
  void SetDisallowedCharReplacement(const std::string& AValue) { FDisallowedCharReplacement = AValue; }

  // The three parts of the new path with every placeholder expanded for the
  // time At. The name and extension are single path components: separators,
  // control characters and names made only of dots never survive, so the file
  // stays inside its folder. Empty when the name comes out empty.
  std::string CreateFolder(const std::tm& At) const;
  std::string CreateName(const std::tm& At) const;
  std::string CreateExtension(const std::tm& At) const;
  // Folder + "/" + name + "." + extension. Unless AOverwrite, an existing
  // file is never the answer: "-2", "-3", ... is added to the name until the
  // path is free (empty when no free name is found).
  std::string CreateFileName(const std::tm& At, bool AOverwrite) const;
  std::string CreateFileName(bool AOverwrite) const;  // at the current local time

 private:
  std::string Expand(const std::string& APattern, const std::tm& At) const;
  std::string CleanComponent(const std::string& AText) const;

  std::string FFileNameOld, FFolderOld, FNameOld, FExtensionOld;
  std::string FFolderNew, FNameNew, FExtensionNew;
  int32_t FFileNumber = 1;
  int32_t FFileCount = 1;
  bool FExtensionAlwaysLowerCase = true;
  bool FKeepSubDirs = false;
  std::string FKeepSubDirsBaseDir;
  bool FRemoveDisallowedChars = true;
  std::string FDisallowedCharReplacement = "_";
};
