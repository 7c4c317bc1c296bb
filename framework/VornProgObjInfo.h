// The application object's calls into the info dialog object, kept in one
// place so the rest of the unit needs only its name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/image.h>

#include "core/QelBasic.h"
#include "framework/VornProgObj.h"

// The program data that InfoDialogSetProps hands to the dialog in one call. Texts start empty and
// are passed on that way if not filled in.
struct TInfoDialogProps {
  std::string ProgCompilationYear;
  std::string ProgYear;
  std::string ProgID;
  std::string ProgURLRef;
  std::string ProgWebsite;
  std::string ProgVersion;
  std::string ProgVersionAsYYMMDD;
  bool HasBatchVersion = false;
  // Red is in the low byte, as FallbackIcon reads a TColor: 0x54, 0x72, 0xB5 is red 84, green 114,
  // blue 181.
  TColor ColorLinks = 0xB57254;
};

// The caller owns the result, and the deleter type lets it be destroyed where the class is only
// declared. The functions below take a reference, so the object must exist before they are called.
std::unique_ptr<TInfoDialogObj, TInfoDialogObjDeleter> CreateInfoDialogObj();
void InfoDialogSetHeaderImageFetcher(TInfoDialogObj& ADialog,
                                     std::function<void(int32_t ALanguage, wxImage& AImage)> AFetcher);
void InfoDialogSetHelpTexts(TInfoDialogObj& ADialog, const TIntArray& AIDs);
void InfoDialogSetInfoThanks(TInfoDialogObj& ADialog, const TStrArray& ALines);
void InfoDialogSetLanguage(TInfoDialogObj& ADialog, int32_t ALanguage);
void InfoDialogSetWebsiteAndRef(TInfoDialogObj& ADialog, const std::string& AWebsite, const std::string& AURLRef);
void InfoDialogSetProps(TInfoDialogObj& ADialog, const TInfoDialogProps& AProps);
void InfoDialogSetSites(TInfoDialogObj& ADialog, const TWebLinkSites& ASites);
void InfoDialogShow(TInfoDialogObj& ADialog, int32_t APage);
void InfoDialogSetOwnerWindow(TInfoDialogObj& ADialog, wxWindow* AOwner);
