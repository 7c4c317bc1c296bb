#include "settingspages/SettingsContainerSpr.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "controls/AdvancedMemo.h"
#include "controls/AlignmentComboBox.h"
#include "controls/CheckPanel.h"
#include "controls/CodePageComboBox.h"
#include "controls/ComboBoxHost.h"
#include "controls/DateTimeEdit.h"
#include "controls/EditWithButton.h"
#include "controls/IDComboBox.h"
#include "controls/ImageCheckBox.h"
#include "controls/LineBreakComboBox.h"
#include "controls/NumberComboBox.h"
#include "controls/SizeTypeComboBox.h"
#include "controls/VirtualListBox.h"
#include "controls/VirtualListView.h"
#include "framework/SettingsWindow.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "settingspages/SettingsContainerDialogs.h"
#include "support/AccessKeyRules.h"
#include "support/TempDir.h"
#include "support/wx_test_util.h"

namespace {

void GermanWords(int32_t ALanguage) {
  if (ALanguage != LANG_DE) return;
  SprTexts[26] = "Optionen";
  SprTexts[30] = "Bearbeiten";
}

// How many colours a picture holds, counted up to ALimit: a page drawn
// blank is one flat colour.
int DistinctColours(GdkPixbuf* APicture, int ALimit) {
  std::set<uint32_t> seen;
  const int n = gdk_pixbuf_get_n_channels(APicture), stride = gdk_pixbuf_get_rowstride(APicture);
  const guchar* px = gdk_pixbuf_get_pixels(APicture);
  for (int y = 0; y < gdk_pixbuf_get_height(APicture); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(APicture); ++x) {
      const guchar* p = px + y * stride + x * n;
      seen.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
      if (static_cast<int>(seen.size()) >= ALimit) return ALimit;
    }
  return static_cast<int>(seen.size());
}

// GTK's own idea of a window: realised on screen with a non-empty area.
bool DrawnByGtk(wxWindow* AWindow) {
  auto* g = static_cast<GtkWidget*>(AWindow->GetHandle());
  GtkAllocation a{};
  gtk_widget_get_allocation(g, &a);
  return gtk_widget_get_mapped(g) && a.width > 0 && a.height > 0;
}

// A page declared the way a program declares one: one control of every kind
// that holds a value, plus labels, a button row, a list view and its buttons.
struct DeclaredPage {
  TSettingsContainerSpr* C;
  int32_t tab, label, check, checkPanel, edit, editDefault, memo, radioGroup, idCombo, advCombo, number, align,
      sizeType, codePage, lineBreak, date, folder, list, listView, listButtons, nested, button1, button2, button3;
  explicit DeclaredPage(wxWindow* AParent) {
    C = new TSettingsContainerSpr(AParent);
    C->Caption = "Declared";
    tab = C->AddTab("Main", 26, "main", scTabTypeCheckBox, true, true);
    auto add = [&](int32_t type, const std::string& key, const std::string& def, int32_t defInt = 0,
                   int32_t captionId = -1) {
      TSettingsContainerControl d;
      d.TabIndex = tab;
      d.ControlType = type;
      d.Key = key;
      d.Caption = key;
      d.CaptionTextID = captionId;
      d.DefaultValue = def;
      d.DefaultInt = defInt;
      return C->AddControl(d);
    };
    label = add(sct::Label, "", "", 0, 26);
    check = add(sct::CheckBox, "check", "0", 0, 26);
    checkPanel = add(sct::CheckPanel, "panel", "0");
    nested = add(sct::Edit, "nested", "inside");
    C->Decl(nested).Nesting = 1;
    edit = add(sct::EditLabel, "edit", "5", 5);
    editDefault = add(sct::Edit, "edef", "");
    C->Decl(editDefault).DefaultTextID = 30;
    memo = add(sct::MemoLabel, "memo", "one");
    C->Decl(memo).NumbersA = {80};
    radioGroup = C->AddRadioGroup(tab, "mode", "Mode", -1, 2, {{"one", 1}, {"two", 2}, {"three", 3}});
    const int32_t items = C->AddItemList({{1, "a", -1, "Alpha"}, {2, "b", -1, "Beta"}, {3, "c", -1, "Gamma"}});
    idCombo = add(sct::IDComboLabel, "idc", "a", 1);
    C->Decl(idCombo).ItemListIndex = items;
    C->Decl(idCombo).Variant = 1;
    advCombo = add(sct::AdvancedCombo, "adv", "Alpha");
    C->Decl(advCombo).ItemListIndex = items;
    number = add(sct::NumberLabel, "num", "10", 10);
    C->Decl(number).NumbersA = {0, 100, 10};
    align = add(sct::Alignment, "align", "left", 0);
    sizeType = add(sct::SizeType, "unit", "");
    codePage = add(sct::CodePage, "cp", "utf8", 65001);
    lineBreak = add(sct::LineBreak, "lb", "", 0);
    date = add(sct::DateTimeLabel, "date", "20260101120000");
    folder = add(sct::Folder, "folder", "/tmp");
    list = C->AddOrderedList(tab, "order", {"x", "y", "z"}, {"X", "Y", "Z"});
    button1 = add(sct::Button, "", "");
    button2 = add(sct::Button, "", "");
    C->Decl(button1).Caption = "Run";
    C->Decl(button2).Caption = "Stop";
    listView = add(sct::ListView, "", "");
    C->Decl(listView).Members = {label, check};
    listButtons = add(sct::ListViewButtons, "", "");
    C->Decl(listButtons).ValueInt = listView;
    button3 = add(sct::Button, "", "");
    C->Decl(button3).Caption = "Again";
  }
  template <class T>
  T* Get(int32_t j) {
    auto* t = dynamic_cast<T*>(C->GetControl(j));
    EXPECT_NE(t, nullptr) << j;
    return t;
  }
};

class SettingsContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", Dir.Path().c_str(), 1);
    OnLoadAppTexts = GermanWords;
    LoadLanguageTexts(0);
    Host = new wxFrame(nullptr, wxID_ANY, "host");
    S.SetProgName("ContainerTest");
    S.SetProgFileExtSettings("tlx");
    InstallSettingsWindow(S, Host);
  }
  void TearDown() override {
    if (TSOWindow* w = SettingsWindowOf(S)) w->Close(true);
    testutil::Pump(50);
    Host->Destroy();
    testutil::Pump(50);
    OnLoadAppTexts = nullptr;
    LoadLanguageTexts(0);
  }
  TempDir Dir;
  wxFrame* Host = nullptr;
  TSettingsObj S;
};

