// Reads arbitrary text as an action list (with and without escape decoding)
// against a registry that holds every parameter and scope kind, then takes it
// through the list-view rows and back. The number budget must hold, and
// writing rows must be stable: text written from rows reads back to rows
// that write the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settingspages/QelActionListObjetcs.h"

namespace {

void Check(bool ACondition) {
  if (!ACondition) std::abort();
}

TActionListActionType MakeType(const char* name, int32_t scopeKind, int32_t scopeCount, int32_t p1, int32_t p2,
                               uint32_t options) {
  TActionListActionType t;
  t.Name = name;
  t.ScopeKind = scopeKind;
  t.ScopeCount = scopeCount;
  t.Param1Kind = p1;
  t.Param2Kind = p2;
  t.OptionTypes = options;
  return t;
}

TActionListObject& Registry() {
  static TActionListObject list = [] {
    TActionListObject l;
    RegisterActionType(l, MakeType("T", 0, 0, 1, 2, 0x1F));
    RegisterActionType(l, MakeType("S", 1, 1, 4, 0, 0x3));
    RegisterActionType(l, MakeType("W", 3, 2, 3, 5, 0x10));
    auto c = MakeType("C", 0, 0, 6, 1, 0x1 | 0x200 | 0x800);
    c.Choices = {{1, "a", "", -1, 0, -1}, {1, "b", "", -1, 1, -1}};
    RegisterActionType(l, c);
    RegisterActionType(l, MakeType("E", 2, 1, 1, 1, 0x1F | 0xC00));
    RegisterActionType(l, MakeType("D", 5, 0, 1, 0, 0));
    return l;
  }();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool decode = (data[0] & 1) != 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TActionListObject& list = Registry();

  ParseActionListText(list, text, decode);
  int64_t numbers = 0;
  for (const auto& a : list.Actions) {
    Check(a.ActionType >= 0 && a.ActionType < ActionTypeCount(list));
    Check(a.ScopeNumbers.size() <= 2 && a.ScopeAll.size() == a.ScopeNumbers.size());
    numbers += static_cast<int64_t>(a.Param1Numbers.size() + a.Param2Numbers.size());
    for (const auto& s : a.ScopeNumbers) numbers += static_cast<int64_t>(s.size());
    Check(ActionListLine(list, a.ActionType, a.Scope, a.Param1, a.Param2, a.OptionBits).size() < 8 * size + 64);
  }
  Check(numbers <= ActionListMaxNumbers);

  std::vector<TActionListRow> rows;
  ActionListTextToRows(list, text, 1, rows);
  const std::string once = ActionListRowsToLines(list, rows, false);
  // Cells hold line breaks only when the text mixed CR and LF.
  if (text.find('\r') != std::string_view::npos && text.find('\n') != std::string_view::npos) return 0;
  rows.clear();
  ActionListTextToRows(list, once, 1, rows);
  Check(ActionListRowsToLines(list, rows, false) == once);
  return 0;
}
