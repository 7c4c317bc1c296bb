#pragma once
// The object behind the program's tabbed info window: introduction and
// help, bug reports, the maker's software, services, donations and the
// about page. The window is built when first shown, is not modal, frees
// itself when closed and is built again on the next opening.
#include <wx/image.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/QelBasic.h"
#include "framework/InfoDialogPages.h"

class wxCloseEvent;
class wxFrame;
class wxWindow;
class wxMouseEvent;

// Fills AHeaderImage (or leaves it empty) for a language number.
using TFetchHeaderImageProc = std::function<void(int32_t ALanguage, wxImage& AHeaderImage)>;

class TInfoDialogObj {
 public:
  TInfoDialogObj();
  ~TInfoDialogObj();
  TInfoDialogObj(const TInfoDialogObj&) = delete;
  TInfoDialogObj& operator=(const TInfoDialogObj&) = delete;

  int32_t Language() const { return FData.Language; }
  // Stores the number and, while the window is open, re-captions and
  // refills it from the catalogue (load the catalogue first).
  void SetLanguage(int32_t ALanguage);

  const std::string& ProgID() const { return FData.ProgID; }
  void SetProgID(const std::string& AValue) { FData.ProgID = AValue; }
  const std::string& ProgYear() const { return FData.ProgYear; }
  void SetProgYear(const std::string& AValue) { FData.ProgYear = AValue; }
  const std::string& ProgCompilationYear() const { return FData.ProgCompilationYear; }
  void SetProgCompilationYear(const std::string& AValue) { FData.ProgCompilationYear = AValue; }
  const std::string& ProgVersion() const { return FData.ProgVersion; }
  void SetProgVersion(const std::string& AValue) { FData.ProgVersion = AValue; }
  // Kept for the owner; the window does not show it.
  const std::string& ProgVersionAsYYMMDD() const { return FProgVersionAsYYMMDD; }
  void SetProgVersionAsYYMMDD(const std::string& AValue) { FProgVersionAsYYMMDD = AValue; }
  // The program's page without scheme; base of the script-control link.
  const std::string& ProgWebsite() const { return FData.ProgWebsite; }
  void SetProgWebsite(const std::string& AValue) { FData.ProgWebsite = AValue; }
  // Referral query added to links into the maker's website.
  const std::string& ProgURLRef() const { return FProgURLRef; }
  void SetProgURLRef(const std::string& AValue) { FProgURLRef = AValue; }
  const TIntArray& HelpTexts() const { return FData.HelpTexts; }
  void SetHelpTexts(const TIntArray& AValue) { FData.HelpTexts = AValue; }
  const TStrArray& InfoThanks() const { return FData.InfoThanks; }
  void SetInfoThanks(const TStrArray& AValue) { FData.InfoThanks = AValue; }
  TColor ColorLinks() const { return FColorLinks; }
  void SetColorLinks(TColor AValue) { FColorLinks = AValue; }
  bool HasBatchVersion() const { return FData.HasBatchVersion; }
  void SetHasBatchVersion(bool AValue) { FData.HasBatchVersion = AValue; }
  // The maker's addresses (settings); SiteWord marks links into the
  // maker's website, which get ProgURLRef.
  const TWebLinkSites& Sites() const { return FData.Sites; }
  void SetSites(const TWebLinkSites& AValue) { FData.Sites = AValue; }

  TFetchHeaderImageProc OnFetchHeaderImage;

  // Opens the window on page ATab (5000..5005), or shows the open window
  // and switches to that page.
  void ShowInfoDialog(int32_t ATab);
  // The markup of one page; empty for an id that is no page.
  void FillInfoPages(std::string& AHTML, int32_t APage) const;

  // The open window, nullptr while none exists.
  wxFrame* Window() const { return FWindow; }
  // The program's main window: the info window stays above it (also when
  // it is always on top) and goes with it.
  void SetOwnerWindow(wxWindow* AValue) { FOwnerWindow = AValue; }

 private:
  void ApplyLanguage();
  void OnWindowClose(wxCloseEvent& AEvent);
  void OnPanelWheel(wxMouseEvent& AEvent);

  TInfoPagesData FData;
  std::string FProgVersionAsYYMMDD;
  std::string FProgURLRef;
  TColor FColorLinks = 11891284;  // $B57254
  wxFrame* FWindow = nullptr;
  wxWindow* FOwnerWindow = nullptr;
};

// Draws the info window's image resources (product icons, donation
// pictures) and registers them once; ShowInfoDialog calls it.
void RegisterInfoDialogImages();