TEST_F(SettingsContainerTest, DeclaredPageInTheSettingsWindowRoundTripsThroughTheFile) {
  DeclaredPage p(Host);
  S.RegisterSettingsContainer(p.C);
  S.ShowSettingsWindow(0);
  TSOWindow* w = SettingsWindowOf(S);
  ASSERT_NE(w, nullptr);
  wxNotebook* nb = w->PageControl();
  int page = nb->FindPage(p.C->GetParent());
  ASSERT_NE(page, wxNOT_FOUND);
  EXPECT_EQ(nb->GetPageText(static_cast<size_t>(page)), "Declared");
  nb->SetSelection(static_cast<size_t>(page));
  testutil::Pump(200);
  EXPECT_TRUE(p.C->IsShownOnScreen());
  EXPECT_EQ(nb->GetSelection(), page);
  testutil::Screenshot(w, "settings_container_page");

  // Built from the declaration and filled with the defaults.
  EXPECT_EQ(p.Get<wxTextCtrl>(p.edit)->GetValue(), "5");
  EXPECT_EQ(dynamic_cast<wxStaticText*>(p.C->GetLabel(p.edit))->GetLabel(), "edit");
  EXPECT_EQ(p.Get<wxTextCtrl>(p.editDefault)->GetValue(), "Edit");  // default text
  EXPECT_EQ(p.Get<TIDComboBox>(p.idCombo)->SelectedStrId(), "a");
  EXPECT_EQ(p.Get<TCodePageComboBox>(p.codePage)->CodePage(), 65001);
  EXPECT_EQ(p.Get<TVirtualListView>(p.listView)->DisplayColumnCount(), 2);
  EXPECT_EQ(p.Get<TVirtualListBox>(p.list)->Count(), 3);

  // Change every control the way its window reports.
  std::vector<int32_t> reported;
  p.C->OnCustomTabValueChange = [&](void*, int32_t id, const std::string&, int32_t, double) {
    reported.push_back(id);
  };
  p.Get<wxTextCtrl>(p.edit)->SetValue(" 12 ");  // raises its change event
  p.Get<wxTextCtrl>(p.memo)->SetValue("a\nb");
  auto* cb = p.Get<wxCheckBox>(p.check);
  cb->SetValue(true);
  wxCommandEvent ev(wxEVT_CHECKBOX, cb->GetId());
  ev.SetEventObject(cb);
  ev.SetInt(1);
  cb->ProcessWindowEvent(ev);
  auto* three = dynamic_cast<wxRadioButton*>(p.C->GetControl(p.C->Decl(p.radioGroup).Members[2]));
  three->SetValue(true);
  wxCommandEvent rev(wxEVT_RADIOBUTTON, three->GetId());
  rev.SetEventObject(three);
  rev.SetInt(1);
  three->ProcessWindowEvent(rev);
  p.Get<TCheckPanel>(p.checkPanel)->SetChecked(true);
  p.Get<TIDComboBox>(p.idCombo)->SetSelectedStrId("c");
  p.Get<TComboBoxHost>(p.advCombo)->SetText("Beta");
  p.Get<TNumberComboBox>(p.number)->SetValue(40);
  p.Get<TAlignmentComboBox>(p.align)->SetAlignmentAsText("center");
  p.Get<TSizeTypeComboBox>(p.sizeType)->SetSizeType(sizeTypeKB);
  p.Get<TCodePageComboBox>(p.codePage)->SetCodePageAsStrId("iso-8859-1");
  p.Get<TLineBreakComboBox>(p.lineBreak)->SetLineBreak(2);
  p.Get<TDateTimeEdit>(p.date)->SetDateTimeAsYYYYMMDDHHIISSStringWithoutSeparator("20251231235900");
  p.Get<TEditWithButton>(p.folder)->SetValue("/home");
  for (int32_t j : {p.checkPanel, p.idCombo, p.advCombo, p.number, p.align, p.sizeType, p.codePage, p.lineBreak,
                    p.date, p.folder})
    p.C->ControlValueChanged(j);
  TIntArray order = {p.C->Decl(p.list).Members[2], p.C->Decl(p.list).Members[0], p.C->Decl(p.list).Members[1]};
  ASSERT_TRUE(p.Get<TVirtualListBox>(p.list)->SetItemOrder(order));
  p.Get<TVirtualListBox>(p.list)->OnRearrangingDone(p.C->GetControl(p.list));
  EXPECT_EQ(p.C->Decl(p.edit).Value, " 12 ");
  EXPECT_EQ(p.C->Decl(p.edit).ValueInt, 12);
  EXPECT_EQ(p.C->Decl(p.radioGroup).Value, "three");
  EXPECT_NE(std::find(reported.begin(), reported.end(), p.radioGroup), reported.end());

  const std::string file = Dir.Path() + "/page.tlx";
  ASSERT_TRUE(S.SaveSettings(2, file, false));

  // A new program run: new settings object, new container, same file.
  TSettingsObj S2;
  S2.SetProgName("ContainerTest2");
  DeclaredPage q(Host);
  S2.RegisterSettingsContainer(q.C);
  S2.SetLanguage(0);
  ASSERT_TRUE(S2.LoadSettings(file, false));
  q.C->BuildControls();
  for (int32_t j = 0; j < p.C->ControlCount(); ++j) {
    if (p.C->Decl(j).Key.empty() || j == p.list) continue;
    EXPECT_EQ(q.C->Decl(j).Value, p.C->Decl(j).Value) << j;
    EXPECT_EQ(q.C->Decl(j).ValueInt, p.C->Decl(j).ValueInt) << j;
  }
  EXPECT_EQ(q.C->JoinOrder(q.list), "z|x|y");
  EXPECT_EQ(q.Get<wxTextCtrl>(q.memo)->GetValue(), "a\nb");
  EXPECT_EQ(q.Get<TAlignmentComboBox>(q.align)->AlignmentAsText(), "center");
  EXPECT_EQ(q.Get<TCodePageComboBox>(q.codePage)->CodePage(), p.C->Decl(p.codePage).ValueInt);
  EXPECT_EQ(q.Get<TVirtualListBox>(q.list)->GetItemIntIDs(), order);
  EXPECT_TRUE(dynamic_cast<wxRadioButton*>(q.C->GetControl(q.C->Decl(q.radioGroup).Members[2]))->GetValue());
  S2.UnregisterSettingsContainer(q.C);

  // Language: captions and unchanged default texts follow, user text stays.
  S.SetLanguage(LANG_DE);
  testutil::Pump(50);
  EXPECT_EQ(cb->GetLabel(), "Optionen");
  EXPECT_EQ(p.Get<wxStaticText>(p.label)->GetLabel(), "Optionen");
  EXPECT_EQ(p.Get<wxTextCtrl>(p.editDefault)->GetValue(), "Bearbeiten");
  EXPECT_EQ(p.Get<wxTextCtrl>(p.edit)->GetValue(), " 12 ");
  EXPECT_EQ(p.C->Tab(p.tab).Caption, "Optionen");
  testutil::Screenshot(w, "settings_container_page_de");
  S.SetLanguage(0);
  EXPECT_EQ(cb->GetLabel(), "Options");
  EXPECT_EQ(p.Get<wxTextCtrl>(p.editDefault)->GetValue(), "Edit");

  // Closing the window hands the page back to its program.
  w->Close(true);
  wxTheApp->ProcessIdle();  // the window goes at idle time
  testutil::Pump(50);
  EXPECT_EQ(p.C->GetParent(), Host);
  S.UnregisterSettingsContainer(p.C);
}

