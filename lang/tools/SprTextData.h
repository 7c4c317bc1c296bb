// Reading the text data files (lang/texts/*.txt, app/texts/*.txt) and writing
// the C++ filler generated from them. Used by the build-time generator and by
// its tests; header-only so the tests need not link the tool.
//
// Data format, UTF-8, one entry per line:
//   <id><TAB><text>
// Empty lines and lines starting with '#' are ignored. Escapes in the text:
//   \\ backslash   \n line feed   \t tab   \r carriage return   \s space
// A line may not end in a raw space or tab (editors strip those silently):
// write a trailing space as \s. @NAME@ is replaced by a configured value
// (web hosts); an unknown @NAME@ is an error.
//
// A translation is also checked against English and its language's
// coverage (lang/texts/coverage.txt, app/texts/coverage.txt): only the ids
// the language translates, each keeping the placeholders, markup and line
// breaks of its English text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SprTextData {

struct TEntry {
    int32_t Id = 0;
    std::string Text;
    int Line = 0;
};

struct TOptions {
    int32_t MinId = 0;
    int32_t MaxId = INT32_MAX;
    std::vector<std::pair<int32_t, int32_t>> Excluded; // inclusive ranges
    bool AllowDuplicates = false;
    // When not empty: the only ids allowed (those of the English file).
    std::set<int32_t> Reference;
    // When set: the ids this language translates (see ParseCoverage).
    bool HasCoverage = false;
    std::set<int32_t> Coverage;
    // When not empty: English text per id. A translation must keep the
    // placeholders, markup and line breaks of its English text.
    std::map<int32_t, std::string> English;
    // Ids whose markup (links) or line breaks the language lays out its own
    // way; their placeholders are still compared.
    std::set<int32_t> OwnMarkup;
    std::set<int32_t> OwnLineBreaks;
    std::map<std::string, std::string> Defines;
};

struct TResult {
    std::vector<TEntry> Entries;
    std::vector<std::string> Errors; // "line N: message"
};

