// Every audio reader over the same hostile bytes, through a memory-backed
// reader. Each must end, allocate within the input's bounds and not crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fileinfo/QelBinaryReader.h"
#include "fileinfo/audio/QelAudioInfo.h"
#include "fileinfo/audio/QelAudioInfoAPE.h"
#include "fileinfo/audio/QelAudioInfoFLAC.h"
#include "fileinfo/audio/QelAudioInfoMONKEY.h"
#include "fileinfo/audio/QelAudioInfoMP3.h"
#include "fileinfo/audio/QelAudioInfoWAV.h"
#include "fileinfo/audio/QelAudioInfoWAVPACK.h"
#include "fileinfo/media/QelMediaInfoOGG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto fresh = [&] { return TBinaryReader::FromMemory(bytes); };
  try {
    { TAudioInfo a; a.ReadMP3Stream(*fresh(), "x.mp3"); }
    { TAudioInfo a; a.ReadAACStream(*fresh()); }
    { TAudioInfo a; a.ReadAC3Stream(*fresh()); }
    { TAPEv2Tag t; auto r = fresh(); t.ReadFromStream(*r); for (auto& f : t.Frames) (void)f->GetAsText(); }
    { TWavePackTag t; t.ReadFromReader(*fresh()); }
    { TMonkeysAudioTag t; t.ReadFromReader(*fresh()); }
    { TWAVTag t; t.ReadFromStream(*fresh()); }
    { TFlacTag t; t.ReadFromStream(*fresh(), true, true); (void)t.GetDuration(); }
    {
      TMediaInfoOGG t;
      t.ReadFromStream(*fresh());
      (void)t.GetDuration(), (void)t.GetWidth(), (void)t.GetFramesPerSecond();
      for (auto& f : t.Frames) (void)f->GetAsText();
    }
  } catch (const EFileInfoError&) {
    // Readers may raise their own errors; the information class reports them.
  }
  return 0;
}
