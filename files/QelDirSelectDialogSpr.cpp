/*
 * Sets the reading direction of the dialog and takes its captions, by their numbers, from the
 * loaded interface texts.
 */
#include "files/QelDirSelectDialog.h"
#include "controls/MirrorPanels.h"
#include "lang/SprResGlobal.h"

void TDirSelectDialogSpr::AssignTexts() {
    // It speaks the catalogue's language, so it reads in its direction.
    BiDiMode = CatalogueReadsRightToLeft() ? bdRightToLeft : bdLeftToRight;
    // The direction is set even then, while the captions keep the values they had before.
    if (SprTexts.empty()) return;
    StrCaption = SprText(FileSearchDialog ? 524 : 514);
    StrSearchSubDirs = SprText(278);
    StrOk = SprText(191);
    StrCancel = SprText(199);
    StrFilter = SprText(92);
    StrName = SprText(238);
    StrInterpretAsRegex = SprText(110);
    StrExtension = SprText(303);
    StrExtensionFilterDesc = SprText(94) + "\n" + SprText(96);
    StrOptionen = SprText(26);
    StrIncludeHiddenFilesAndFolders = SprText(351);
    StrFormat = SprText(299);
    StrMatchCase = SprText(107);
}
