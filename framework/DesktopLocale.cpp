#include "framework/DesktopLocale.h"

#include <clocale>

void UseDesktopMessageLanguage() {
  // GTK binds its texts to UTF-8 itself, so the character type may stay "C".
  // A language whose locale is missing speaks English, not the one before.
  if (!std::setlocale(LC_MESSAGES, "")) std::setlocale(LC_MESSAGES, "C");
  std::setlocale(LC_NUMERIC, "C");
}
