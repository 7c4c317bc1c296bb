#pragma once
// Action lists: the registry of action types, the action records and the
// one-action-per-line text form, read and written. No windows here; the
// list-view side works on plain rows (TActionListRow) so it can be tested
// without a display.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/QelBasic.h"
#include "core/QelHashTables.h"

enum TActionListOptionType : int32_t {
  alOptTypeCase,
  alOptTypeRegex,
  alOptTypeMatchAll,
  alOptTypeRepeat,
  alOptTypeInclude,
  alOptTypeScopeAll1,
  alOptTypeScopeAll2,
  alOptTypeScopeSelected1,
  alOptTypeScopeSelected2,
  alOptTypeFirstOptOmit,
  alOptTypeParam1CanBeEmptyString,
  alOptTypeParam2CanBeEmptyString,
};
using TActionListOptionTypeArr = std::vector<TActionListOptionType>;

// The bit of an option type inside an OptionTypes mask.
constexpr uint32_t ActionOptionBit(TActionListOptionType t) { return 1u << static_cast<uint32_t>(t); }

struct TActionListParamChoice {
  int32_t ParamIndex = 1;
  std::string Name;
  std::string Caption;
  int32_t CaptionID = -1;
  int32_t Param2Use = 0;
  int32_t Param2CaptionID = -1;
};

struct TActionListActionType {
  std::string Name;
  int32_t Group = 0;
  int32_t ScopeCount = 0;
  int32_t ScopeKind = 0;
  int32_t Param1Kind = 0;
  int32_t Param2Kind = 0;
  std::vector<TActionListParamChoice> Choices;
  bool CanSwapParams = false;
  uint32_t OptionTypes = 0;  // bit N = TActionListOptionType N
  int32_t LayoutOrder = 0;
  int32_t CaptionID = -1;
  int32_t Param1CaptionID = -1;
  int32_t Param2CaptionID = -1;
  int32_t Scope1CaptionID = -1;
  int32_t Scope1AllCaptionID = -1;
  int32_t Scope1SelectedCaptionID = -1;
  int32_t Scope2CaptionID = -1;
  int32_t Scope2AllCaptionID = -1;
  int32_t Scope2SelectedCaptionID = -1;
};

struct TActionListGroup {
  int32_t CaptionID = -1;
  int32_t DisplayMode = 0;
};

struct TActionListActionRecord {
  int32_t ActionType = -1;
  int32_t Group = 0;
  std::string Param1;
  std::string Param2;
  int32_t Param1Int = 0;
  int32_t Param2Int = 0;
  double Param1Float = 0;
  double Param2Float = 0;
  TIntArray Param1Numbers;
  TIntArray Param2Numbers;
  std::string Scope;
  TIntArray2D ScopeNumbers;
  TStrArray ScopeTexts;
  TBooleanArray ScopeAll;
  TBooleanArray ScopeSelected;
  std::string Options;
  int32_t OptionBits = 0;
};
using TActionListActionRecordArr = std::vector<TActionListActionRecord>;

// Numbers kept from ranges across all actions of one list. Each range list is
// bounded on its own; this keeps a text of many large ranges from adding up.
inline constexpr int64_t ActionListMaxNumbers = 4'000'000;
// List files larger than this are not read.
inline constexpr int64_t ActionListMaxFileSize = 16 * 1024 * 1024;

class TActionListObject {
 public:
  TActionListObject() : TypeIndex(256) {}

  TActionListActionRecordArr Actions;
  std::vector<TActionListGroup> Groups;
  std::vector<TActionListActionType> ActionTypes;
  TStrIntHashTable TypeIndex;
  bool DecodeEscapes = false;
  // Numbers held by Actions (see ActionListMaxNumbers).
  int64_t NumberCount = 0;
};

// Appends a type and keeps TypeIndex in step. -1 (nothing added) for an empty
// or already registered name.
int32_t RegisterActionType(TActionListObject& list, const TActionListActionType& type);

bool ParseActionListText(TActionListObject& list, std::string_view text, bool decodeEscapes);
int32_t ParseActionListLine(TActionListObject& list, const TStrArray& tokens);
int32_t AddActionListAction(TActionListObject& list, int32_t typeIndex, std::string_view param1,
                            std::string_view param2, std::string_view scope, std::string_view options);
