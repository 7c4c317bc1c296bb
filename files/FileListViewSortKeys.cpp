/*
 * Computes one sort key per row for a chosen column, as whole numbers, floating point numbers or
 * texts, and notes in keys.Kind which of the three arrays was filled. The key of row i sits at
 * index i, so the caller can order row numbers by it. Details such as image or audio data lie in
 * separate arrays that a row refers to by index; a row without such a record gets a substitute
 * like -1, 0 or an empty text, so no row is left out.
 */
#include "files/FileListViewSortKeys.h"

#include <string>

#include "core/QelBasic.h"

// columnID matters only for the custom columns and the default branch; the other columns ignore
// it.
TFileListSortKeys FillFileListSortKeys(const TFileListViewModel& AList, TFileListViewColumnType type,
                                       int32_t columnID) {
  TFileListSortKeys keys;
  // Set along with each key by the lambdas below, so an empty list leaves it at its initial value
  // and all arrays empty.
  TFileListSortKeyKind& kind = keys.Kind;
  const size_t rows = AList.Items.size();
  for (int32_t i = 0; i < static_cast<int32_t>(rows); ++i) {
    const auto& it = AList.Items[i];
    // Gives a pointer to the record, or null if the index is negative or past the end: with 3
    // records, 0 to 2 are valid. The decltype expression is never evaluated, so an empty array
    // does no harm.
    auto get = [](const auto& arr, int32_t k) -> decltype(&arr[0]) {
      return k >= 0 && k < static_cast<int32_t>(arr.size()) ? &arr[k] : nullptr;
    };
    const auto* au = get(AList.AudioInfos, it.AudioInfoIndex);
    const auto* vi = get(AList.VideoInfos, it.VideoInfoIndex);
    const auto* im = get(AList.ImageInfos, it.ImageInfoIndex);
    const auto* tx = get(AList.TextInfos, it.TextInfoIndex);
    const auto* doc = get(AList.DocumentInfos, it.DocumentInfoIndex);
    const auto* at = get(AList.AttributeInfos, it.AttributeInfoIndex);
    const auto* fo = get(AList.FolderInfos, it.FolderInfoIndex);
    // Each kind's array is made at the first key of that kind.
    auto I = [&](int64_t v) {
      kind = flskInt;
      // Only the first call changes the size; rows stays the same, so later calls keep the keys
      // already stored.
      keys.Ints.resize(rows);
      keys.Ints[i] = v;
    };
    auto F = [&](double v) {
      kind = flskFloat;
      keys.Floats.resize(rows);
      keys.Floats[i] = v;
    };
    auto T = [&](std::string v) {
      kind = flskText;
      keys.Texts.resize(rows);
      keys.Texts[i] = std::move(v);
    };
    switch (type) {
      // Upper-cased so that "b.txt" and "B.txt" get the same key.
      case flvColName: T(UTF8UpperCase(it.FileName)); break;
      case flvColExt: T(UTF8UpperCase(it.Ext)); break;
      case flvColPath: T(UTF8UpperCase(it.FilePath)); break;
      // Named categories first, "other" last.
      case flvColType: T(it.FileType == 13 ? "1" : "0" + AList.CellTextOfType(i, flvColType)); break;
      case flvColSize: I(it.Size); break;
      case flvColDate: F(it.Date); break;
      case flvColFolder: T(UTF8UpperCase(AList.CellTextOfType(i, flvColFolder))); break;
      // Every row gets the same key, so this column by itself puts no row before another.
      case flvColNumbering: I(0); break;
      // A row without a folder record counts as 0 and so ties with an empty folder.
      case flvColFileCountDirect: I(fo ? fo->FileCountDirect : 0); break;
      case flvColFolderCountDirect: I(fo ? fo->FolderCountDirect : 0); break;
      case flvColFileCountAll: I(fo ? fo->FileCountAll : 0); break;
      case flvColFolderCountAll: I(fo ? fo->FolderCountAll : 0); break;
      case flvColFolderDeepness: I(fo ? fo->Deepness : 0); break;
      case flvColPathLength: I(it.PathLength); break;
      case flvColFolderLevel: I(it.FolderLevel); break;
      case flvColDateModified: F(at ? at->DateModified : 0.0); break;
      case flvColDateAccessed: F(at ? at->DateAccessed : 0.0); break;
      case flvColDateAttrChanged: F(at ? at->DateAttrChanged : 0.0); break;
      // Stored encodings are not negative, so -1 keeps rows without text data apart from encoding
      // 0 and below it.
      case flvColTextEncoding: I(tx ? static_cast<int64_t>(tx->Encoding) : -1); break;
      case flvColTextBOM: I(tx ? (tx->BOM ? 1 : 0) : -1); break;
      // Groups by encoding first and by BOM within it: encoding 2 gives 20 without and 21 with a
      // BOM, encoding 3 starts at 30. The cast makes the product 64 bits wide.
      case flvColTextEncodingWithBOM: I(tx ? static_cast<int64_t>(tx->Encoding) * 10 + (tx->BOM ? 1 : 0) : -1); break;
      case flvColTextLineBreakType: I(tx ? static_cast<int64_t>(tx->LineBreak) : -1); break;
      case flvColTextLineCount: I(tx ? tx->Lines : -1); break;
      case flvColTextCharCount: I(tx ? tx->Chars : -1); break;
      case flvColTextWordCount: I(tx ? tx->Words : -1); break;
      case flvColTextFirstChars: T(tx ? AList.CellTextOfType(i, type) : std::string()); break;
      case flvColImageWidth: I(im ? im->Width : -1); break;
      case flvColImageHeight: I(im ? im->Height : -1); break;
      case flvColImageColorDepth: I(im ? im->ColorDepth : -1); break;
      case flvColImageResHoriz: I(im ? im->ResolutionHorz : -1); break;
      case flvColImageResVert: I(im ? im->ResolutionVert : -1); break;
      case flvColImageImgCount: I(im ? im->ImageCount : -1); break;
      case flvColImageAspectRatio: F(im ? im->AspectRatio : 0.0); break;
      case flvColAudioDuration: F(au ? au->Duration : 0.0); break;
      case flvColAudioSampleRate: I(au ? au->SampleRate : 0); break;
      case flvColAudioBitRate: I(au ? au->BitRate : 0); break;
      case flvColAudioChannels: I(au ? au->Channels : -1); break;
      case flvColVideoWidth: I(vi ? vi->Width : -1); break;
      case flvColVideoHeight: I(vi ? vi->Height : -1); break;
      case flvColVideoAspectRatio: F(vi ? vi->AspectRatio : 0.0); break;
      case flvColVideoDuration: F(vi ? vi->Duration : 0.0); break;
      case flvColVideoFPS: F(vi ? vi->FramesPerSecond : 0.0); break;
      case flvColVideoBitrate: I(vi ? vi->Bitrate : 0); break;
      case flvColDocumentPageCount: I(doc ? doc->PageCount : -1); break;
      case flvColAttributeHidden: I(it.Hidden ? 1 : 0); break;
      // An image record takes precedence over a video record; the video's width is used only when
      // there is no image record, and -1 when both are absent.
      case flvColCombinedWidth: I(im ? im->Width : vi ? vi->Width : -1); break;
      case flvColCombinedHeight: I(im ? im->Height : vi ? vi->Height : -1); break;
      case flvColCombinedAspectRatio: F(im ? im->AspectRatio : vi ? vi->AspectRatio : 0.0); break;
      // For the duration it is the audio record that comes before the video.
      case flvColCombinedDuration: F(au ? au->Duration : vi ? vi->Duration : 0.0); break;
      case flvColStatus: I(it.Status); break;
      case flvColCustomStr:
        // Each row has its own list of custom values, which may be shorter than columnID requires;
        // such a row gets an empty key.
        T(columnID >= 0 && columnID < static_cast<int32_t>(it.CustomStrValues.size())
              ? UTF8UpperCase(it.CustomStrValues[columnID]) : std::string());
        break;
      case flvColCustomInt:
        I(columnID >= 0 && columnID < static_cast<int32_t>(it.CustomIntValues.size()) ? it.CustomIntValues[columnID] : 0);
        break;
      // The handler's text, as for display; without a handler every row
      // shows "?" and keeps its place.
      case flvColCustomDynamicContent:
        T(AList.OnFetchDynamicColumnContent ? UTF8UpperCase(AList.FetchDynamicColumnContent(i, columnID)) : "?");
        break;
      default: {
        // Texts of the information records, as stored (volume, audio
        // texts, document texts, colour space, link, check sums).
        const std::string v = AList.CellTextOfType(i, type, columnID);
        // A cell text of a single space is keyed as empty, so those rows fall together with rows
        // that have no text. Unlike the names above, these texts are not upper-cased, so case
        // counts.
        T(v == " " ? std::string() : v);
      }
    }
  }
  return keys;
}
