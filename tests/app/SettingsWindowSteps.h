// Steps on the settings window of a running main window, shared by the
// window tests that open it, switch languages through it and close it.
#pragma once
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <string>

#include "app/u_prog.h"
#include "framework/QelSettingsObject.h"
#include "framework/SettingsWindow.h"
#include "framework/VornProgObj.h"
#include "support/wx_test_util.h"

namespace settingssteps {

inline TSOWindow* SettingsWindow() {
  for (wxWindow* top : wxTopLevelWindows)
    if (auto* s = dynamic_cast<TSOWindow*>(top)) return s;
  return nullptr;
}

// Closed and gone, so that no later step finds it and the next opening is
// a first one.
inline void CloseSettings() {
  if (TSOWindow* s = SettingsWindow()) s->Close(true);
  EXPECT_TRUE(testutil::WaitFor("the settings window to close", [] {
    wxTheApp->ProcessIdle();
    return SettingsWindow() == nullptr;
  }));
}

inline TSOWindow* OpenSettings(Tprog& AProg, int32_t ATab) {
  AProg.VP->Settings().ShowSettingsWindow(ATab);
  EXPECT_TRUE(testutil::WaitFor("the settings window to show",
                                [] { return SettingsWindow() && SettingsWindow()->IsShownOnScreen(); }));
  testutil::Settle();
  return SettingsWindow();
}

// Picks the language's radio button on the language page, as the user does.
inline void PickLanguage(Tprog& AProg, int32_t ALanguage) {
  TSOWindow* s = OpenSettings(AProg, SOTabLanguage);
  ASSERT_NE(s, nullptr);
  auto* rb = dynamic_cast<wxRadioButton*>(s->FindControl("rb_language_" + std::to_string(ALanguage)));
  ASSERT_NE(rb, nullptr) << "no radio button for language " << ALanguage;
  rb->SetValue(true);
  wxCommandEvent ev(wxEVT_RADIOBUTTON, rb->GetId());
  ev.SetEventObject(rb);
  ev.SetInt(1);
  rb->ProcessWindowEvent(ev);
  ASSERT_EQ(AProg.VP->Language(), ALanguage);
}

}  // namespace settingssteps
