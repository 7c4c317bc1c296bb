/*
 * Runs the run-time input, message and question dialogs the way a user would and checks what each
 * call hands back. A test sets up a TModalDriver before it makes the blocking call; the driver's
 * callback then gets the open dialog, checks its layout and types, clicks or closes, and only
 * after that does the call return a result to compare. A driver can also be given a plain answer
 * id, which suits the native question that has no form to work on. Captions come from the language
 * catalogue, which is shared by the whole process, so a test that loads another language loads
 * English again at its end.
 */
#include "framework/QelControlHelpers.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/wx.h>

#include "controls/AdvancedMemo.h"
#include "framework/ModalDriver.h"
#include "lang/SprConsts.h"
#include "lang/SprResGlobal.h"
#include "support/AccessKeyRules.h"
#include "support/XInput.h"
#include "support/wx_test_util.h"

using dlgtest::FindChild;

namespace {

class RunTimeDialogs : public testing::Test {
protected:
    // Runs once for the suite, not before each test, so a language left loaded by one test would
    // be seen by the ones after it.
    static void SetUpTestSuite() { LoadLanguageTexts(0); }
    // The catalogue's words, as callers pass them.
    static std::string Ok() { return SprText(191); }
    static std::string Yes() { return SprText(192); }
    static std::string No() { return SprText(193); }
    static std::string Cancel() { return SprText(199); }
};

// The input dialogs name their buttons btOk and btCancel; the message and
// question forms are the framework's box, whose buttons show the captions
// given (with an access key).
wxButton* ButtonOf(wxDialog* d, const char* name) {
    // The lookup by window name settles the input dialogs. Only a dialog without such a window
    // goes on to the search by caption, and one that is no message box either gives nullptr.
    if (auto* b = dynamic_cast<wxButton*>(d->FindWindow(name))) return b;
    auto* box = dynamic_cast<wxMessageDialogBase*>(d);
    if (!box) return nullptr;
    const std::string n = name;
    // Any name other than the first three falls through to the Cancel label, so a misspelt name
    // looks for Cancel instead of failing.
    const wxString caption = n == "btOk"    ? box->GetOKLabel()
                             : n == "btYes" ? box->GetYesLabel()
                             : n == "btNo"  ? box->GetNoLabel()
                                            : box->GetCancelLabel();
    // The box reports a Cancel label even when it was opened without that button, so the style
    // decides whether there is one to look for.
    if (n == "btCancel" && !(box->GetMessageDialogStyle() & wxCANCEL)) return nullptr;
    // GetLabelText drops the access key mark before the comparison. Matching the beginning only
    // lets a caption carry something after it, such as a Latin key added to a Japanese word. The
    // first child that matches is returned.
    for (wxWindow* c : d->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(c); b && b->GetLabelText().StartsWith(caption)) return b;
    return nullptr;
}

// The fixed text for other dialogs makes a comparison fail with a readable message instead of
// going through a null pointer.
std::string MessageOf(wxDialog* d) {
    auto* box = dynamic_cast<wxMessageDialogBase*>(d);
    return box ? box->GetMessage().utf8_string() : std::string("(no box)");
}

// The GTK label that shows a box's text.
GtkLabel* TextLabel(wxWindow* AWindow) {
    // Searches depth first and stops at the first static text, so it returns the question itself
    // only as long as no other static text comes before it in the box.
    for (wxWindow* c : AWindow->GetChildren()) {
        if (auto* t = dynamic_cast<wxStaticText*>(c)) return GTK_LABEL(t->GetHandle());
        if (GtkLabel* inner = TextLabel(c)) return inner;
    }
    return nullptr;
}

// Measures in the window's own font, so the expected widths follow the font of the machine instead
// of being fixed numbers.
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
        // A cancelled dialog gives NoValueText() and drops what was typed, while an emptied edit
        // confirmed with Enter gives "". Callers can tell the two apart only by this mark.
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
            // Taken for the first case only, since the other two would write under the same name.
            if (c.key == WXK_RETURN && c.typed) testutil::Screenshot(d, "input_text");
            dlgtest::PressKey(d, c.key);
        });
        const std::string v = InputText("Profile", "Name of the new profile:", Ok(), Cancel(), "default");
        EXPECT_EQ(v, c.expected) << c.name;
        EXPECT_EQ(v.size(), c.expected.size()) << c.name;
    }
}

