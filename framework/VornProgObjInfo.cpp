/*
 * Forwards the application object's requests to the info dialog object, one small function for
 * each kind of request. The full dialog class is included here, so callers can hold and pass the
 * object knowing only its name. Creation and deletion sit here for the same reason.
 */
#include "framework/VornProgObjInfo.h"

#include "framework/InfoDialog.h"

// Deleting needs the complete class; where only its name is known, the destructor would not be run
// properly.
void TInfoDialogObjDeleter::operator()(TInfoDialogObj* AObj) const { delete AObj; }

std::unique_ptr<TInfoDialogObj, TInfoDialogObjDeleter> CreateInfoDialogObj() {
  return std::unique_ptr<TInfoDialogObj, TInfoDialogObjDeleter>(new TInfoDialogObj);
}

void InfoDialogSetHeaderImageFetcher(TInfoDialogObj& ADialog,
                                     std::function<void(int32_t ALanguage, wxImage& AImage)> AFetcher) {
  ADialog.OnFetchHeaderImage = std::move(AFetcher);
}

void InfoDialogSetHelpTexts(TInfoDialogObj& ADialog, const TIntArray& AIDs) { ADialog.SetHelpTexts(AIDs); }

void InfoDialogSetInfoThanks(TInfoDialogObj& ADialog, const TStrArray& ALines) { ADialog.SetInfoThanks(ALines); }

void InfoDialogSetLanguage(TInfoDialogObj& ADialog, int32_t ALanguage) { ADialog.SetLanguage(ALanguage); }

void InfoDialogSetWebsiteAndRef(TInfoDialogObj& ADialog, const std::string& AWebsite, const std::string& AURLRef) {
  // InfoDialogSetProps passes on these two values as well, so calling it afterwards hands the
  // dialog the pair from its own struct.
  ADialog.SetProgWebsite(AWebsite);
  ADialog.SetProgURLRef(AURLRef);
}

void InfoDialogSetProps(TInfoDialogObj& ADialog, const TInfoDialogProps& AProps) {
  // Each field is passed on, including those still at their defaults. Fill the whole struct before
  // the call; it cannot be used to change a single value.
  ADialog.SetProgCompilationYear(AProps.ProgCompilationYear);
  ADialog.SetProgYear(AProps.ProgYear);
  ADialog.SetProgID(AProps.ProgID);
  ADialog.SetProgURLRef(AProps.ProgURLRef);
  ADialog.SetProgWebsite(AProps.ProgWebsite);
  ADialog.SetProgVersion(AProps.ProgVersion);
  ADialog.SetProgVersionAsYYMMDD(AProps.ProgVersionAsYYMMDD);
  ADialog.SetHasBatchVersion(AProps.HasBatchVersion);
  ADialog.SetColorLinks(AProps.ColorLinks);
}

void InfoDialogSetSites(TInfoDialogObj& ADialog, const TWebLinkSites& ASites) { ADialog.SetSites(ASites); }

void InfoDialogShow(TInfoDialogObj& ADialog, int32_t APage) { ADialog.ShowInfoDialog(APage); }

void InfoDialogSetOwnerWindow(TInfoDialogObj& ADialog, wxWindow* AOwner) { ADialog.SetOwnerWindow(AOwner); }
