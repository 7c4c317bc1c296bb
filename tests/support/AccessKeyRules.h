// The desktop's rules for the access keys of one set of captions (a menu
// bar, a menu, a dialog's buttons), written apart from the code that
// chooses them: every caption carries one key; the key is a letter typed by
// one key of the language's usual keyboard (Latin, Cyrillic, Greek or
// Arabic) or a digit; a Latin key appended "(X)" only after a caption
// without such a letter; of the captions that share a key, all but one
// have every letter taken as another caption's key.
#pragma once
#include <glib.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace testutil {

inline bool KeyboardLetter(gunichar AChar) {
    if (!g_unichar_isalpha(AChar) || g_unichar_type(AChar) == G_UNICODE_MODIFIER_LETTER) return false;
    switch (g_unichar_get_script(AChar)) {
        case G_UNICODE_SCRIPT_LATIN:
        case G_UNICODE_SCRIPT_CYRILLIC:
        case G_UNICODE_SCRIPT_GREEK:
        case G_UNICODE_SCRIPT_ARABIC:
            return true;
        default:
            return false;
    }
}

// The keyboard letters of a text, lower case.
inline std::set<gunichar> KeyboardLetters(const std::string& AText) {
    std::set<gunichar> r;
    for (const char* p = AText.c_str(); *p; p = g_utf8_next_char(p))
        if (KeyboardLetter(g_utf8_get_char(p))) r.insert(g_unichar_tolower(g_utf8_get_char(p)));
    return r;
}

struct TMarkedCaption {
    std::string Text;     // without the marks and the accelerator
    gunichar Key = 0;     // lower case; 0 for none
    int Marks = 0;        // single "&" found
    bool Appended = false;  // the key stands appended, "(X)"
    std::string Bare;     // the text without an appended key
};

inline TMarkedCaption ReadMarkedCaption(const std::string& ALabel) {
    TMarkedCaption r;
    const std::string label = ALabel.substr(0, ALabel.find('\t'));
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] != '&') {
            r.Text += label[i];
            continue;
        }
        if (i + 1 < label.size() && label[i + 1] == '&') {
            r.Text += '&';
            ++i;
            continue;
        }
        ++r.Marks;
        if (i + 1 < label.size() && !r.Key) r.Key = g_unichar_tolower(g_utf8_get_char(label.data() + i + 1));
    }
    static const std::regex appended(R"(^(.*)\(&[A-Z0-9]\)((\.\.\.|…|:|：)?)$)");
    std::smatch m;
    r.Appended = std::regex_match(label, m, appended);
    r.Bare = r.Appended ? ReadMarkedCaption(m[1].str() + m[2].str()).Text : r.Text;
    return r;
}

// What breaks the rules in one set of marked labels; empty when none.
inline std::vector<std::string> AccessKeyFaults(const std::vector<std::string>& ALabels) {
    std::vector<std::string> faults;
    std::vector<TMarkedCaption> set;
    for (const std::string& l : ALabels) set.push_back(ReadMarkedCaption(l));
    for (size_t i = 0; i < set.size(); ++i) {
        const TMarkedCaption& c = set[i];
        if (c.Text.empty()) continue;
        const std::string at = "\"" + ALabels[i] + "\": ";
        if (c.Marks != 1 || !c.Key) {
            faults.push_back(at + "not one key");
            continue;
        }
        const bool digit = c.Key >= '0' && c.Key <= '9';
        if (!KeyboardLetter(c.Key) && !digit) faults.push_back(at + "a key no keyboard types");
        if (c.Appended && !KeyboardLetters(c.Bare).empty()) faults.push_back(at + "appended to a caption with letters");
        if (c.Appended && c.Key >= 0x80) faults.push_back(at + "appended key not Latin");
    }
    // A shared key: the captions that share it, but one, have no letter
    // that is not a key of another caption (nor a free Latin key, appended).
    std::set<gunichar> keys;
    for (const TMarkedCaption& c : set)
        if (c.Key) keys.insert(c.Key);
    for (const gunichar key : keys) {
        std::vector<size_t> group;
        for (size_t i = 0; i < set.size(); ++i)
            if (set[i].Key == key) group.push_back(i);
        if (group.size() < 2) continue;
        size_t withFree = 0;
        std::string names;
        for (const size_t i : group) {
            names += " \"" + ALabels[i] + "\"";
            std::set<gunichar> own = KeyboardLetters(set[i].Appended ? "" : set[i].Text);
            if (set[i].Appended)
                for (gunichar l = 'a'; l <= 'z'; ++l) own.insert(l);
            bool free = false;
            for (const gunichar l : own) free = free || !keys.contains(l);
            withFree += free;
        }
        if (withFree > 1) faults.push_back("a key shared though letters are free:" + names);
    }
    return faults;
}

}  // namespace testutil