// The profile dialogs (Select Name, Select Profile) carry access keys in
// every language, by the desktop's rules; Alt and a key pressed on the X
// server answer them, a Latin key after a Japanese caption included.
TEST_F(RunTimeDialogs, ProfileDialogsAnswerTheirAccessKeys) {
    enum TKind { Name, Profile };
    // Both dialogs return a string, so one lambda serves the two kinds. Select Profile gets an
    // empty default and two entries, which is why confirming it without a choice is expected to
    // give "first".
    auto show = [](TKind AKind) {
        return AKind == Name ? InputText(SprText(806), SprText(807), SprText(203), SprText(199), "mine")
                             : InputSelect(SprText(808), SprText(809), SprText(222), SprText(199), "", {"first", "second"});
    };
    // The first pass only reads the captions and cancels, so it can afford every language. The
    // second pass, with real key presses, takes a few chosen cases.
    for (int32_t language = 0; language < LanguageCount; ++language) {
        LoadLanguageTexts(language);
        for (const TKind kind : {Name, Profile}) {
            SCOPED_TRACE(LanguageCode(language) + (kind == Name ? " Select Name" : " Select Profile"));
            std::vector<std::string> labels;
            TModalDriver driver([&](wxDialog* d) {
                // GetLabel keeps the access key mark that GetLabelText would strip, and the mark
                // is what the rules are checked on.
                for (const char* name : {"btOk", "btCancel"})
                    if (auto* b = dynamic_cast<wxButton*>(d->FindWindow(name))) labels.push_back(b->GetLabel().utf8_string());
                d->EndModal(wxID_CANCEL);
            });
            show(kind);
            // Without this count a button that was not found would merely shorten the list, and
            // the rules would be checked on what was left.
            ASSERT_EQ(labels.size(), 2u);
            EXPECT_EQ(testutil::AccessKeyFaults(labels), std::vector<std::string>{});
        }
    }
    const struct {
        int32_t Language;
        TKind Kind;
        const char* Keys;
        const char* Expected;  // nullptr: cancelled
    } cases[] = {
        {LANG_EN, Name, "alt+s", "mine"},    {LANG_EN, Name, "alt+c", nullptr},
        {LANG_EN, Profile, "alt+l", "first"}, {LANG_DE, Profile, "alt+a", nullptr},
        {LANG_JA, Name, "alt+s", "mine"},    {LANG_JA, Profile, "alt+c", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LanguageCode(c.Language) + " " + c.Keys);
        LoadLanguageTexts(c.Language);
        bool answered = false;
        TModalDriver driver([&](wxDialog* d) {
            // Puts the pointer inside the dialog, because without a window manager the X server
            // may send keys to the window under the pointer. A dialog at 100,50 that is 300 wide
            // gets it at 250,55, near the top edge.
            const wxRect r = d->GetScreenRect();
            testutil::Xdo("mousemove " + std::to_string(r.x + r.width / 2) + " " + std::to_string(r.y + 5));
            testutil::Xdo(std::string("key ") + c.Keys);
            // The key travels through the X server and comes back as an event, so events are
            // pumped until the dialog has ended or two seconds have passed.
            answered = testutil::PumpUntil([d] { return !d->IsModal(); }, 2000);
            // Ends a dialog that no key answered, so that a failure is reported below instead of
            // the test hanging in the modal loop.
            if (d->IsModal()) d->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(show(c.Kind), c.Expected ? std::string(c.Expected) : NoValueText());
        EXPECT_TRUE(answered) << "the key reached no button";
    }
    // Puts English back for the tests that follow.
    LoadLanguageTexts(LANG_EN);
}

// Close() sends the dialog a close event without any button being pressed; the result has to be
// the same mark that Escape gives.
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
        // The last argument of InputText, true in the call below, is what turns the edit into a
        // password field.
        EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD));
        const wxSize client = d->GetClientSize();
        EXPECT_EQ(client.x, 300);  // short prompt: the minimum width
        EXPECT_EQ(edit->GetPosition().x, 14);
        // The margin is 14 on both sides, which leaves 286 for the edit.
        EXPECT_EQ(edit->GetSize().x, 300 - 28);
        // "OK" is short: the buttons still get the minimum width of 85
        EXPECT_EQ(ok->GetSize().x, std::max(85, TextWidth(d, "Cancel") + 40));
        EXPECT_EQ(cancel->GetSize().x, ok->GetSize().x);
        // The buttons are laid out from the right edge with a gap of 10. At the minimum width of
        // 85, Cancel starts at 300 - 14 - 85 = 201 and OK at 300 - 14 - 170 - 10 = 106.
        EXPECT_EQ(cancel->GetPosition().x, 300 - 14 - cancel->GetSize().x);
        EXPECT_EQ(ok->GetPosition().x, 300 - 14 - 2 * ok->GetSize().x - 10);
        // GetBottom gives the last pixel row inside the edit, so one is added to reach the first
        // row below it before the gap of 14.
        EXPECT_EQ(ok->GetPosition().y, edit->GetRect().GetBottom() + 1 + 14);
        // The window ends 39 pixels below the top of the buttons: with OK at y 60 the client
        // height is 99.
        EXPECT_EQ(client.y, ok->GetPosition().y + 27 + 14 - 2);
        EXPECT_TRUE(d->HasFlag(wxSTAY_ON_TOP));
        EXPECT_FALSE(d->HasFlag(wxRESIZE_BORDER));
        EXPECT_FALSE(d->HasFlag(wxCLOSE_BOX));
        d->EndModal(wxID_CANCEL);
    });
    InputText("Password", "Password:", "OK", "Cancel", "", true);
}