TEST_F(SettingsContainerTest, DeclaredPageIsDrawnAsSoonAsItsTabIsSelected) {
  DeclaredPage p(Host);
  S.RegisterSettingsContainer(p.C);
  // GTK refuses allocations below a control's minimum and says so; a page
  // first laid out at a default size gave such widths to its check boxes.
  testutil::GtkComplaints complaints;
  S.ShowSettingsWindow(0);
  TSOWindow* w = SettingsWindowOf(S);
  ASSERT_NE(w, nullptr);
  wxNotebook* nb = w->PageControl();
  wxWindow* page = p.C->GetParent();
  const int index = nb->FindPage(page);
  ASSERT_NE(index, wxNOT_FOUND);
  nb->SetSelection(static_cast<size_t>(index));
  page->Update();
  testutil::Pump(200);  // no idle time: nothing may wait for it

  // Every window of the page down to each control is on screen for GTK,
  // not only for wx, and no control sticks out at the side of the page.
  for (wxWindow* x = p.C; x != page; x = x->GetParent()) EXPECT_TRUE(DrawnByGtk(x));
  EXPECT_TRUE(DrawnByGtk(p.C->ScrollBox()));
  const int width = p.C->ScrollBox()->GetClientSize().x;
  int32_t built = 0;
  for (int32_t j = 0; j < p.C->ControlCount(); ++j) {
    wxWindow* c = p.C->GetControl(j);
    if (!c || j == p.nested) continue;  // inside the closed check panel
    ++built;
    EXPECT_TRUE(DrawnByGtk(c)) << "declaration " << j;
    const wxRect r(p.C->ScrollBox()->ScreenToClient(c->GetScreenPosition()), c->GetSize());
    EXPECT_GE(r.x, 0) << "declaration " << j;
    EXPECT_LE(r.GetRight(), width) << "declaration " << j;
  }
  EXPECT_GT(built, 15);
  EXPECT_EQ(complaints.Messages(), std::vector<std::string>{});
  EXPECT_EQ(p.C->GetLabel(p.radioGroup), nullptr);  // no caption text: no label of its own
  // Buttons declared one after another share a row, side by side; a button
  // after any other kind starts a row of its own.
  wxWindow* b1 = p.C->GetControl(p.button1);
  wxWindow* b2 = p.C->GetControl(p.button2);
  EXPECT_EQ(b1->GetParent(), b2->GetParent());
  EXPECT_EQ(b1->GetPosition().y, b2->GetPosition().y);
  EXPECT_GE(b2->GetPosition().x, b1->GetRect().GetRight() + 4);
  EXPECT_NE(p.C->GetControl(p.button3)->GetParent(), b1->GetParent());
  // A closed check panel is as tall as its header, no more.
  auto* closed = p.Get<TCheckPanel>(p.checkPanel);
  ASSERT_FALSE(closed->Open());
  EXPECT_LE(closed->GetSize().y, closed->Header()->GetSize().y + 4);
  const wxRect first(p.C->ScrollBox()->ScreenToClient(p.C->GetControl(p.label)->GetScreenPosition()),
                     p.C->GetControl(p.label)->GetSize());
  EXPECT_TRUE(wxRect(p.C->ScrollBox()->GetClientSize()).Contains(first));

  // Ticking the check panel opens it: its field shows and the page grows
  // so that every control can still be scrolled to.
  auto* panel = p.Get<TCheckPanel>(p.checkPanel);
  panel->SetChecked(true);
  testutil::Pump(100);
  ASSERT_TRUE(panel->Open());
  EXPECT_TRUE(DrawnByGtk(p.C->GetControl(p.nested)));
  EXPECT_EQ(p.C->GetControl(p.nested)->GetParent(), panel->GetTab());
  int sx = 0, sy = 0;
  p.C->ScrollBox()->GetViewStart(&sx, &sy);
  for (int32_t j = 0; j < p.C->ControlCount(); ++j)
    if (wxWindow* c = p.C->GetControl(j)) {
      const int bottom = p.C->ScrollBox()->ScreenToClient(c->GetScreenPosition()).y + sy + c->GetSize().y;
      EXPECT_LE(bottom, p.C->ScrollBox()->GetVirtualSize().y) << "declaration " << j;
    }
  panel->SetChecked(false);
  testutil::Pump(100);

  // And the page's pixels show it: a blank page is one flat colour.
  GdkPixbuf* picture = testutil::GrabWindow(page);
  ASSERT_NE(picture, nullptr);
  EXPECT_GE(DistinctColours(picture, 8), 8);
  const std::string shot = Dir.Path() + "/declared_page.png";
  EXPECT_TRUE(gdk_pixbuf_save(picture, shot.c_str(), "png", nullptr, nullptr));
  g_object_unref(picture);
  testutil::Screenshot(page, "settings_container_drawn");

  // A real wheel notch over a field scrolls the page by the page's own step,
  // not only over its margin.
  for (int32_t j : {p.edit, p.check}) {
    wxScrolledWindow* box = p.C->ScrollBox();
    box->Scroll(0, 0);
    testutil::Pump(50);
    const wxPoint at = p.C->GetControl(j)->GetScreenPosition() + wxPoint(6, 6);
    const std::string cmd = "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 5";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(testutil::WaitFor("the page to scroll on a wheel notch", [box] { return box->GetViewStart().y > 0; }))
        << "declaration " << j;
    testutil::Pump(100);
    EXPECT_EQ(box->GetViewStart().y, 12) << "declaration " << j;  // a notch of 120 moves 120 / 10 pixels
  }
  w->Close(true);
  wxTheApp->ProcessIdle();
  testutil::Pump(50);

  // A second opening of the window shows the same page again at once.
  S.ShowSettingsWindow(0);
  w = SettingsWindowOf(S);
  ASSERT_NE(w, nullptr);
  w->PageControl()->SetSelection(static_cast<size_t>(w->PageControl()->FindPage(p.C->GetParent())));
  testutil::Pump(200);
  EXPECT_TRUE(DrawnByGtk(p.C));
  EXPECT_TRUE(DrawnByGtk(p.C->GetControl(p.edit)));
  w->Close(true);
  wxTheApp->ProcessIdle();
  testutil::Pump(50);
  S.UnregisterSettingsContainer(p.C);
}

