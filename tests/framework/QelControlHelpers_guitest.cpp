#include "framework/QelControlHelpers.h"

#include <gtest/gtest.h>
#include <wx/wx.h>

#include "controls/AdvancedMemo.h"
#include "framework/ModalDriver.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/wx_test_util.h"

using dlgtest::FindChild;

namespace {

class RunTimeDialogs : public testing::Test {
protected:
    static void SetUpTestSuite() { LoadLanguageTexts(0); }
    // The catalogue's words, as callers pass them.
    static std::string Ok() { return SprText(191); }
    static std::string Yes() { return SprText(192); }
    static std::string No() { return SprText(193); }
    static std::string Cancel() { return SprText(199); }
};

// The dialogs name their buttons btOk, btCancel, btYes and btNo.
wxButton* ButtonOf(wxDialog* d, const char* name) { return dynamic_cast<wxButton*>(d->FindWindow(name)); }

int TextWidth(wxWindow* w, const std::string& s) {
    wxClientDC dc(w);
    dc.SetFont(w->GetFont());
    return dc.GetTextExtent(wxString::FromUTF8(s)).x;
}

TEST_F(RunTimeDialogs, CatalogueGivesTheButtonWords) {
    // The dialogs show what callers take from the catalogue.
    EXPECT_EQ(Ok(), "OK");
    EXPECT_EQ(Yes(), "Yes");
    EXPECT_EQ(No(), "No");
    EXPECT_EQ(Cancel(), "Cancel");
}

TEST_F(RunTimeDialogs, InputTextReturnsTypedTextOrTheNoValueMark) {
    struct Case {
        const char* name;
        const char* typed;  // replaces the selected default; nullptr empties the edit
        int key;
        std::string expected;
    };
    const Case cases[] = {
        {"typed then Enter", "new name", WXK_RETURN, "new name"},
        {"Escape", "ignored", WXK_ESCAPE, NoValueText()},
        {"emptied then Enter", nullptr, WXK_RETURN, ""},
    };
    for (const Case& c : cases) {
        TModalDriver driver([&](wxDialog* d) {
            auto* edit = FindChild<wxTextCtrl>(d);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->GetValue(), "default");
            if (c.typed)
                dlgtest::TypeText(d, c.typed);
            else
                edit->Clear();
            if (c.key == WXK_RETURN && c.typed) testutil::Screenshot(d, "input_text");
            dlgtest::PressKey(d, c.key);
        });
        const std::string v = InputText("Profile", "Name of the new profile:", Ok(), Cancel(), "default");
        EXPECT_EQ(v, c.expected) << c.name;
        EXPECT_EQ(v.size(), c.expected.size()) << c.name;
    }
}

TEST_F(RunTimeDialogs, InputTextClosedWithoutAButtonIsCancelled) {
    TModalDriver driver([](wxDialog* d) { d->Close(); });
    EXPECT_EQ(InputText("Profile", "Name:", Ok(), Cancel(), "x"), NoValueText());
}

TEST_F(RunTimeDialogs, InputTextLayout) {
    TModalDriver driver([](wxDialog* d) {
        auto* edit = FindChild<wxTextCtrl>(d);
        auto* ok = ButtonOf(d, "btOk");
        auto* cancel = ButtonOf(d, "btCancel");
        ASSERT_TRUE(edit && ok && cancel);
        EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD));
        const wxSize client = d->GetClientSize();
        EXPECT_EQ(client.x, 300);  // short prompt: the minimum width
        EXPECT_EQ(edit->GetPosition().x, 14);
        EXPECT_EQ(edit->GetSize().x, 300 - 28);
        // "OK" is short: the buttons still get the minimum width of 85
        EXPECT_EQ(ok->GetSize().x, std::max(85, TextWidth(d, "Cancel") + 40));
        EXPECT_EQ(cancel->GetSize().x, ok->GetSize().x);
        EXPECT_EQ(cancel->GetPosition().x, 300 - 14 - cancel->GetSize().x);
        EXPECT_EQ(ok->GetPosition().x, 300 - 14 - 2 * ok->GetSize().x - 10);
        EXPECT_EQ(ok->GetPosition().y, edit->GetRect().GetBottom() + 1 + 14);
        EXPECT_EQ(client.y, ok->GetPosition().y + 27 + 14 - 2);
        EXPECT_TRUE(d->HasFlag(wxSTAY_ON_TOP));
        EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
        EXPECT_FALSE(d->HasFlag(wxCLOSE_BOX));
        d->EndModal(wxID_CANCEL);
    });
    InputText("Password", "Password:", "OK", "Cancel", "", true);
}