// An empty cancel caption leaves the button out. OK then moves into the corner place that Cancel
// has otherwise, and closing by Escape is no longer possible.
TEST_F(RunTimeDialogs, InputTextWithoutCancelCaptionHasOneButton) {
    TModalDriver driver([](wxDialog* d) {
        EXPECT_EQ(ButtonOf(d, "btCancel"), nullptr);
        auto* ok = ButtonOf(d, "btOk");
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->GetPosition().x, d->GetClientSize().x - 14 - ok->GetSize().x);
        dlgtest::PressKey(d, WXK_ESCAPE);  // nothing answers Escape
        EXPECT_TRUE(d->IsModal());
        // The click confirms without any typing, so the default has to come back unchanged.
        dlgtest::ClickWindow(ok);
    });
    EXPECT_EQ(InputText("Caption", "Prompt", "OK", "", "kept"), "kept");
}

// The default names the second entry but the list still opens on the first. The test then picks
// the second by hand, so the result shows that the answer is read from the list.
TEST_F(RunTimeDialogs, InputSelectStartsOnTheFirstEntry) {
    const TStrArray items = {"first profile", "second profile",
                             "a profile with a really very long name that widens the window"};
    int longWidth = 0;
    TModalDriver driver([&](wxDialog* d) {
        auto* choice = FindChild<wxChoice>(d);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->GetSelection(), 0);  // the default is not applied
        longWidth = TextWidth(d, items[2]);
        // The window is 80 wider than its longest entry but at least 300, so entries wider than
        // 220 make it grow: a text of 400 gives 480.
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
        // The smallest allowed height is the top of the buttons, which is less than the height the
        // dialog opens with; the smallest width is the opening width.
        EXPECT_EQ(d->GetMinClientSize(), wxSize(d->GetClientSize().x, ok->GetPosition().y));
        testutil::Screenshot(d, "input_memo");
        // Growing the window grows the memo and keeps the buttons in the corner.
        const wxSize before = d->GetClientSize();
        // Keeps the distance from the right edge, so the check after resizing does not depend on
        // the button's width.
        const int okRight = before.x - ok->GetRect().GetRight();
        d->SetClientSize(before.x + 100, before.y + 60);
        // Size events have to be handled before the new positions can be read.
        testutil::Pump(100);
        // The whole 60 pixels of added height go to the memo: 140 becomes 200.
        EXPECT_EQ(memo->GetSize().y, 200);
        EXPECT_EQ(d->GetClientSize().x - ok->GetRect().GetRight(), okRight);
        memo->AppendText("\nthird line");
        dlgtest::ClickWindow(ok);
    });
    EXPECT_EQ(InputMemo("Edit", "Text:", Ok(), Cancel(), "one\ntwo"), "one\ntwo\nthird line");
}