TEST_F(SettingsContainerTest, MenuItemTabPopupAndRightToLeftHeaders) {
  auto* C = new TSettingsContainerSpr(Host);
  const int32_t group = C->AddTab("Group", -1, "g", scTabTypeHeader);
  const int32_t on = C->AddTab("On", -1, "on", scTabTypeCheckBox, true);
  const int32_t off = C->AddTab("Off", -1, "off", scTabTypeCheckBox, false);
  TSettingsContainerControl d;
  d.TabIndex = on;
  d.ControlType = sct::CheckBox;
  d.Key = "x";
  C->AddControl(d);
  auto* menu = new wxMenu;
  wxMenuItem* item = menu->AppendCheckItem(wxID_ANY, "All sections");
  S.RegisterSettingsContainer(C);
  S.ShowSettingsWindow(0);
  TSOWindow* w = SettingsWindowOf(S);
  ASSERT_NE(w, nullptr);
  w->PageControl()->SetSelection(static_cast<size_t>(w->PageControl()->FindPage(C->GetParent())));
  testutil::Pump(100);
  C->SetMenuItem(item);
  EXPECT_FALSE(item->IsChecked());

  // The menu item opens the group with an active tab, then closes all.
  menu->SendEvent(item->GetId(), 1);
  EXPECT_TRUE(C->Tab(group).Open);
  EXPECT_TRUE(item->IsChecked());
  EXPECT_TRUE(C->GetTabWindow(group)->GetChildren().back()->IsShown());  // its content
  C->SetTabOpen(on, true);
  C->SetTabOpen(group, false);
  EXPECT_TRUE(item->IsChecked());  // still one open
  C->SetTabOpen(on, false);
  EXPECT_FALSE(item->IsChecked());  // opening and closing by hand follow too
  C->SetTabOpen(off, true);
  menu->SendEvent(item->GetId(), 0);
  EXPECT_EQ(C->CountOpenTabs(), 0);
  EXPECT_FALSE(item->IsChecked());

  // The tab popup ticks every check-box tab and reports the changes.
  std::vector<int32_t> reported;
  C->OnTabActivationChange = [&](void*, int32_t tab, bool) { reported.push_back(tab); };
  wxMenu* popup = C->TabPopupMenu();
  ASSERT_EQ(popup->GetMenuItemCount(), 2u);
  EXPECT_EQ(popup->FindItemByPosition(0)->GetItemLabelText(), "Activate All");
  popup->SendEvent(popup->FindItemByPosition(0)->GetId());
  EXPECT_EQ(reported, std::vector<int32_t>{off});
  auto* offBox = dynamic_cast<wxCheckBox*>(C->GetTabHeader(off)->GetChildren().front());
  ASSERT_NE(offBox, nullptr);
  EXPECT_TRUE(offBox->GetValue());
  EXPECT_EQ(C->Tab(group).Caption, "Group (2)");
  popup->SendEvent(popup->FindItemByPosition(1)->GetId());
  EXPECT_FALSE(offBox->GetValue());
  EXPECT_EQ(C->TabActiveCount(), 0);

  // A right-to-left language puts each caption at the right of its header
  // and the opener at the left, exactly once; and back.
  // Which end of its header each part stands at: -1 left, 1 right.
  auto ends = [&](int32_t tab, bool check = true) {
    // Where the screen shows them: the toolkit's own places, which the
    // screen positions wx reports for a right-to-left control are not.
    wxWindow* h = C->GetTabHeader(tab);
    const wxRect area(testutil::ScreenOrigin(h), h->GetSize());
    std::vector<int> result;
    for (wxWindow* k : h->GetChildren()) {
      const wxRect r(testutil::ScreenOrigin(k), k->GetSize());
      if (check) {
        EXPECT_TRUE(area.Contains(r)) << tab;
        EXPECT_LE(r.width, k->GetBestSize().x + 8) << tab;  // a stretched caption shows its text at the far end
      }
      result.push_back(r.x - area.x <= 8 ? -1 : area.GetRight() - r.GetRight() <= 8 ? 1 : 0);
    }
    return result;
  };
  const std::vector<int> leftToRight{-1, 1}, rightToLeft{1, -1};  // caption, opener
  EXPECT_EQ(ends(on), leftToRight);
  // A busy machine may take a while to place the headers anew.
  auto settled = [&](const std::vector<int>& AEnds) {
    return testutil::WaitFor("the headers placed for the reading direction", [&] {
      for (int32_t tab : {group, on, off})
        if (ends(tab, false) != AEnds) return false;
      return true;
    });
  };
  S.SetLanguage(LANG_AR);
  EXPECT_TRUE(settled(rightToLeft));
  EXPECT_EQ(C->BiDiMode(), bdRightToLeft);
  for (int32_t tab : {group, on, off}) EXPECT_EQ(ends(tab), rightToLeft) << tab;
  testutil::Screenshot(C->GetParent(), "settings_container_rtl");
  S.SetLanguage(0);
  EXPECT_TRUE(settled(leftToRight));
  for (int32_t tab : {group, on, off}) EXPECT_EQ(ends(tab), leftToRight) << tab;

  // The menu may go before the page.
  delete menu;
  EXPECT_EQ(C->MenuItem(), nullptr);
  w->Close(true);
  wxTheApp->ProcessIdle();
  testutil::Pump(50);
  S.UnregisterSettingsContainer(C);
  C->Destroy();
}

