#pragma once
// Fixed knowledge of file types: the category of an extension (0 folder ..
// 13 other), the categories' keys and English names, the coarser display
// groups of open-file dialogs and the text of one dialog filter entry.
// Pure functions over constant tables.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/QelBasic.h"

inline constexpr int32_t FileCategoryFolder = 0;
inline constexpr int32_t FileCategoryOther = 13;
inline constexpr int32_t FileDisplayGroupOther = 7;

struct TFileExtensionFileTypeRec {
  int32_t FileType = 0;
  TStrArray Extensions;
};
using TFileExtensionFileTypeRecArr = std::vector<TFileExtensionFileTypeRec>;

// Extensions are given without their dot, in any letter case (a to z only
// are folded); nothing is trimmed, so ".jpg" or "jpg " are unknown (13).
int32_t FileCategoryOfExtension(std::string_view Extension);
// English name of a category; empty outside 0..13.
std::string FileCategoryDisplayName(int32_t Category, bool Plural);
// Key of a category ("image"); empty outside 0..13.
std::string FileCategoryKey(int32_t Category);
// Exact, case-sensitive; -1 for anything else, "all" included.
int32_t FileCategoryFromKey(std::string_view Key);
// Clears `Categories`, then appends the number of every known trimmed key
// (repeats kept, unknown keys skipped).
void FileCategoriesFromList(TIntArray& Categories, std::string_view Text, char Separator);
// Display group 0..7 of an extension (unknown: 7).
int32_t FileDisplayGroupOfExtension(std::string_view Extension);
// Records in the order their groups first appear, extensions unchanged.
void GroupExtensionsByDisplayGroup(TFileExtensionFileTypeRecArr& Groups, const TStrArray& Extensions);
// "Images (*.jpg;*.png)|*.jpg;*.png"; without extensions "Caption (*.*)|*.*".
std::string BuildDialogFilterEntry(std::string_view Caption, const TStrArray& Extensions);