// A text shorter than the limit shows between quotes, a longer one as it
// is; both in the framework's box (which scrolls a long text), with the
// catalogue's OK.
TEST_F(RunTimeDialogs, LongTextShowsTheBoxQuotedBelowMaxLength) {
    struct Case {
        std::size_t length;
        bool quoted;
    };
    // The limit passed below is 10 and the comparison is strict: 9 characters are quoted, 10 are
    // not. The two quotes are not counted towards the limit.
    for (const Case c : {Case{9, true}, Case{10, false}, Case{11, false}}) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        TModalDriver driver([&](wxDialog* d) {
            EXPECT_EQ(FindChild<TAdvancedMemo>(d), nullptr);
            EXPECT_EQ(MessageOf(d), c.quoted ? "\"" + text + "\"" : text);
            ASSERT_NE(ButtonOf(d, "btOk"), nullptr);
            EXPECT_EQ(ButtonOf(d, "btOk")->GetLabelText(), Ok());
            dlgtest::ClickWindow(ButtonOf(d, "btOk"));
        });
        ShowLongText("Caption", text, 10);
        // Entered counts the dialogs the driver met. If no box came up, the callback and its
        // checks would never run, and only this line would notice.
        EXPECT_EQ(driver.Entered, 1);
    }
}

// The message form is the framework's box with the OK caption given.
TEST_F(RunTimeDialogs, MessageFormIsTheBox) {
    // The line break is there on purpose: the text has to reach the box unchanged.
    const std::string text = "The settings were saved.\nA second, longer line of the message text.";
    TModalDriver driver([&](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), SprText(1));
        EXPECT_EQ(MessageOf(d), text);
        auto* ok = ButtonOf(d, "btOk");
        ASSERT_NE(ok, nullptr);
        // The caption given is used as it is and not replaced by the catalogue's OK.
        EXPECT_EQ(ok->GetLabelText(), "Done");
        testutil::Screenshot(d, "message_form");
        dlgtest::PressKey(d, WXK_RETURN);
    });
    ShowMessageForm(SprText(1), text, "Done");
    EXPECT_EQ(driver.Entered, 1);
}