// The row dialog a list view's buttons opened, with its inputs in order.
struct RowDialog {
  wxDialog* Form = nullptr;
  std::vector<wxWindow*> Inputs;
  explicit RowDialog(wxWindow* AOwner) {
    for (wxWindow* c : AOwner->GetChildren())
      if (auto* d = dynamic_cast<wxDialog*>(c); d && d->IsShown() && !d->IsBeingDeleted() &&
                                                 !dynamic_cast<TSettingsContainerMemoDialogSpr*>(d))
        Form = d;
    if (!Form) return;
    for (wxWindow* c : Form->GetChildren())
      if (dynamic_cast<wxTextCtrl*>(c) || dynamic_cast<wxCheckBox*>(c)) Inputs.push_back(c);
  }
  void Press(int AId) {
    wxWindow* b = Form->FindWindow(AId);
    ASSERT_NE(b, nullptr);
    wxCommandEvent ev(wxEVT_BUTTON, AId);
    ev.SetEventObject(b);
    b->ProcessWindowEvent(ev);
    wxTheApp->ProcessIdle();  // the form goes at idle time
    testutil::Pump(50);
  }
};

TEST_F(SettingsContainerTest, ListViewRowDialogAddsAndEditsRows) {
  auto* C = new TSettingsContainerSpr(Host);
  const int32_t tab = C->AddTab("Rows", -1, "rows", scTabTypeLabel, true, true);
  const int32_t oneLine = C->AddColumnDefinition({0, 26});
  const int32_t check = C->AddColumnDefinition({2, 30});
  const int32_t multi = C->AddColumnDefinition({1, -1});
  auto add = [&](int32_t type, int32_t variant) {
    TSettingsContainerControl d;
    d.TabIndex = tab;
    d.ControlType = type;
    d.Variant = variant;
    return C->AddControl(d);
  };
  const TIntArray members = {add(sct::Nothing34, oneLine), add(sct::Nothing34, check), add(sct::Nothing34, multi)};
  const int32_t list = add(sct::ListView, 0);
  C->Decl(list).Members = members;
  const int32_t buttons = add(sct::ListViewButtons, 0);
  C->Decl(buttons).ValueInt = list;
  const int32_t emptyList = add(sct::ListView, 0);
  const int32_t emptyButtons = add(sct::ListViewButtons, 0);
  C->Decl(emptyButtons).ValueInt = emptyList;
  C->BuildControls();
  Host->Show();
  auto* lv = dynamic_cast<TVirtualListView*>(C->GetControl(list));
  ASSERT_NE(lv, nullptr);

  // Add: one input per column, kinds by the column definitions, captions
  // from the catalogue; OK appends a row of the inputs' values.
  C->ListViewButtonClick(buttons, 1);
  RowDialog add1(C);
  ASSERT_NE(add1.Form, nullptr);
  ASSERT_EQ(add1.Inputs.size(), 3u);
  auto* name = dynamic_cast<wxTextCtrl*>(add1.Inputs[0]);
  auto* flag = dynamic_cast<wxCheckBox*>(add1.Inputs[1]);
  auto* text = dynamic_cast<wxTextCtrl*>(add1.Inputs[2]);
  ASSERT_TRUE(name && flag && text);
  EXPECT_FALSE(name->IsMultiLine());
  EXPECT_TRUE(text->IsMultiLine());
  EXPECT_EQ(flag->GetLabel(), "Edit");
  EXPECT_TRUE(flag->GetValue());  // every new field starts as "1"
  name->ChangeValue("first");
  flag->SetValue(false);
  text->ChangeValue("a\nb");
  add1.Press(wxID_OK);
  ASSERT_EQ(lv->GetItemCount(), 1);
  EXPECT_EQ(lv->VirtualItems[0].StrValues, (TStrArray{"first", "0", "a\nb"}));

  // Cancel adds nothing.
  C->ListViewButtonClick(buttons, 1);
  RowDialog cancelled(C);
  ASSERT_NE(cancelled.Form, nullptr);
  cancelled.Press(wxID_CANCEL);
  EXPECT_EQ(lv->GetItemCount(), 1);

  // Edit without a selected row opens nothing; with one it shows the row's
  // values and OK puts the new ones back into that row.
  C->ListViewButtonClick(buttons, 2);
  EXPECT_EQ(RowDialog(C).Form, nullptr);
  lv->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  C->ListViewButtonClick(buttons, 2);
  RowDialog edit(C);
  ASSERT_EQ(edit.Inputs.size(), 3u);
  EXPECT_EQ(dynamic_cast<wxTextCtrl*>(edit.Inputs[0])->GetValue(), "first");
  EXPECT_FALSE(dynamic_cast<wxCheckBox*>(edit.Inputs[1])->GetValue());
  dynamic_cast<wxTextCtrl*>(edit.Inputs[0])->ChangeValue("second");
  edit.Press(wxID_OK);
  ASSERT_EQ(lv->GetItemCount(), 1);
  EXPECT_EQ(lv->VirtualItems[0].StrValues, (TStrArray{"second", "0", "a\nb"}));

  // An edited row removed while its dialog is open is not brought back.
  C->ListViewButtonClick(buttons, 2);
  RowDialog late(C);
  ASSERT_NE(late.Form, nullptr);
  C->ListViewButtonClick(buttons, 4);
  EXPECT_EQ(lv->GetItemCount(), 0);
  late.Press(wxID_OK);
  EXPECT_EQ(lv->GetItemCount(), 0);

  // A list view without columns gets a dialog with only its two buttons.
  C->ListViewButtonClick(emptyButtons, 1);
  RowDialog bare(C);
  ASSERT_NE(bare.Form, nullptr);
  EXPECT_TRUE(bare.Inputs.empty());
  EXPECT_NE(bare.Form->FindWindow(wxID_OK), nullptr);
  EXPECT_NE(bare.Form->FindWindow(wxID_CANCEL), nullptr);
  bare.Press(wxID_OK);
  EXPECT_EQ(dynamic_cast<TVirtualListView*>(C->GetControl(emptyList))->GetItemCount(), 0);

  // One dialog object shown again after its form was closed builds a new form.
  TSettingsContainerVirtualListViewDialog again;
  again.AddField(1, "Name", "x");
  std::vector<std::string> got;
  again.OnOk = [&](const std::vector<std::string>& v) { got = v; };
  again.Execute(C);
  RowDialog(C).Press(wxID_CANCEL);
  EXPECT_EQ(again.Form(), nullptr);
  again.Execute(C);
  RowDialog second(C);
  ASSERT_NE(second.Form, nullptr);
  EXPECT_EQ(second.Form, again.Form());
  second.Press(wxID_OK);
  EXPECT_EQ(got, std::vector<std::string>{"x"});
  C->Destroy();
}