// True when AText is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
inline bool IsValidUTF8(std::string_view AText)
{
    size_t i = 0;
    const size_t n = AText.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(AText[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(AText[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// Parses "0,913-918,925" into inclusive ranges. False on malformed input.
inline bool ParseIdRanges(std::string_view AText, std::vector<std::pair<int32_t, int32_t>>& ARanges)
{
    auto number = [](std::string_view s, int32_t& v) {
        if (s.empty() || s.size() > 9)
            return false;
        v = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        return true;
    };
    while (!AText.empty()) {
        const size_t comma = AText.find(',');
        const std::string_view item = AText.substr(0, comma);
        AText = comma == std::string_view::npos ? std::string_view{} : AText.substr(comma + 1);
        const size_t dash = item.find('-');
        int32_t lo, hi;
        if (dash == std::string_view::npos) {
            if (!number(item, lo))
                return false;
            hi = lo;
        } else if (!number(item.substr(0, dash), lo) || !number(item.substr(dash + 1), hi) || hi < lo) {
            return false;
        }
        ARanges.emplace_back(lo, hi);
    }
    return true;
}

// Placeholders the consumers replace ("<X>", "<EXT>", "<C1>", "%tab%") and
// markup the info dialog renders ("<a=", "</a>", "<p2>"), with how often each
// occurs. A translation must keep them all: a misspelt placeholder reaches
// the screen unreplaced, a lost tag breaks a link.
inline std::map<std::string, int> MarkupTokens(std::string_view AText)
{
    std::map<std::string, int> tokens;
    for (size_t i = 0; i < AText.size(); ++i) {
        const std::string_view rest = AText.substr(i);
        size_t len = 0;
        if (rest.starts_with("<a=") || rest.starts_with("<p2>") || rest.starts_with("</a>")) {
            len = rest[1] == 'a' ? 3 : 4;
        } else if (rest.starts_with("%tab%")) {
            len = 5;
        } else if (rest.size() >= 3 && rest[0] == '<' && rest[1] >= 'A' && rest[1] <= 'Z') {
            size_t j = 2;
            while (j < rest.size() && ((rest[j] >= 'A' && rest[j] <= 'Z') || (rest[j] >= '0' && rest[j] <= '9')))
                ++j;
            if (j < rest.size() && rest[j] == '>')
                len = j + 1;
        }
        if (len) {
            ++tokens[std::string(rest.substr(0, len))];
            i += len - 1;
        }
    }
    return tokens;
}

// The differences between two token counts, e.g. "<X> 1 instead of 2";
// empty when they agree. Only tags count when AOnlyPlaceholders is false.
inline std::string CompareMarkup(std::string_view AText, std::string_view AEnglish, bool AOnlyPlaceholders)
{
    auto tokens = MarkupTokens(AText);
    auto english = MarkupTokens(AEnglish);
    if (AOnlyPlaceholders) {
        for (auto* m : {&tokens, &english})
            std::erase_if(*m, [](const auto& t) { return t.first == "<a=" || t.first == "</a>" || t.first == "<p2>"; });
    }
    std::set<std::string> names;
    for (const auto& t : tokens)
        names.insert(t.first);
    for (const auto& t : english)
        names.insert(t.first);
    std::string out;
    for (const std::string& n : names) {
        const int have = tokens.contains(n) ? tokens[n] : 0;
        const int want = english.contains(n) ? english[n] : 0;
        if (have != want)
            out += (out.empty() ? "" : ", ") + n + " " + std::to_string(have) + " instead of " + std::to_string(want);
    }
    return out;
}

// Which ids one language translates, read from a coverage file:
//   <code><TAB><count><TAB><ids>[<TAB><extra ids>]
// Ids are ranges as in ParseIdRanges; count is the number of Ids. Extra ids
// were added to the language after its set was fixed and are translated on
// top of Count.
struct TCoverage {
    int32_t Count = 0;
    std::set<int32_t> Ids;
    std::set<int32_t> Extra;
    int Line = 0;

    std::set<int32_t> All() const
    {
        std::set<int32_t> all = Ids;
        all.insert(Extra.begin(), Extra.end());
        return all;
    }
};

struct TCoverageResult {
    std::map<std::string, TCoverage> Languages;
    std::vector<std::string> Errors; // "line N: message"
};

inline TCoverageResult ParseCoverage(std::string_view AData)
{
    TCoverageResult result;
    auto toSet = [](const std::vector<std::pair<int32_t, int32_t>>& ARanges) {
        std::set<int32_t> ids;
        for (const auto& [lo, hi] : ARanges)
            for (int32_t id = lo; id <= hi; ++id)
                ids.insert(id);
        return ids;
    };
    int lineNo = 0;
    while (!AData.empty()) {
        ++lineNo;
        const size_t nl = AData.find('\n');
        const std::string_view line = AData.substr(0, nl);
        AData = nl == std::string_view::npos ? std::string_view{} : AData.substr(nl + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        for (std::string_view rest = line;;) {
            const size_t tab = rest.find('\t');
            fields.push_back(rest.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            rest = rest.substr(tab + 1);
        }
        auto fail = [&](const std::string& AMessage) {
            result.Errors.push_back("line " + std::to_string(lineNo) + ": " + AMessage);
        };
        std::vector<std::pair<int32_t, int32_t>> ids, extra, count;
        if (fields.size() < 3 || fields.size() > 4 || fields[0].empty()) {
            fail("expected <code><TAB><count><TAB><ids>[<TAB><extra ids>]");
        } else if (!ParseIdRanges(fields[1], count) || count.size() != 1 || count[0].first != count[0].second) {
            fail("the count is not a number");
        } else if (!ParseIdRanges(fields[2], ids) || (fields.size() == 4 && !ParseIdRanges(fields[3], extra))) {
            fail("malformed id list");
        } else if (result.Languages.contains(std::string(fields[0]))) {
            fail("language " + std::string(fields[0]) + " appears twice");
        } else {
            TCoverage& c = result.Languages[std::string(fields[0])];
            c.Count = count[0].first;
            c.Ids = toSet(ids);
            c.Extra = toSet(extra);
            c.Line = lineNo;
        }
    }
    return result;
}

namespace detail {

inline bool InRanges(int32_t AId, const std::vector<std::pair<int32_t, int32_t>>& ARanges)
{
    return std::any_of(ARanges.begin(), ARanges.end(),
                       [AId](const auto& r) { return AId >= r.first && AId <= r.second; });
}

// Decodes the escapes and replaces @NAME@; returns an error text or "".
inline std::string Unescape(std::string_view ARaw, const std::map<std::string, std::string>& ADefines,
                            std::string& AOut)
{
    AOut.clear();
    for (size_t i = 0; i < ARaw.size(); ++i) {
        const char c = ARaw[i];
        if (c == '\\') {
            if (i + 1 >= ARaw.size())
                return "backslash at end of line (write \\\\ for a backslash)";
            switch (ARaw[++i]) {
            case '\\': AOut += '\\'; break;
            case 'n': AOut += '\n'; break;
            case 't': AOut += '\t'; break;
            case 'r': AOut += '\r'; break;
            case 's': AOut += ' '; break;
            default: return std::string("unknown escape \\") + ARaw[i];
            }
        } else if (c == '@') {
            size_t j = i + 1;
            while (j < ARaw.size() && ((ARaw[j] >= 'A' && ARaw[j] <= 'Z') || ARaw[j] == '_' ||
                                       (ARaw[j] >= '0' && ARaw[j] <= '9')))
                ++j;
            if (j > i + 1 && j < ARaw.size() && ARaw[j] == '@') {
                const std::string name(ARaw.substr(i + 1, j - i - 1));
                const auto it = ADefines.find(name);
                if (it == ADefines.end())
                    return "unknown value @" + name + "@";
                AOut += it->second;
                i = j;
            } else {
                AOut += c;
            }
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return "raw control character (use an escape)";
        } else {
            AOut += c;
        }
    }
    return {};
}

} // namespace detail

inline TResult ParseTextData(std::string_view AData, const TOptions& AOptions)
{
    TResult result;
    if (AData.substr(0, 3) == "\xEF\xBB\xBF")
        AData.remove_prefix(3);
    if (!IsValidUTF8(AData)) {
        result.Errors.push_back("line 0: the file is not valid UTF-8");
        return result;
    }
    std::set<int32_t> seen;
    int lineNo = 0;
    while (!AData.empty()) {
        ++lineNo;
        const size_t nl = AData.find('\n');
        std::string_view line = AData.substr(0, nl);
        AData = nl == std::string_view::npos ? std::string_view{} : AData.substr(nl + 1);
        auto fail = [&](const std::string& AMessage) {
            result.Errors.push_back("line " + std::to_string(lineNo) + ": " + AMessage);
        };
        if (!line.empty() && line.back() == '\r') {
            fail("CR LF line end (the file must use LF)");
            continue;
        }
        if (line.empty() || line.front() == '#')
            continue;
        if (line.back() == ' ' || line.back() == '\t') {
            fail("raw space or tab at the end of the line (write \\s for a trailing space)");
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0 || tab > 9) {
            fail("expected <id><TAB><text>");
            continue;
        }
        int32_t id = 0;
        bool digits = true;
        for (char c : line.substr(0, tab)) {
            if (c < '0' || c > '9')
                digits = false;
            else
                id = id * 10 + (c - '0');
        }
        if (!digits) {
            fail("the id is not a number");
            continue;
        }
        if (id < AOptions.MinId || id > AOptions.MaxId) {
            fail("id " + std::to_string(id) + " outside " + std::to_string(AOptions.MinId) + ".." +
                 std::to_string(AOptions.MaxId));
            continue;
        }
        if (detail::InRanges(id, AOptions.Excluded)) {
            fail("id " + std::to_string(id) + " is not written by this file's filler");
            continue;
        }
        if (!AOptions.Reference.empty() && !AOptions.Reference.contains(id)) {
            fail("id " + std::to_string(id) + " has no English text");
            continue;
        }
        if (AOptions.HasCoverage && !AOptions.Coverage.contains(id)) {
            fail("id " + std::to_string(id) + " is not translated in this language (it keeps English)");
            continue;
        }
        if (!seen.insert(id).second && !AOptions.AllowDuplicates) {
            fail("id " + std::to_string(id) + " appears twice");
            continue;
        }
        TEntry e;
        e.Id = id;
        e.Line = lineNo;
        const std::string err = detail::Unescape(line.substr(tab + 1), AOptions.Defines, e.Text);
        if (!err.empty()) {
            fail(err);
            continue;
        }
        if (e.Text.empty()) {
            fail("id " + std::to_string(id) + ": empty text");
            continue;
        }
        if (const auto en = AOptions.English.find(id); en != AOptions.English.end()) {
            const std::string diff = CompareMarkup(e.Text, en->second, AOptions.OwnMarkup.contains(id));
            if (!diff.empty()) {
                fail("id " + std::to_string(id) + ": placeholders or markup differ from English: " + diff);
                continue;
            }
            const auto breaks = std::count(e.Text.begin(), e.Text.end(), '\n');
            const auto enBreaks = std::count(en->second.begin(), en->second.end(), '\n');
            if (breaks != enBreaks && !AOptions.OwnLineBreaks.contains(id)) {
                fail("id " + std::to_string(id) + ": " + std::to_string(breaks) + " line breaks, English has " +
                     std::to_string(enBreaks));
                continue;
            }
        }
        result.Entries.push_back(std::move(e));
    }
    return result;
}

// A C++ string literal holding AText byte for byte (UTF-8 kept as is).
inline std::string CppLiteral(std::string_view AText)
{
    std::string out = "\"";
    for (char c : AText) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

// The generated source: a table of the entries and the filler that assigns
// them. With AWithBase the filler takes the base that ids are relative to.
inline std::string EmitFiller(const std::vector<TEntry>& AEntries, const std::string& AInclude,
                              const std::string& AFunction, bool AWithBase, const std::string& ASourceName)
{
    std::string out;
    out += "// Generated from " + ASourceName + " at build time. Do not edit.\n";
    out += "#include \"" + AInclude + "\"\n";
    if (AInclude != "lang/SprResGlobal.h")
        out += "#include \"lang/SprResGlobal.h\"\n";
    out += "\n";
    if (AEntries.empty()) {
        out += "void " + AFunction + (AWithBase ? "(int32_t)" : "()") + " {}\n";
        return out;
    }
    out += "namespace {\nconstexpr TSprTextEntry kTexts[] = {\n";
    for (const TEntry& e : AEntries)
        out += "    {" + std::to_string(e.Id) + ", " + CppLiteral(e.Text) + "},\n";
    out += "};\n} // namespace\n\n";
    if (AWithBase)
        out += "void " + AFunction + "(int32_t ABase) { SprAssignTexts(kTexts, ABase); }\n";
    else
        out += "void " + AFunction + "() { SprAssignTexts(kTexts); }\n";
    return out;
}

} // namespace SprTextData