TEST_F(RunTimeDialogs, InputTextWithoutCancelCaptionHasOneButton) {
    TModalDriver driver([](wxDialog* d) {
        EXPECT_EQ(ButtonOf(d, "btCancel"), nullptr);
        auto* ok = ButtonOf(d, "btOk");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetPosition().x, d->GetClientSize().x - 14 - ok->GetSize().x);
        dlgtest::PressKey(d, WXK_ESCAPE);  // nothing answers Escape
        EXPECT_TRUE(d->IsModal());
        dlgtest::ClickWindow(ok);
    });
    EXPECT_EQ(InputText("Caption", "Prompt", "OK", "", "kept"), "kept");
}

TEST_F(RunTimeDialogs, InputSelectStartsOnTheFirstEntry) {
    const TStrArray items = {"first profile", "second profile",
                             "a profile with a really very long name that widens the window"};
    int longWidth = 0;
    TModalDriver driver([&](wxDialog* d) {
        auto* choice = FindChild<wxChoice>(d);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetSelection(), 0);  // the default is not applied
        longWidth = TextWidth(d, items[2]);
        EXPECT_EQ(d->GetClientSize().x, std::max(300, longWidth + 80));
        testutil::Screenshot(d, "input_select");
        choice->SetSelection(1);
        dlgtest::ClickWindow(ButtonOf(d, "btOk"));
    });
    EXPECT_EQ(InputSelect("Load profile", "Choose a profile:", Ok(), Cancel(), "second profile", items),
              "second profile");
}

TEST_F(RunTimeDialogs, InputMemoIsSizeableAndReturnsTheText) {
    TModalDriver driver([](wxDialog* d) {
        auto* memo = FindChild<TAdvancedMemo>(d);
        auto* ok = ButtonOf(d, "btOk");
        ASSERT_TRUE(memo && ok);
        EXPECT_TRUE(d->HasFlag(wxRESIZE_BORDER));
        EXPECT_EQ(memo->GetSize().y, 140);
        EXPECT_EQ(ok->GetPosition().y, memo->GetPosition().y + 140 + 8 + 2);
        EXPECT_EQ(d->GetMinClientSize(), wxSize(d->GetClientSize().x, ok->GetPosition().y));
        testutil::Screenshot(d, "input_memo");
        // Growing the window grows the memo and keeps the buttons in the corner.
        const wxSize before = d->GetClientSize();
        const int okRight = before.x - ok->GetRect().GetRight();
        d->SetClientSize(before.x + 100, before.y + 60);
        testutil::Pump(100);
        EXPECT_EQ(memo->GetSize().y, 200);
        EXPECT_EQ(d->GetClientSize().x - ok->GetRect().GetRight(), okRight);
        memo->AppendText("\nthird line");
        dlgtest::ClickWindow(ok);
    });
    EXPECT_EQ(InputMemo("Edit", "Text:", Ok(), Cancel(), "one\ntwo"), "one\ntwo\nthird line");
}

TEST_F(RunTimeDialogs, LongTextChoosesMessageOrMemoAtMaxLength) {
    struct Case {
        std::size_t length;
        bool memo;
    };
    for (const Case c : {Case{9, false}, Case{10, true}, Case{11, true}}) {
        const std::string text(c.length, 'x');
        TModalDriver driver([&](wxDialog* d) {
            EXPECT_EQ(FindChild<TAdvancedMemo>(d) != nullptr, c.memo) << c.length;
            if (!c.memo) {
                auto* label = FindChild<wxStaticText>(d);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->GetLabel().utf8_string(), "\"" + text + "\"");
            } else {
                // only the OK image, no caption, no cancel button
                EXPECT_EQ(ButtonOf(d, "btCancel"), nullptr);
                EXPECT_EQ(ButtonOf(d, "btOk")->GetLabel(), "");
            }
            dlgtest::ClickWindow(ButtonOf(d, "btOk"));
        });
        ShowLongText("Caption", text, 10);
        EXPECT_EQ(driver.Entered, 1);
    }
}

TEST_F(RunTimeDialogs, MessageFormLayout) {
    const std::string text = "The settings were saved.\nA second, longer line of the message text.";
    TModalDriver driver([&](wxDialog* d) {
        auto* ok = ButtonOf(d, "btOk");
        ASSERT_NE(ok, nullptr);
        const int widest = TextWidth(d, "A second, longer line of the message text.");
        EXPECT_EQ(d->GetClientSize().x, std::max(330, widest + 50));
        EXPECT_EQ(ok->GetSize().x, TextWidth(d, Ok()) + 40);
        EXPECT_EQ(ok->GetPosition().x, d->GetClientSize().x - 14 - ok->GetSize().x);
        EXPECT_EQ(d->GetClientSize().y, ok->GetPosition().y + 27 + 14);
        EXPECT_EQ(FindChild<wxStaticText>(d)->GetPosition(), wxPoint(14, 14));
        testutil::Screenshot(d, "message_form");
        dlgtest::PressKey(d, WXK_RETURN);
    });
    ShowMessageForm(SprText(1), text, Ok());
    EXPECT_EQ(driver.Entered, 1);
}