TEST_F(SettingsContainerTest, WithoutOptionButtonsAnArrowOpensTheTab) {
  struct Case {
    bool optionButtons, openWithCheckBox, arrow, button;
  };
  const Case cases[] = {{true, true, false, true}, {false, true, true, false}, {false, false, false, false}};
  for (const Case& c : cases) {
    auto* C = new TSettingsContainerSpr(Host);
    C->ShowOptionButtons = c.optionButtons;
    C->OpenWithCheckBox = c.openWithCheckBox;
    const int32_t tab = C->AddTab("T", -1, "t", scTabTypeCheckBox, true, false);
    C->BuildControls();
    const auto& parts = C->GetTabHeader(tab)->GetChildren();
    EXPECT_EQ(C->GetTabArrow(tab) != nullptr, c.arrow);
    EXPECT_EQ(parts.size(), c.arrow || c.button ? 2u : 1u);
    if (TImageCheckBox* arrow = C->GetTabArrow(tab)) {
      arrow->SetChecked(true);  // as a click does
      EXPECT_TRUE(C->Tab(tab).Open);
      C->SetTabOpen(tab, false);
      EXPECT_FALSE(arrow->Checked());
      C->SetTabOpen(tab, true);
      EXPECT_TRUE(arrow->Checked());
    }
    C->Destroy();
  }
}

