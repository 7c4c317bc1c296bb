// Build-time generator: turns one text data file into a compiled-in filler.
//
//   SprTextGen --in FILE --out FILE --function NAME --include HEADER
//              [--base] [--min N] [--max N] [--exclude 0,913-918,...]
//              [--reference FILE] [--allow-duplicates] [-D NAME=VALUE ...]
//              [--coverage FILE --language CODE]
//              [--own-markup IDS] [--own-line-breaks IDS]
//
// With --reference (the English file) a translation may only hold ids that
// English has, and each text must keep its English placeholders, markup and
// number of line breaks; --own-markup and --own-line-breaks name the ids
// where the language lays out links or lines its own way. With --coverage a
// translation may only hold the ids its language translates. An empty
// translation (not translated yet) is fine: it gives a filler that writes
// nothing.
//
// Exits non-zero with "FILE:LINE: message" on any malformed entry, so a bad
// data file stops the build instead of shipping a broken text.
#include "lang/tools/SprTextData.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadFile(const std::string& APath, std::string& AData)
{
    std::ifstream f(APath, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    AData = ss.str();
    return true;
}

// Writes only when the content changed, so an unchanged filler is not rebuilt.
bool WriteIfChanged(const std::string& APath, const std::string& AData)
{
    std::string old;
    if (ReadFile(APath, old) && old == AData)
        return true;
    const std::string tmp = APath + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !(f << AData) || !f.flush())
            return false;
    }
    return std::rename(tmp.c_str(), APath.c_str()) == 0;
}

bool ParseInt(const char* AText, int32_t& AValue)
{
    char* end = nullptr;
    const long v = std::strtol(AText, &end, 10);
    if (!*AText || *end || v < 0 || v > INT32_MAX)
        return false;
    AValue = static_cast<int32_t>(v);
    return true;
}

int Usage(const std::string& AMessage)
{
    std::cerr << "SprTextGen: " << AMessage << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string in, out, function, include, reference, coverage, language;
    std::vector<std::pair<int32_t, int32_t>> ownMarkup, ownLineBreaks;
    bool withBase = false;
    SprTextData::TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--base") {
            withBase = true;
        } else if (a == "--allow-duplicates") {
            options.AllowDuplicates = true;
        } else if ((a == "--in" || a == "--out" || a == "--function" || a == "--include" ||
                    a == "--reference" || a == "--min" || a == "--max" || a == "--exclude" || a == "-D" ||
                    a == "--coverage" || a == "--language" || a == "--own-markup" || a == "--own-line-breaks")) {
            if (!(v = value()))
                return Usage("missing value after " + a);
            if (a == "--in")
                in = v;
            else if (a == "--out")
                out = v;
            else if (a == "--function")
                function = v;
            else if (a == "--include")
                include = v;
            else if (a == "--reference")
                reference = v;
            else if (a == "--coverage")
                coverage = v;
            else if (a == "--language")
                language = v;
            else if (a == "--own-markup" && !SprTextData::ParseIdRanges(v, ownMarkup))
                return Usage("bad --own-markup list");
            else if (a == "--own-line-breaks" && !SprTextData::ParseIdRanges(v, ownLineBreaks))
                return Usage("bad --own-line-breaks list");
            else if (a == "--min" && !ParseInt(v, options.MinId))
                return Usage("bad --min");
            else if (a == "--max" && !ParseInt(v, options.MaxId))
                return Usage("bad --max");
            else if (a == "--exclude" && !SprTextData::ParseIdRanges(v, options.Excluded))
                return Usage("bad --exclude list");
            else if (a == "-D") {
                const std::string d = v;
                const size_t eq = d.find('=');
                if (eq == std::string::npos || eq == 0)
                    return Usage("-D expects NAME=VALUE");
                options.Defines[d.substr(0, eq)] = d.substr(eq + 1);
            }
        } else {
            return Usage("unknown argument " + a);
        }
    }
    if (in.empty() || out.empty() || function.empty() || include.empty())
        return Usage("--in, --out, --function and --include are required");

    if (!reference.empty()) {
        std::string refData;
        if (!ReadFile(reference, refData))
            return Usage("cannot read " + reference);
        SprTextData::TOptions refOptions;
        refOptions.Defines = options.Defines;
        const auto ref = SprTextData::ParseTextData(refData, refOptions);
        if (!ref.Errors.empty())
            return Usage(reference + " has errors");
        for (const auto& e : ref.Entries) {
            options.Reference.insert(e.Id);
            options.English[e.Id] = e.Text;
        }
        if (options.Reference.empty())
            return Usage(reference + " holds no entries");
        for (const auto& [lo, hi] : ownMarkup)
            for (int32_t id = lo; id <= hi; ++id)
                options.OwnMarkup.insert(id);
        for (const auto& [lo, hi] : ownLineBreaks)
            for (int32_t id = lo; id <= hi; ++id)
                options.OwnLineBreaks.insert(id);
    }
    if (coverage.empty() != language.empty())
        return Usage("--coverage and --language go together");
    if (!coverage.empty()) {
        std::string covData;
        if (!ReadFile(coverage, covData))
            return Usage("cannot read " + coverage);
        const auto cov = SprTextData::ParseCoverage(covData);
        if (!cov.Errors.empty()) {
            for (const std::string& e : cov.Errors)
                std::cerr << coverage << ":" << e.substr(5) << "\n";
            return 1;
        }
        const auto it = cov.Languages.find(language);
        if (it == cov.Languages.end())
            return Usage(coverage + " has no line for language " + language);
        options.HasCoverage = true;
        options.Coverage = it->second.All();
    }

    std::string data;
    if (!ReadFile(in, data))
        return Usage("cannot read " + in);
    const auto result = SprTextData::ParseTextData(data, options);
    if (!result.Errors.empty()) {
        for (const std::string& e : result.Errors)
            std::cerr << in << ":" << e.substr(5) << "\n"; // "line N: ..." -> "FILE:N: ..."
        return 1;
    }
    const size_t slash = in.find_last_of('/');
    const std::string name = slash == std::string::npos ? in : in.substr(slash + 1);
    if (!WriteIfChanged(out, SprTextData::EmitFiller(result.Entries, include, function, withBase, name)))
        return Usage("cannot write " + out);
    return 0;
}