TEST_F(RunTimeDialogs, QuestionFormAnswers) {
    struct Case {
        const char* name;
        bool withCancel;
        std::function<void(wxDialog*)> act;
        int32_t expected;
    };
    const Case cases[] = {
        {"Escape without cancel is No", false, [](wxDialog* d) { dlgtest::PressKey(d, WXK_ESCAPE); }, mrNo},
        {"Escape with cancel is Cancel", true, [](wxDialog* d) { dlgtest::PressKey(d, WXK_ESCAPE); }, mrCancel},
        {"Enter is Yes", false, [](wxDialog* d) { dlgtest::PressKey(d, WXK_RETURN); }, mrYes},
        {"click No", true, [](wxDialog* d) { dlgtest::ClickWindow(ButtonOf(d, "btNo")); }, mrNo},
        {"click Cancel", true, [](wxDialog* d) { dlgtest::ClickWindow(ButtonOf(d, "btCancel")); }, mrCancel},
        {"closed without a button", false, [](wxDialog* d) { d->Close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        TModalDriver driver([&](wxDialog* d) {
            EXPECT_EQ(ButtonOf(d, "btCancel") != nullptr, c.withCancel) << c.name;
            c.act(d);
        });
        EXPECT_EQ(ShowQuestionForm("Question", "Overwrite the file?", Yes(), No(),
                                   c.withCancel ? Cancel() : NoValueText()),
                  c.expected)
            << c.name;
    }
}

// In Arabic the run-time question reads right to left: its buttons take the
// mirror image of their places.
TEST_F(RunTimeDialogs, QuestionFormIsMirroredInArabic) {
    for (const int32_t language : {LANG_EN, LANG_AR}) {
        SCOPED_TRACE(language);
        LoadLanguageTexts(language);
        int yes = 0, no = 0, cancel = 0;
        TModalDriver driver([&](wxDialog* d) {
            yes = testutil::ScreenOrigin(ButtonOf(d, "btYes")).x;
            no = testutil::ScreenOrigin(ButtonOf(d, "btNo")).x;
            cancel = testutil::ScreenOrigin(ButtonOf(d, "btCancel")).x;
            testutil::Screenshot(d, "question_form_" + LanguageCode(language));
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        EXPECT_EQ(ShowQuestionForm(SprText(2), SprText(709), SprText(192), SprText(193), SprText(199)), mrCancel);
        const bool mirrored = IsRightToLeftLanguage(language);
        EXPECT_EQ(yes > no, mirrored) << "Yes at " << yes << ", No at " << no;
        EXPECT_EQ(no > cancel, mirrored) << "No at " << no << ", Cancel at " << cancel;
    }
    LoadLanguageTexts(0);
}

TEST_F(RunTimeDialogs, AskQuestionWithFormAnsweredByEscapeIsFalse) {
    {
        TModalDriver driver([](wxDialog* d) {
            testutil::Screenshot(d, "question_form");
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        EXPECT_FALSE(AskQuestion("Confirmation", "Delete the selected profile?", Yes(), No(), true));
    }
    TModalDriver yes([](wxDialog* d) { dlgtest::ClickWindow(ButtonOf(d, "btYes")); });
    EXPECT_TRUE(AskQuestion("Confirmation", "Delete the selected profile?", Yes(), No(), true));
}

TEST_F(RunTimeDialogs, QuestionFormButtonRow) {
    TModalDriver driver([](wxDialog* d) {
        auto* yes = ButtonOf(d, "btYes");
        auto* no = ButtonOf(d, "btNo");
        auto* cancel = ButtonOf(d, "btCancel");
        ASSERT_TRUE(yes && no && cancel);
        // no minimum width here, but the cancel caption is not clipped
        const int w = std::max({TextWidth(d, "Y"), TextWidth(d, "N"), TextWidth(d, "Cancel")}) + 40;
        EXPECT_EQ(yes->GetSize().x, w);
        EXPECT_LT(w, 85);
        const int cw = d->GetClientSize().x;
        EXPECT_EQ(cw, 350);
        EXPECT_EQ(cancel->GetPosition().x, cw - 14 - w);
        EXPECT_EQ(no->GetPosition().x, cw - 14 - w - (w + 10));
        EXPECT_EQ(yes->GetPosition().x, cw - 14 - 2 * w - 10 - (w + 10));
        EXPECT_EQ(d->GetClientSize().y, yes->GetPosition().y + 27 + 14);
        testutil::Screenshot(d, "question_form_three");
        dlgtest::ClickWindow(cancel);
    });
    EXPECT_EQ(AskQuestion3("Question", "Save the changes?", "Y", "N", "Cancel", true), mrCancel);
}

TEST_F(RunTimeDialogs, LongButtonCaptionsStayInsideTheWindow) {
    const std::string longCaption = "Save all changes and close the window";
    TModalDriver question([&](wxDialog* d) {
        for (const char* name : {"btYes", "btNo", "btCancel"}) {
            wxButton* b = ButtonOf(d, name);
            EXPECT_GE(b->GetPosition().x, 14) << name;
            EXPECT_GE(b->GetSize().x, TextWidth(d, longCaption) + 40) << name;
        }
        dlgtest::PressKey(d, WXK_ESCAPE);
    });
    EXPECT_EQ(AskQuestion3("Question", "Close?", longCaption, longCaption, longCaption, true), mrCancel);
}

TEST_F(RunTimeDialogs, QuestionWrapsLongLinesAtBlanksOnly) {
    const std::string unbroken(200, 'i');
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    words.pop_back();  // 199 characters
    struct Case {
        std::string question;
        int lines;
    };
    for (const Case& c : {Case{unbroken, 1}, Case{words, 3}}) {
        TModalDriver driver([&](wxDialog* d) {
            auto* label = FindChild<wxStaticText>(d);
            const wxString shown = label->GetLabel();
            EXPECT_EQ(static_cast<int>(shown.Freq('\n')) + 1, c.lines);
            int widest = 0;
            for (const wxString& line : wxSplit(shown, '\n', '\0'))
                widest = std::max(widest, TextWidth(d, line.utf8_string()));
            EXPECT_EQ(d->GetClientSize().x, std::max(350, widest + 50));
            if (c.lines > 1) {
                for (const wxString& line : wxSplit(shown, '\n', '\0')) EXPECT_LE(line.length(), 80u);
                testutil::Screenshot(d, "question_wrapped");
            }
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        ShowQuestionForm("Question", c.question, Yes(), No(), NoValueText());
    }
}

TEST_F(RunTimeDialogs, ToolkitQuestionMapsItsAnswers) {
    struct Case {
        int answer;
        int32_t expected;
    };
    for (const Case c : {Case{wxID_YES, mrYes}, Case{wxID_NO, mrNo}, Case{wxID_CANCEL, mrCancel}}) {
        TModalDriver driver(c.answer);
        EXPECT_EQ(AskQuestion3("Question", "Keep?", "Keep", "Drop", "Later", false), c.expected);
        EXPECT_EQ(driver.Entered, 1);
    }
    {
        TModalDriver yes(wxID_YES);
        EXPECT_TRUE(AskQuestion("Question", "Keep?", "Keep", "Drop", false));
    }
    TModalDriver no(wxID_NO);
    EXPECT_FALSE(AskQuestion("Question", "Keep?", "Keep", "Drop", false));
}

TEST_F(RunTimeDialogs, ToolkitQuestionCarriesTheCaptions) {
    // a native dialog: the hook sees it before it is shown
    class Peek : public wxModalDialogHook {
    public:
        wxString yes, no;
        bool cancel = true;
        int Enter(wxDialog* d) override {
            auto* m = dynamic_cast<wxMessageDialogBase*>(d);
            if (m) {
                yes = m->GetYesLabel();
                no = m->GetNoLabel();
                cancel = m->GetMessageDialogStyle() & wxCANCEL;
            }
            return wxID_NO;
        }
        void Exit(wxDialog*) override {}
    } peek;
    peek.Register();
    EXPECT_EQ(ShowQuestionDlg("Question", "Keep?", "Keep", "Drop", NoValueText()), mrNo);
    peek.Unregister();
    EXPECT_EQ(peek.yes, "Keep");
    EXPECT_EQ(peek.no, "Drop");
    EXPECT_FALSE(peek.cancel);
}

TEST_F(RunTimeDialogs, StringMessageQuotesShortTexts) {
    TModalDriver driver([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "String");
        EXPECT_EQ(FindChild<wxStaticText>(d)->GetLabel(), "\"unknown control kind 99\"");
        dlgtest::PressKey(d, WXK_RETURN);
    });
    ShowStringMessage("unknown control kind 99");
}

}  // namespace