// The memo dialog's buttons carry access keys by the desktop's rules in
// every language.
TEST_F(SettingsContainerTest, MemoDialogButtonsHaveAccessKeysInEveryLanguage) {
  for (int32_t language = 0; language < LanguageCount; ++language) {
    SCOPED_TRACE(LanguageCode(language));
    LoadLanguageTexts(language);
    auto* d = new TSettingsContainerMemoDialogSpr(Host);
    std::vector<std::string> labels;
    for (wxWindow* c : d->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(c)) labels.push_back(b->GetLabel().utf8_string());
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
    d->Destroy();
  }
  LoadLanguageTexts(LANG_EN);
}

TEST_F(SettingsContainerTest, MemoDialogWritesBackAndDiscardRestores) {
  DeclaredPage p(Host);
  p.C->BuildControls();
  p.C->OpenMemoDialog(p.memo);
  testutil::Pump(100);
  TSettingsContainerMemoDialogSpr* d = nullptr;
  for (wxWindow* c : p.C->GetChildren())
    if (auto* m = dynamic_cast<TSettingsContainerMemoDialogSpr*>(c)) d = m;
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetTitle(), "Options");  // the tab's caption: the field has none
  d->Memo()->SetValue("typed");
  EXPECT_EQ(p.C->Decl(p.memo).Value, "typed");
  wxCommandEvent ev(wxEVT_BUTTON, d->DiscardButton()->GetId());
  ev.SetEventObject(d->DiscardButton());
  d->DiscardButton()->ProcessWindowEvent(ev);
  testutil::Pump(100);
  EXPECT_EQ(p.C->Decl(p.memo).Value, "one");
  EXPECT_EQ(p.Get<wxTextCtrl>(p.memo)->GetValue(), "one");
}

}  // namespace
