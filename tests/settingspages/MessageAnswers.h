// Answers message boxes in tests without showing them.
#pragma once
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <string>
#include <vector>

// Answers the message boxes in turn without showing them and keeps their
// texts; a box nobody expected fails the test.
class MessageAnswers : public wxModalDialogHook {
 public:
  explicit MessageAnswers(std::deque<int> AAnswers = {}) : FAnswers(std::move(AAnswers)) { Register(); }
  ~MessageAnswers() override {
    Unregister();
    EXPECT_TRUE(FAnswers.empty()) << FAnswers.size() << " answers left";
  }
  std::vector<std::string> Texts;

 protected:
  int Enter(wxDialog* ADialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(ADialog);
    Texts.push_back(box ? box->GetMessage().utf8_string() : std::string("?"));
    if (FAnswers.empty()) {
      ADD_FAILURE() << "unexpected message: " << Texts.back();
      return wxID_CANCEL;
    }
    const int a = FAnswers.front();
    FAnswers.pop_front();
    return a;
  }
  void Exit(wxDialog*) override {}

 private:
  std::deque<int> FAnswers;
};

