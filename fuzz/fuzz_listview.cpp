// Drives the list view's model with a stream of operations read from the
// input: content tables (which come back from settings files), columns,
// rows, sorting, filter, selection-based deletion, rearranging, the editing
// flow and row limits. After each step every row must hold exactly the
// value counts and every shown position must name a row.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "controls/VirtualListViewModel.h"

namespace {

void Check(bool ACondition) {
    if (!ACondition) std::abort();
}

class FuzzList : public TVirtualListViewModel {
public:
    std::set<long> selected;
    std::string typed = vlvNoValue;
    bool editorOpen = false;

protected:
    bool ToolkitIsSelected(long p) const override { return selected.count(p) > 0; }
    int32_t ToolkitSelectedCount() const override { return static_cast<int32_t>(selected.size()); }
    void ToolkitClearSelection() override { selected.clear(); }
    void ToolkitOpenEditor(const TVirtualListViewCellInfo&, const std::string&,
                           const TVirtualListViewColumnInfo&) override {
        editorOpen = true;
    }
    std::string ToolkitEditorText() const override { return editorOpen ? typed : vlvNoValue; }
    void ToolkitCloseEditor() override { editorOpen = false; }
};

void CheckConsistent(FuzzList& AList) {
    for (const auto& row : AList.VirtualItems) {
        Check(static_cast<int32_t>(row.StrValues.size()) == AList.StrValueCount());
        Check(static_cast<int32_t>(row.IntValues.size()) == AList.IntValueCount());
    }
    for (size_t i = 0; i < AList.VisibleRows.size(); ++i) {
        Check(AList.VisibleRows[i] >= 0 && AList.VisibleRows[i] < AList.GetItemCount());
        if (i) Check(AList.VisibleRows[i - 1] < AList.VisibleRows[i]);
    }
    for (long p = 0; p < AList.ShownCount(); ++p) Check(AList.RowAtPosition(p) >= 0);
    Check(AList.Editing() == AList.editorOpen);
}

TStrArray Strings(FuzzedDataProvider& AData) {
    TStrArray out(AData.ConsumeIntegralInRange<int>(0, 5));
    for (auto& s : out) s = AData.ConsumeRandomLengthString(12);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    if (ASize > 16 * 1024) return 0;
    FuzzedDataProvider data(AData, ASize);
    FuzzList list;
    int steps = 0;
    while (data.remaining_bytes() > 0 && ++steps < 200) {
        const auto type = static_cast<TVirtualListViewColumnType>(data.ConsumeIntegralInRange<int>(0, 3));
        const int32_t valueIndex = data.ConsumeIntegralInRange<int32_t>(-2, 6);
        const int32_t row = data.ConsumeIntegralInRange<int32_t>(-1, list.GetItemCount());
        const int32_t column = data.ConsumeIntegralInRange<int32_t>(-1, list.DisplayColumnCount());
        switch (data.ConsumeIntegralInRange<int>(0, 13)) {
            case 0:
                list.AddColumn(type, valueIndex, "c", 50, 0, taLeftJustify,
                               static_cast<TVirtualListViewEditType>(data.ConsumeIntegralInRange<int>(0, 3)),
                               static_cast<TVirtualListViewFormatType>(data.ConsumeIntegralInRange<int>(0, 9)),
                               Strings(data));
                break;
            case 1: {
                TIntArray ints(data.ConsumeIntegralInRange<int>(0, 4));
                for (auto& v : ints) v = data.ConsumeIntegral<int32_t>();
                if (list.GetItemCount() < 1000)
                    list.AddItem(data.ConsumeIntegral<int32_t>(), Strings(data), ints, data.ConsumeBool());
                break;
            }
            case 2: {
                TStrArray2D table(data.ConsumeIntegralInRange<int>(0, 20));
                for (auto& cells : table) cells = Strings(data);
                list.ContentFromStrArray2D(table, data.ConsumeBool(), data.ConsumeBool(), data.ConsumeBool());
                break;
            }
            case 3:
                list.SetSortStable(data.ConsumeBool());
                list.SetFixedRowsBottom(data.ConsumeIntegralInRange<int32_t>(-3, 1003));
                list.SortByColumn(type, valueIndex, data.ConsumeBool());
                break;
            case 4:
                list.ColumnClick(column);
                break;
            case 5: {
                TVirtualListViewFilterRec rule;
                rule.ColumnType = type;
                rule.ValueIndex = valueIndex;
                rule.Text = data.ConsumeRandomLengthString(4);
                rule.IntValue = data.ConsumeIntegralInRange<int32_t>(-2, 2);
                rule.Operation = data.ConsumeIntegralInRange<int32_t>(-1, 4);
                rule.RuleKind = data.ConsumeIntegralInRange<int32_t>(0, 2);
                list.FilterRules.push_back(rule);
                if (data.ConsumeBool()) list.ApplyFilter();
                list.SetFilterOn(data.ConsumeBool());
                break;
            }
            case 6:
                list.selected.clear();
                for (int n = data.ConsumeIntegralInRange<int>(0, 6); n > 0; --n)
                    list.selected.insert(data.ConsumeIntegralInRange<long>(0, list.ShownCount()));
                if (data.ConsumeBool())
                    list.OnDeleteItem = [&data](wxObject*, long, int32_t, int32_t, bool& can, bool& all) {
                        can = data.ConsumeBool();
                        all = data.ConsumeBool();
                    };
                else
                    list.OnDeleteItem = nullptr;
                list.DeleteItems(data.ConsumeBool());
                break;
            case 7:
                list.selected.clear();
                for (int n = data.ConsumeIntegralInRange<int>(0, 6); n > 0; --n)
                    list.selected.insert(data.ConsumeIntegralInRange<long>(0, list.ShownCount()));
                list.RearrangeSelected(data.ConsumeIntegralInRange<long>(-1, list.ShownCount()));
                break;
            case 8:
                list.SetItemLimit(data.ConsumeIntegralInRange<int32_t>(-1, 1000));
                break;
            case 9:
                list.BeginCellEdit(list.CellAt(row, column));
                list.typed = data.ConsumeRandomLengthString(8);
                break;
            case 10:
                switch (data.ConsumeIntegralInRange<int>(0, 3)) {
                    case 0: list.EditorExit(); break;
                    case 1: list.EditorEnter(); break;
                    case 2: list.EditorTab(data.ConsumeBool()); break;
                    default: list.CancelCellEdit();
                }
                break;
            case 11:
                for (long p = 0; p < list.ShownCount() && p < 50; ++p)
                    for (int32_t c = -1; c <= list.DisplayColumnCount(); ++c) {
                        list.DisplayText(list.RowAtPosition(p), c);
                        list.SetCellText(list.RowAtPosition(p), c, data.ConsumeRandomLengthString(4));
                    }
                break;
            case 12: {
                TStrArray2D table;
                list.ContentToStrArray2D(table, data.ConsumeBool(), data.ConsumeBool(), data.ConsumeBool());
                list.ToggleCheckAt(data.ConsumeIntegralInRange<long>(-1, list.ShownCount()), data.ConsumeBool());
                list.SetCheckboxes(data.ConsumeBool());
                // owners may write the column order directly, wrongly too
                if (data.ConsumeBool()) list.ColumnOrder.push_back(data.ConsumeIntegralInRange<int32_t>(-1, 5));
                list.ApplyColumnInfos(true, true);
                break;
            }
            default:
                switch (data.ConsumeIntegralInRange<int>(0, 3)) {
                    case 0: list.ReplaceItem(data.ConsumeIntegralInRange<int32_t>(-1, 3), Strings(data), {}, true); break;
                    case 1: list.AddItemWithValues(false, 1, "a", vlvNoValue, "c", "d", "e", vlvNoValue); break;
                    case 2: list.DeleteAllItems(); break;
                    default: list.ClearAll();
                }
        }
        CheckConsistent(list);
    }
    return 0;
}
