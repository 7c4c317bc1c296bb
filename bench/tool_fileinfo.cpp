// File information of every file in a folder from the command line, one
// reader object per file as the file list's threads read them, printed as
// "Field: value" lines per file like the tools it is timed beside
// (bench/audioinfo.sh, videoinfo.sh, imageinfo.sh, docinfo.sh); text counts
// as the file list's text reader makes them (bench/textinfo.sh).
// Usage: tool_fileinfo audio|video|image|document|text FOLDER [EXTENSION]
//   EXTENSION (e.g. .pdf): only the files that end in it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/documents/QelDocumentInfo.h"
#include "fileinfo/image/QelImageInfo.h"
#include "fileinfo/text/QelTextInfo.h"
#include "fileinfo/video/QelVideoInfo.h"

namespace {

void Field(const char* AName, const std::string& AValue) {
  if (!AValue.empty()) std::printf("%-20s: %s\n", AName, AValue.c_str());
}
void Field(const char* AName, long long AValue) {
  if (AValue != 0) std::printf("%-20s: %lld\n", AName, AValue);
}
void Field(const char* AName, double AValue) {
  if (AValue != 0) std::printf("%-20s: %.3f\n", AName, AValue);
}

void Audio(const std::string& AFile) {
  TAudioInfo i;
  i.RemoveLineBreaks = true;
  if (!i.LoadFromFile(AFile)) return Field("Error", i.Error.empty() ? std::string("not read") : i.Error);
  Field("Format", static_cast<long long>(i.Format));
  Field("Codec", i.Codec);
  Field("Duration", i.DurationExact);
  Field("Bit Rate", AudioBitRateToStr(i.BitRate, true));
  Field("Sample Rate", AudioSampleRateToStr(i.SampleRate, true));
  Field("Channels", AudioInfoChannelsToStr(i.Channels));
  Field("Artist", i.Artist);
  Field("Title", i.Title);
  Field("Album", i.Album);
  Field("Year", i.Year);
  Field("Genre", i.Genre);
  Field("Track", i.Track);
  Field("Disc", i.DiscNumber);
  Field("Comment", i.Comment);
}

void Video(const std::string& AFile) {
  TVideoInfo i;
  if (!i.LoadFromFile(AFile)) return Field("Error", i.Error.empty() ? std::string("not read") : i.Error);
  Field("Format", static_cast<long long>(i.Format));
  Field("Width", static_cast<long long>(i.Width));
  Field("Height", static_cast<long long>(i.Height));
  Field("Duration", i.DurationExact);
  Field("Frame Rate", i.FramesPerSecond);
  Field("Aspect Ratio", i.AspectRatioStr);
  Field("Bit Rate", static_cast<long long>(i.Bitrate));
}

void Image(const std::string& AFile) {
  TImageInfo i;
  if (!i.LoadFromFile(AFile)) return Field("Error", i.Error.empty() ? std::string("not read") : i.Error);
  Field("Format", static_cast<long long>(i.Format));
  Field("Width", static_cast<long long>(i.Width));
  Field("Height", static_cast<long long>(i.Height));
  Field("Bits Per Pixel", static_cast<long long>(i.BitsPerPixel));
  Field("Color Space", ImageColorSpaceToStr(i.ColorSpace));
  Field("X Resolution", static_cast<long long>(i.XResolution));
  Field("Y Resolution", static_cast<long long>(i.YResolution));
  Field("Aspect Ratio", i.AspectRatioStr);
  Field("Frames", static_cast<long long>(i.FrameCount));
  Field("Quality", static_cast<long long>(i.Quality));
}

void Document(const std::string& AFile) {
  TDocumentInfo i;
  if (!i.LoadFromFile(AFile)) return Field("Error", i.Error.empty() ? std::string("not read") : i.Error);
  Field("Format", static_cast<long long>(i.Format));
  Field("PDF Version", i.PDFVersion);
  Field("Title", i.MetaTitle);
  Field("Subject", i.MetaSubject);
  Field("Author", i.MetaAuthor);
  Field("Keywords", i.MetaKeywords);
  Field("Description", i.MetaDescription);
  Field("Creator", i.MetaCreatedWith);
  Field("Producer", i.MetaApplication);
  Field("Created", i.MetaCreated);
  Field("Modified", i.MetaModified);
  Field("Printed", i.MetaPrinted);
  Field("Language", i.Language);
  Field("Pages", static_cast<long long>(i.PageCount));
  Field("Paragraphs", static_cast<long long>(i.ParagraphCount));
  Field("Words", static_cast<long long>(i.WordCount));
  Field("Characters", static_cast<long long>(i.CharCountWithSpaces));
  Field("Revision", static_cast<long long>(i.Revision));
}

void Text(const std::string& AFile) {
  TTextInfo i;
  if (!i.LoadFromFile(AFile)) return Field("Error", std::string("not text"));
  Field("Encoding", i.EncodingAsStr());
  Field("Lines", static_cast<long long>(i.Lines));
  Field("Words", static_cast<long long>(i.Words));
  Field("Characters", static_cast<long long>(i.Chars));
}

}  // namespace

int main(int argc, char** argv) {
  void (*read)(const std::string&) = nullptr;
  if (argc >= 3) {
    const std::string kind = argv[1];
    read = kind == "audio"      ? Audio
           : kind == "video"    ? Video
           : kind == "image"    ? Image
           : kind == "document" ? Document
           : kind == "text"     ? Text
                                : nullptr;
  }
  if (!read) {
    std::fprintf(stderr, "usage: %s audio|video|image|document|text FOLDER [EXTENSION]\n", argv[0]);
    return 2;
  }
  const std::string ext = argc > 3 ? argv[3] : "";
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(argv[2], ec))
    if (e.is_regular_file() && (ext.empty() || e.path().extension() == ext)) files.push_back(e.path().string());
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", argv[2], ec.message().c_str());
    return 1;
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  for (const std::string& f : files) {
    std::printf("======== %s\n", f.c_str());
    Field("File Size", static_cast<long long>(std::filesystem::file_size(f, ec)));
    read(f);
  }
  return 0;
}