int32_t ActionOptionLettersToBits(std::string_view options);
char ActionOptionLetter(int32_t optionIndex);
void ActionOptionTypes(TActionListOptionTypeArr& arr, bool lettersOnly);
int32_t FindActionTypeIndex(const TActionListObject& list, std::string_view name);
std::string ActionTypeName(const TActionListObject& list, int32_t actionIndex);
int32_t CountActionOptions(uint32_t optionMask, bool withoutScopeOptions, bool withoutBits9To11);
bool FindParamChoice(const TActionListObject& list, int32_t typeIndex, std::string_view name,
                     int32_t& param2Use, int32_t& param2CaptionID);
int32_t ParamChoiceIndex(const TActionListObject& list, int32_t typeIndex, std::string_view name);
int32_t DefaultActionTypeIndex(const TActionListObject& list);
bool ParamChoiceUsesParam2(const TActionListObject& list, int32_t typeIndex, std::string_view name);
bool ParamChoiceUsesOptions(const TActionListObject& list, int32_t typeIndex, std::string_view name);
int32_t ActionCount(const TActionListObject& list);
int32_t ActionTypeCount(const TActionListObject& list);
void ClearActions(TActionListObject& list);

// Undoes EscapeLineBreaks: "\r" -> CR, "\n" -> LF, "\\r" / "\\n" kept.
std::string DecodeActionEscapes(std::string_view token);
// "-" and the letters of the bits in the order c, r, a, w, i; empty for none.
std::string ActionOptionToken(int32_t optionBits);

// One line (no LF) from raw values, as the editing controls write it:
// omitted first choice, escaped line breaks, trailing empty tokens dropped,
// inner empty tokens kept as "". Empty for an unregistered type.
// A parameter the escapes cannot carry (see ActionParamEscaped) is written in
// its nearest form; AShortened, when given, is set true then.
std::string ActionListLine(const TActionListObject& list, int32_t typeIndex, std::string_view scope,
                           std::string_view param1, std::string_view param2, int32_t optionBits,
                           bool* AShortened = nullptr);
// A raw parameter in the list's escaped form. A backslash right before a
// line break has no form there (it would read back as the escape's text):
// such a parameter is written without those backslashes, its nearest form,
// and AShortened, when given, is set true.
std::string ActionParamEscaped(std::string_view param, bool* AShortened = nullptr);

// One list-view row: name, scope cell, parameter 1, parameter 2, options.
struct TActionListRow {
  int32_t ID = 0;
  TStrArray Cells;         // 5 cells
  int32_t TypeIndex = -1;  // -1: no action, skipped when writing
  bool Selected = false;
};

// Reads the text without decoding escapes and appends one row per action,
// numbered from firstID; the action records are emptied afterwards.
void ActionListTextToRows(TActionListObject& list, std::string_view text, int32_t firstID,
                          std::vector<TActionListRow>& rows);
// The smallest ID of at least 1 above every row ID.
int32_t NextFreeRowID(const std::vector<TActionListRow>& rows);
// The text of the rows (or of the selected ones), one LF-ended line each.
std::string ActionListRowsToLines(const TActionListObject& list, const std::vector<TActionListRow>& rows,
                                  bool onlySelected);

// Folder of list files (program folder + "actionlists/") and a list's file.
std::string ActionListFolder();
// The list name of a file found under `folder` (which ends in "/"): its path
// relative to the folder, with only the last "." + ext taken off, so lists
// in sub-folders or with dots in their names keep their own file.
std::string ActionListNameOfFile(std::string_view folder, std::string_view path, std::string_view ext);
// folder + name + "." + ext.
std::string ActionListFileOfName(std::string_view folder, std::string_view name, std::string_view ext);
// A name that stays inside the list folder: "/"-separated parts, each a
// valid file name that is neither empty, "." nor "..".
bool IsValidActionListName(std::string_view name);
// Reads a list file with encoding detection; false for a missing, non-regular
// or oversized file.
bool LoadActionListFile(const std::string& fileName, std::string& text);
