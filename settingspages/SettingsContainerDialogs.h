// The two small windows of a settings page: the large editor of a memo field
// and the row dialog of a list-view field.
#pragma once
#include <wx/dialog.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class wxButton;
class TAdvancedMemo;

using TSettingsContainerMemoDialogSprChange =
    std::function<void(wxObject* Sender, int32_t AControlIndex, const std::string& AText)>;

// Shown without blocking the settings window; destroyed when it closes.
class TSettingsContainerMemoDialogSpr : public wxDialog {
 public:
  explicit TSettingsContainerMemoDialogSpr(wxWindow* AParent);
  void Setup(int32_t AControlIndex, const std::string& ACaption, const std::string& AText,
             const std::string& AFontName, int32_t AFontSize);
  TAdvancedMemo* Memo() const { return FMemo; }
  wxButton* OkButton() const { return FOk; }
  wxButton* DiscardButton() const { return FDiscard; }
  TSettingsContainerMemoDialogSprChange OnChange;

 private:
  void Report(const std::string& AText);
  wxButton* FOk = nullptr;
  wxButton* FDiscard = nullptr;
  TAdvancedMemo* FMemo = nullptr;
  int32_t FControlIndex = -1;
  std::string FInitialText;
  bool FSettingUp = false;
};

// Creates and shows a memo dialog; returns it (owned by wx, parented to AParent).
TSettingsContainerMemoDialogSpr* ShowSettingsContainerMemoDialog(wxWindow* AParent, int32_t AControlIndex,
                                                                 const std::string& ACaption, const std::string& AText,
                                                                 const std::string& AFontName, int32_t AFontSize,
                                                                 TSettingsContainerMemoDialogSprChange AChange);

struct TSettingsContainerVirtualListViewDialogField {
  int32_t Kind = 0;  // 0 multi-line text, 1 one-line text, 2 check box ("1" checked)
  std::string Caption;
  std::string Value;
};

// The values of a row dialog's fields when OK closed it, in field order:
// the texts, and "1" or "0" for check boxes.
using TSettingsContainerVirtualListViewDialogOk = std::function<void(const std::vector<std::string>& AValues)>;

class TSettingsContainerVirtualListViewDialog {
 public:
  std::string StrCaption, StrOk, StrCancel, StrSearchSubDirs;
  int32_t AddField(int32_t AKind, const std::string& ACaption, const std::string& AValue);
  const std::vector<TSettingsContainerVirtualListViewDialogField>& Fields() const { return FFields; }
  // Called by OK; the form keeps its own copy, as this object may be gone by then.
  TSettingsContainerVirtualListViewDialogOk OnOk;
  // Builds the form on the first call and shows it (not modal); True.
  bool Execute(wxWindow* AParent);
  wxDialog* Form() const { return FForm.get(); }
  // The field kind for a column definition's kind.
  static int32_t FieldKindOfColumn(int32_t AColumnKind) { return AColumnKind == 0 ? 1 : AColumnKind == 2 ? 2 : 0; }

 private:
  std::vector<TSettingsContainerVirtualListViewDialogField> FFields;
  wxWeakRef<wxDialog> FForm;  // closing the form destroys it; a later Execute builds a new one
};