TEST_F(RunTimeDialogs, QuestionFormAnswers) {
    struct Case {
        const char* name;
        // False passes NoValueText() as the cancel caption, which is how a caller asks for a
        // question without a Cancel button.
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
        // The box's rule: the close box answers like Escape.
        {"closed without a button", false, [](wxDialog* d) { d->Close(); }, mrNo},
        {"closed without a button, with cancel", true, [](wxDialog* d) { d->Close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        TModalDriver driver([&](wxDialog* d) {
            EXPECT_NE(dynamic_cast<wxMessageDialogBase*>(d), nullptr) << c.name << ": not the framework's box";
            // Checked before the dialog is answered, because the meaning of Escape and of the
            // close box depends on whether Cancel is there.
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
    // English runs first as the counterpart, so the test covers both orders and not just the
    // mirrored one.
    for (const int32_t language : {LANG_EN, LANG_AR}) {
        SCOPED_TRACE(language);
        LoadLanguageTexts(language);
        int yes = 0, no = 0, cancel = 0;
        TModalDriver driver([&](wxDialog* d) {
            // Screen positions are compared because positions inside a window may themselves be
            // counted from the other side when the layout is mirrored.
            yes = testutil::ScreenOrigin(ButtonOf(d, "btYes")).x;
            no = testutil::ScreenOrigin(ButtonOf(d, "btNo")).x;
            cancel = testutil::ScreenOrigin(ButtonOf(d, "btCancel")).x;
            testutil::Screenshot(d, "question_form_" + LanguageCode(language));
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        EXPECT_EQ(ShowQuestionForm(SprText(2), SprText(709), SprText(192), SprText(193), SprText(199)), mrCancel);
        const bool mirrored = IsRightToLeftLanguage(language);
        // The box's order: the affirmative button at the end the text reads
        // towards.
        EXPECT_EQ(yes > no, !mirrored) << "Yes at " << yes << ", No at " << no;
        EXPECT_EQ(no > cancel, mirrored) << "No at " << no << ", Cancel at " << cancel;
    }
    // The catalogue would otherwise stay Arabic for the tests after this one.
    LoadLanguageTexts(0);
}

// The last argument chooses the run-time form over the toolkit's dialog. AskQuestion returns a
// bool, so Escape and No both come out as false.
TEST_F(RunTimeDialogs, AskQuestionWithFormAnsweredByEscapeIsFalse) {
    {
        // The inner block ends this driver before the next one is set up, so that the two do not
        // wait for dialogs at the same time.
        TModalDriver driver([](wxDialog* d) {
            testutil::Screenshot(d, "question_form");
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        EXPECT_FALSE(AskQuestion("Confirmation", "Delete the selected profile?", Yes(), No(), true));
    }
    TModalDriver yes([](wxDialog* d) { dlgtest::ClickWindow(ButtonOf(d, "btYes")); });
    EXPECT_TRUE(AskQuestion("Confirmation", "Delete the selected profile?", Yes(), No(), true));
}

TEST_F(RunTimeDialogs, LongButtonCaptionsStayInsideTheWindow) {
    const std::string longCaption = "Save all changes and close the window";
    TModalDriver question([&](wxDialog* d) {
        const std::vector<std::string> cut = testutil::CutCaptions(d);
        // The message after the check is evaluated only when the check fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(cut.empty()) << cut.front();
        for (const char* name : {"btYes", "btNo", "btCancel"}) {
            wxButton* b = ButtonOf(d, name);
            ASSERT_NE(b, nullptr) << name;
            // Buttons that together need more room than the window has would start left of 0 or
            // end past the client width.
            EXPECT_GE(b->GetPosition().x, 0) << name;
            EXPECT_LE(b->GetRect().GetRight(), d->GetClientSize().x) << name;
        }
        dlgtest::PressKey(d, WXK_ESCAPE);
    });
    EXPECT_EQ(AskQuestion3("Question", "Close?", longCaption, longCaption, longCaption, true), mrCancel);
}

// A long question wraps inside the line measure, at blanks and inside a
// word that has none.
TEST_F(RunTimeDialogs, QuestionWrapsLongLinesEverywhere) {
    // Has no blank at which a line could break, so it wraps only if the label may also break
    // inside a word.
    const std::string unbroken(200, 'i');
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    words.pop_back();  // 199 characters
    for (const std::string& question : {unbroken, words}) {
        TModalDriver driver([&](wxDialog* d) {
            GtkLabel* label = TextLabel(d);
            ASSERT_NE(label, nullptr);
            // The text holds no line break of its own, so two or more lines in the Pango layout
            // can come only from wrapping.
            EXPECT_GE(pango_layout_get_line_count(gtk_label_get_layout(label)), 2);
            GtkAllocation a{};
            gtk_widget_get_allocation(GTK_WIDGET(label), &a);
            // The measure is 70 average characters, with one pixel allowed for rounding: at 8
            // pixels a character the limit is 561.
            EXPECT_LE(a.width, d->GetCharWidth() * 70 + 1);
            testutil::Screenshot(d, "question_wrapped");
            dlgtest::PressKey(d, WXK_ESCAPE);
        });
        ShowQuestionForm("Question", question, Yes(), No(), NoValueText());
    }
}

TEST_F(RunTimeDialogs, ToolkitQuestionMapsItsAnswers) {
    struct Case {
        int answer;
        int32_t expected;
    };
    for (const Case c : {Case{wxID_YES, mrYes}, Case{wxID_NO, mrNo}, Case{wxID_CANCEL, mrCancel}}) {
        // Given an id instead of a callback, the driver answers the dialog with it. This covers
        // the step from the toolkit's ids to the mr values that callers compare with.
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
        // Starts as true so that the check at the end passes only if the hook really ran and found
        // the style without wxCANCEL.
        bool cancel = true;
        int Enter(wxDialog* d) override {
            auto* m = dynamic_cast<wxMessageDialogBase*>(d);
            if (m) {
                yes = m->GetYesLabel();
                no = m->GetNoLabel();
                cancel = m->GetMessageDialogStyle() & wxCANCEL;
            }
            // Any value other than wxID_NONE makes ShowModal return it at once, so the dialog
            // never appears.
            return wxID_NO;
        }
        void Exit(wxDialog*) override {}
    } peek;
    // Registered around this one call only, so the hook answers no other dialog.
    peek.Register();
    EXPECT_EQ(ShowQuestionDlg("Question", "Keep?", "Keep", "Drop", NoValueText()), mrNo);
    peek.Unregister();
    EXPECT_EQ(peek.yes, "Keep");
    EXPECT_EQ(peek.no, "Drop");
    EXPECT_FALSE(peek.cancel);
}

// ShowStringMessage takes the text alone; the title "String" and the quotes are added by the
// function.
TEST_F(RunTimeDialogs, StringMessageQuotesShortTexts) {
    TModalDriver driver([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "String");
        EXPECT_EQ(MessageOf(d), "\"unknown control kind 99\"");
        dlgtest::PressKey(d, WXK_RETURN);
    });
    ShowStringMessage("unknown control kind 99");
}

}  // namespace
