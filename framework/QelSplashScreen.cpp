#include "framework/QelSplashScreen.h"

#include <wx/statbmp.h>

#include "framework/ScreenScale.h"

namespace {
TSplashScreen* GSplash = nullptr;
}

TSplashScreen::TSplashScreen()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW),
      FTimer(this) {
  SetBackgroundColour(*wxWHITE);
  SetClientSize(ScaleFrom96(wxSize(300, 200)));
  Bind(wxEVT_TIMER, &TSplashScreen::TimerTick, this);
  Bind(wxEVT_CLOSE_WINDOW, &TSplashScreen::FormClose, this);
}

TSplashScreen::~TSplashScreen() {
  FTimer.Stop();
  if (GSplash == this) GSplash = nullptr;
}

void TSplashScreen::TimerTick(wxTimerEvent&) {
  ++FTicks;
  if (FTicks >= 5) {
    FTimer.Stop();
    Close(true);
  }
}

void TSplashScreen::ImageClick() {
  FTimer.Stop();
  Close(true);
}

void TSplashScreen::FormClose(wxCloseEvent&) {
  FTimer.Stop();
  if (GSplash == this) GSplash = nullptr;
  Destroy();
}

TSplashScreen* CurrentSplashScreen() { return GSplash; }

bool SplashScreenOrigin(int32_t ACenterTop, int32_t ACenterLeft, int32_t APictureWidth, int32_t APictureHeight,
                        wxPoint& AOrigin) {
  if (ACenterTop == 0 && ACenterLeft == 0) return false;
  AOrigin = wxPoint(ACenterLeft - APictureWidth / 2, ACenterTop - APictureHeight / 2);
  return true;
}

void ShowSplashScreen(const wxImage& APicture, int32_t ADuration, int32_t ACenterTop, int32_t ACenterLeft) {
  if (GSplash) {
    GSplash->Show();
    GSplash->Raise();
    return;
  }
  auto* s = new TSplashScreen;  // a top-level window: it frees itself on close
  GSplash = s;
  const bool hasPicture = APicture.IsOk();
  const int32_t w = hasPicture ? APicture.GetWidth() : 0;
  const int32_t h = hasPicture ? APicture.GetHeight() : 0;
  if (hasPicture) {
    s->FImage = new wxStaticBitmap(s, wxID_ANY, wxBitmap(APicture), wxPoint(0, 0), wxSize(w, h));
    s->FImage->SetCursor(wxCursor(wxCURSOR_HAND));
    s->FImage->Bind(wxEVT_LEFT_DOWN, [s](wxMouseEvent&) { s->ImageClick(); });
    s->SetClientSize(w, h);
  }
  FitToWorkArea(*s);
  wxPoint origin;
  if (SplashScreenOrigin(ACenterTop, ACenterLeft, w, h, origin))
    s->Move(origin);
  else
    s->CentreOnScreen();
  // An interval of 0 would never tick.
  s->FTimer.Start(std::max<int32_t>(1, ADuration / 5));
  s->Show();
}
