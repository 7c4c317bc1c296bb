// Opening the settings window of a program with a declared settings page:
// the page with number fields (0..100000 in steps of 1000, and a range too
// long to list) beside the same page without them, and a number box whose
// range is set bound by bound. Each round opens the window on the declared
// page, lets the toolkit show it, and closes it. Needs an X display
// (bench/settingswindow.sh starts Xvfb).
#include <benchmark/benchmark.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/wx.h>

#include "controls/NumberComboBox.h"
#include "framework/SettingsWindow.h"
#include "settingspages/SettingsContainerSpr.h"

namespace {

bool EnsureWx() {
  static const bool ok = [] {
    static int argc = 1;
    static char name[] = "bench_settingswindow";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  }();
  return ok;
}

void Drain(wxEventLoopBase& ALoop) {
  wxTheApp->ProcessPendingEvents();
  while (ALoop.Pending()) ALoop.Dispatch();
}

enum TPage { pageWithout, pageWithNumber, pageWithLongRange };

// A check box, a choice and an edit; with number fields as asked.
TSettingsContainerSpr* DeclarePage(wxWindow* AParent, TPage AKind) {
  auto* page = new TSettingsContainerSpr(AParent);
  page->Hide();
  const int32_t tab = page->AddTab("General", -1, "general", scTabTypeLabel, true, true);
  auto add = [&](int32_t AType, const std::string& AKey, const std::string& ADefault) {
    TSettingsContainerControl d;
    d.TabIndex = tab;
    d.ControlType = AType;
    d.Key = AKey;
    d.Caption = AKey;
    d.DefaultValue = ADefault;
    return page->AddControl(d);
  };
  add(sct::CheckBox, "check", "1");
  add(sct::EditLabel, "edit", "text");
  if (AKind != pageWithout) page->Decl(add(sct::NumberLabel, "limit", "0")).NumbersA = {0, 100000, 1000};
  if (AKind == pageWithLongRange) page->Decl(add(sct::NumberLabel, "bytes", "0")).NumbersA = {0, 2000000000, 1};
  return page;
}

void BM_OpenSettingsWindow(benchmark::State& state) {
  if (!EnsureWx()) return state.SkipWithError("no display");
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  auto* host = new wxFrame(nullptr, wxID_ANY, "host");
  TSettingsObj settings;
  settings.SetProgName("BenchSettingsWindow");
  InstallSettingsWindow(settings, host);
  TSettingsContainerSpr* page = DeclarePage(host, static_cast<TPage>(state.range(0)));
  settings.RegisterSettingsContainer(page);
  for (auto _ : state) {
    settings.ShowSettingsWindow(SOTabSave);
    TSOWindow* w = SettingsWindowOf(settings);
    w->PageControl()->SetSelection(0);
    w->Update();
    Drain(loop);
    w->Close(true);
    wxTheApp->ProcessIdle();
    Drain(loop);
  }
  settings.UnregisterSettingsContainer(page);
  host->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_OpenSettingsWindow)
    ->ArgName("page")  // 0 without number fields, 1 with 0..100000/1000, 2 also 0..2e9/1
    ->Arg(pageWithout)
    ->Arg(pageWithNumber)
    ->Arg(pageWithLongRange)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// A program that sets the bounds one by one, the maximum before the step.
void BM_NumberBoxRangeBoundByBound(benchmark::State& state) {
  if (!EnsureWx()) return state.SkipWithError("no display");
  auto* host = new wxFrame(nullptr, wxID_ANY, "host");
  for (auto _ : state) {
    auto* box = new TNumberComboBox(host);
    box->SetValueMin(0);
    box->SetValueMax(static_cast<int32_t>(state.range(0)));
    box->SetValueInterval(1000);
    benchmark::DoNotOptimize(box->Lines().size());
    box->Destroy();
  }
  host->Destroy();
  wxTheApp->ProcessIdle();
}
BENCHMARK(BM_NumberBoxRangeBoundByBound)->ArgName("max")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
